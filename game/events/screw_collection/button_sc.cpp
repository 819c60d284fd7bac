/*
 * Builds the home entry as a raised disc with a live countdown, a progress bar and a tap that
 * opens the collection popup. Build must run first, since it fills the handle that Init and the
 * collect calls read. Init then applies the weekly reset through SCManager and shows either the
 * current milestone or the completed look. CanCollect, StartCollect and IsCollectComplete let a
 * caller run the count and wait for it, with the bar doing the work.
 */
#include "game/events/screw_collection/button_sc.hpp"

#include <string>

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/raised_disc.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/time_span_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/events/screw_collection/sc_progress.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

}  // namespace

std::string SCCountdown::Text(engine::TimeSpan left) {
    using TimeSpanExtensions::ToString;
    // Checks run from the largest unit down, so the first that fits picks the format: 90 seconds
    // passes days and hours and prints as minutes and seconds, 45 seconds prints as 45s. Zero or
    // less is caught before them.
    if (left <= engine::TimeSpan::Zero()) return "END";
    if (left.TotalDays() >= 1) return ToString(left, StringFormat::Short, TimeFormat::DHM);
    if (left.TotalHours() >= 1) return ToString(left, StringFormat::Colon, TimeFormat::HMS);
    if (left.TotalMinutes() >= 1) return ToString(left, StringFormat::Colon, TimeFormat::MS);
    return std::to_string(left.Seconds()) + "s";
}

void SCCountdown::Update() {
    if (ended || !DataManager::HasInstance() || !GameManager::HasInstance()) return;
    const engine::TimeSpan left = DataManager::Ins()->gameData.SCResetTime() - GameManager::Ins()->Now();
    // Written before ended is set, so the frame that reaches zero still puts END on screen before
    // later frames return early.
    if (engine::Text* t = tmp.Get()) t->text = Text(left);
    ended = left <= engine::TimeSpan::Zero();
}

ButtonSC* ButtonSC::Build(engine::GameObject* parent, engine::Vector2 position, engine::GameObject* overlay,
                          RewardCinematic* show) {
    const Color color = Palette::ScrewCyan;
    engine::Image* disc = CreateRaisedDisc(parent, "ButtonSC", color, 170);
    disc->rectTransform()->Place(Anchor::BottomRight, position, {170, 170});
    auto* button = disc->gameObject()->AddComponent<ButtonSC>();
    engine::Image* icon = UiFactory::CreateSprite(disc->gameObject(), "screw", {110, 110});
    icon->rectTransform()->Place(Anchor::Center, {0, 14}, {110, 110});
    icon->raycastTarget = false;
    // The week's countdown across the disc's lower part.
    engine::Image* pill = UiFactory::CreateImage(disc->gameObject(), "Countdown", Color::Hex(0x231E5C), {150, 44}, 22);
    pill->raycastTarget = false;
    pill->rectTransform()->Place(Anchor::Bottom, {0, 4}, {150, 44});
    engine::Text* time = UiFactory::CreateTitle(pill->gameObject(), "", 30, {140, 40});
    time->autoFit = true;
    pill->gameObject()->AddComponent<SCCountdown>()->tmp = engine::HandleOf(time);
    // The bar under the disc, where the other entries have their caption.
    SCProgress* bar = SCProgress::Build(disc->gameObject(), {170, 44}, overlay, show);
    bar->GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {-14, -56}, {170, 44});
    button->progress = engine::HandleOf(bar);
    auto* tap = disc->gameObject()->AddComponent<engine::Button>();
    tap->onClick.AddListener([h = engine::HandleOf(button)] {
        if (ButtonSC* b = h.Get()) b->OnClick();
    });
    return button;
}

void ButtonSC::Init() {
    // The reset has to come before the bar is read, because a new week sets the milestone index
    // back to 0. Below the unlock level the whole entry hides.
    if (!SCManager::Init(GameManager::Ins()->Now())) {
        gameObject()->SetActive(false);
        return;
    }
    SCProgress* bar = progress.Get();
    if (!bar) return;
    if (SCManager::IsComplete()) bar->InitComplete();
    else bar->Init();
}

bool ButtonSC::CanCollect() const { return gameObject()->ActiveInHierarchy() && SCManager::CanCollect(); }

void ButtonSC::StartCollect() {
    if (SCProgress* bar = progress.Get()) bar->StartCollect();
}

bool ButtonSC::IsCollectComplete() const {
    const SCProgress* bar = progress.Get();
    // A missing or hidden bar counts as done, so a caller that waits on this is not held by a bar
    // that cannot run.
    return !bar || !bar->gameObject()->ActiveInHierarchy() || bar->IsCollectComplete();
}

void ButtonSC::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    UIManager::Ins()->OpenPopup(PopupId::SC);
}

}  // namespace glasspin
