/*
 * Shows a notice that closes itself through a delayed task. RegisterTemplate hands the popup
 * service a function that calls Build, Build creates the panel, badge and text in code, and each
 * Open replaces the pending close task with a new one.
 */
#include "game/screw/popup_hard_level.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/schedule_utils.hpp"

namespace glasspin {

void PopupHardLevel::RegisterTemplate() {
    // The name comes from the same PopupId here and in Build, so the registered template and the
    // created object cannot drift apart.
    PopupTemplates::Register(PopupTemplateName(PopupId::HardLevel),
                             [](engine::GameObject* parent) -> PopupBase* { return Build(parent); });
}

PopupHardLevel* PopupHardLevel::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    auto* popup = PopupBase::Create<PopupHardLevel>(parent, PopupTemplateName(PopupId::HardLevel));
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {820, 640});
    UiFactory::CreateHeader(panel->gameObject(), "Hard Level");
    engine::Image* badge =
        UiFactory::CreateImage(panel->gameObject(), "Warning", engine::Palette::ScrewRed, {220, 220});
    badge->shape = engine::ImageShape::Ellipse;
    badge->SetGradient(engine::Palette::Lighter(engine::Palette::ScrewRed, 0.2f), engine::Palette::ScrewRed);
    badge->SetShadow(engine::Shadow{});
    badge->rectTransform()->Place(Anchor::Center, {0, 10}, {220, 220});
    engine::Text* mark = UiFactory::CreateTitle(badge->gameObject(), "!", 170, {220, 220});
    // The mark fills the badge, so it stays centred if the badge's size changes.
    mark->rectTransform()->Stretch();
    engine::Text* line = UiFactory::CreateText(panel->gameObject(), "Take your time on this one!", 46,
                                               engine::UiColors::Ink, {720, 90});
    line->rectTransform()->Place(Anchor::Bottom, {0, 60}, {720, 90});
    return popup;
}

void PopupHardLevel::Open(const std::any& args) {
    PopupBase::Open(args);
    // A reopening starts the wait afresh instead of being cut short by the older one.
    ScheduleUtils::StopTask(closeTask);
    // The task holds a handle, not a raw pointer: if the popup is destroyed during the wait, Get
    // returns null and nothing is closed. The delay is read at this moment, so a change to
    // delayBeforeClose counts from the next Open.
    closeTask = ScheduleUtils::DelayTask(delayBeforeClose, [self = engine::HandleOf(this)] {
        if (PopupHardLevel* popup = self.Get()) popup->Close();
    });
}

}  // namespace glasspin
