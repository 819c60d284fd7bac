/*
 * Builds the notice for a newly introduced feature and fills it in when it opens. RegisterTemplate
 * hands Build to the popup templates, and Build lays out the panel with a transparent icon and an
 * empty title, keeping handles to both. Open then looks up the current level's feature in the game
 * config and sets picture, position and title through those handles. The button only plays a click
 * and closes the popup.
 */
#include "game/screw/popup_unlock_feature.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/screw/screen_icons.hpp"

namespace glasspin {

namespace {
// By the feature's picture: the configured list holds only the features the levels have, so its
// index says nothing about which feature it is.
constexpr std::array<std::pair<std::string_view, const char*>, 6> kTitles{{{"feature_rope", "Ropes"},
                                                                           {"feature_chain", "Chains"},
                                                                           {"feature_ice", "Ice"},
                                                                           {"feature_key_lock", "Keys and locks"},
                                                                           {"feature_door", "Doors"},
                                                                           {"feature_bomb", "Bombs"}}};
constexpr engine::Vector2 kIconSize{300, 300};
}  // namespace

// Compares the sprite name with each entry in turn: "feature_ice" gives "Ice". A sprite without an
// entry still gets a usable title, so a new picture can be configured before its name is added
// here.
std::string PopupUnlockFeature::FeatureTitle(std::string_view sprite) {
    for (const auto& [name, title] : kTitles)
        if (name == sprite) return title;
    return "New feature";
}

void PopupUnlockFeature::RegisterTemplate() {
    PopupTemplates::Register(PopupTemplateName(PopupId::UnlockFeature),
                             [](engine::GameObject* parent) -> PopupBase* { return Build(parent); });
}

PopupUnlockFeature* PopupUnlockFeature::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    RegisterScreenIcons();
    auto* popup = PopupBase::Create<PopupUnlockFeature>(parent, PopupTemplateName(PopupId::UnlockFeature));
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {860, 980});
    UiFactory::CreateHeader(panel->gameObject(), "New Feature");
    engine::Image* well = UiFactory::CreateImage(panel->gameObject(), "Well", engine::UiColors::Row, {420, 420}, 210);
    well->rectTransform()->Place(Anchor::Center, {0, 90}, {420, 420});
    engine::Image* icon = UiFactory::CreateSprite(well->gameObject(), "", kIconSize);
    icon->color.a = 0;  // shown once a feature's picture is set
    icon->rectTransform()->Place(Anchor::Center, kIconPosition, kIconSize);
    engine::Text* title = UiFactory::CreateText(panel->gameObject(), "", 60, engine::UiColors::Ink, {760, 100});
    title->rectTransform()->Place(Anchor::Center, {0, -200}, {760, 100});
    engine::Button* play = UiFactory::CreateButton(panel->gameObject(), "Tap to play", engine::ButtonLook::Green);
    play->rectTransform()->Place(Anchor::Bottom, {0, 70}, {440, 150});
    play->gameObject()->name = "ButtonTapToPlay";
    // The listener keeps a handle instead of the raw pointer, so a click that arrives once the
    // popup is destroyed does nothing.
    play->onClick.AddListener([self = engine::HandleOf(popup)] {
        if (PopupUnlockFeature* p = self.Get()) p->OnClickTapToPlay();
    });
    popup->iconTransform = engine::HandleOf(icon->rectTransform());
    popup->iconImage = engine::HandleOf(icon);
    popup->titleText = engine::HandleOf(title);
    return popup;
}

void PopupUnlockFeature::Open(const std::any& args) {
    PopupBase::Open(args);
    const GameConfig& config = GameManager::Ins()->Config();
    const int index = config.GetCurrentFeatureIndex(DataManager::Ins()->gameData.levelIndex);
    // A negative index means there is no feature to show. The base popup is already open by now,
    // so it stays up with the icon and title as they were, and on a first opening both are still
    // blank.
    if (index < 0) return;
    // Valid indices run from 0 to size - 1, so with six sprites an index of 6 ends here. The title
    // is skipped as well, since it is looked up from the same list.
    if (index >= static_cast<int>(config.featureSprites.size())) {
        engine::Log::Error("No picture for feature " + std::to_string(index));
        return;
    }
    if (engine::Image* icon = iconImage.Get()) {
        icon->sprite = config.featureSprites[static_cast<std::size_t>(index)];
        icon->color.a = 1;
    }
    if (engine::RectTransform* rect = iconTransform.Get()) {
        rect->SetSizeDelta(kIconSize);
        // The position is written on each fill, so the third entry's shift of {43, 32} does not
        // linger if another feature is shown later.
        rect->SetAnchoredPosition(index == 2 ? kThirdIconPosition : kIconPosition);
    }
    if (engine::Text* title = titleText.Get())
        title->text = FeatureTitle(config.featureSprites[static_cast<std::size_t>(index)]);
}

void PopupUnlockFeature::OnClickTapToPlay() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    Close();
}

}  // namespace glasspin
