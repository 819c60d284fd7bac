/*
 * Offers lives for coins or for a rewarded ad, in a popup shared by the game and home scenes.
 * Build wires the three buttons to their handlers, and Open refreshes the price and starts a new
 * numbered opening. A refill is settled at once, whereas an ad answers later through OnAdGranted
 * and OnAdEnded, which compare the number they were given with the current one. While adPending is
 * set, both ways of getting lives refuse further presses.
 */
#include "game/screw/popup_more_life.hpp"

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_display.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/lose_popup_look.hpp"

namespace glasspin {
namespace {

const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
GameData& gameData() { return DataManager::Ins()->gameData; }

}  // namespace

void PopupMoreLife::RegisterTemplate() {
    PopupTemplates::Register(PopupTemplateName(PopupId::MoreLife),
                             [](engine::GameObject* parent) -> PopupBase* { return Build(parent); });
}

bool PopupMoreLife::InHomeScene() {
    // HasInstance is asked first, so without a scene loader the answer is false and Ins() is not
    // called.
    return SceneLoader::HasInstance() && SceneLoader::Ins()->CurrentSceneId() == SceneId::Home;
}

void PopupMoreLife::Open(const std::any& args) {
    PopupBase::Open(args);
    // An ad requested in opening 3 carries the 3 along. If the popup has been closed and opened
    // again as 4 by the time it answers, both callbacks see the mismatch and leave the new opening
    // alone.
    ++opening;
    // Needed because the end of an earlier opening's ad no longer clears the flag; without this
    // line the buttons could stay blocked.
    adPending = false;
    if (engine::Text* price = refillPriceText.Get()) price->text = std::to_string(gameConfig().refillLifePrice);
    AnalyticsManager::Ins()->ads_reward_offer(kPlacement, kAdButtonName);
}

void PopupMoreLife::OnClickClose() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (IsOpen()) Close();
}

void PopupMoreLife::OnClickRefill() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (!IsOpen() || adPending) return;
    // One reading serves both the check and the charge. Coins equal to the price are enough: 250
    // coins buy a refill at 250.
    const int price = gameConfig().refillLifePrice;
    if (gameData().coinAmount < price) {
        // In the game the popup stays open, so the ad button remains within reach.
        if (InHomeScene()) Close();
        return;
    }
    LifeManager* lives = LifeManager::Ins();
    // Full lives leave nothing to refill; the coins stay where they are.
    if (lives->LifeAmount() >= lives->GetMaxLife()) {
        Close();
        return;
    }
    lives->AddLives(lives->GetMaxLife());
    DataManager::Ins()->ChangeCoinAmount(-price, kPlacement, kRefillItem);
    Close();
}

void PopupMoreLife::OnClickOneMore() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (!IsOpen() || adPending) return;
    // Set before the ad is requested, so a callback that comes back at once clears the flag
    // instead of being overwritten by it.
    adPending = true;
    const std::uint64_t forOpening = opening;
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        kPlacement, kAdButtonName,
        [self, forOpening] {
            if (PopupMoreLife* popup = self.Get()) popup->OnAdGranted(forOpening);
        },
        [self, forOpening] {
            if (PopupMoreLife* popup = self.Get()) popup->OnAdEnded(forOpening);
        },
        Token());
}

void PopupMoreLife::OnAdGranted(std::uint64_t forOpening) {
    // One life per watched ad, for the opening it was asked in (also when the reward is reported
    // after the ad's close); a second grant finds the popup closed.
    if (forOpening != opening || !IsOpen()) return;
    // The grant clears the flag itself, so it does not depend on OnAdEnded arriving before or
    // after it.
    adPending = false;
    LifeManager::Ins()->AddLives(1);
    Close();
}

void PopupMoreLife::OnAdEnded(std::uint64_t forOpening) {
    // The end of an old ad must not unblock the buttons while an ad of the current opening is
    // still running.
    if (forOpening == opening) adPending = false;
}

// ---- look ----

PopupMoreLife* PopupMoreLife::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    auto* popup = PopupBase::Create<PopupMoreLife>(parent, PopupTemplateName(PopupId::MoreLife));
    engine::GameObject* content = popup->Content()->gameObject();
    engine::Image* panel = UiFactory::CreatePanel(content, {880, 1040});
    panel->rectTransform()->Place(Anchor::Center, {0, -20}, {880, 1040});
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "More Lives");
    engine::GameObject* body = panel->gameObject();

    engine::Button* close = UiFactory::CreateHeaderClose(body, title);
    popup->closeButton = engine::HandleOf(close);

    engine::GameObject* card = LoseLook::CauseCard(body, "Lives", "", "Out of lives? Get more and keep playing!");
    // The card is placed anew after its creation, with a height of 400 to leave room for the two
    // price buttons below.
    card->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -170}, {LoseLook::kCardWidth, 400});
    LoseLook::HeartPicture(card, "Heart", "+", {0, 50}, 200);

    engine::Text* refillName = UiFactory::CreateText(body, "Refill every life", 42, engine::UiColors::Ink, {560, 60});
    refillName->rectTransform()->Place(Anchor::Bottom, {0, 400}, {560, 60});
    // The "250" only fills the label until Open writes the configured price through
    // refillPriceText.
    engine::Button* refill = LoseLook::PriceButton(body, "ButtonRefill", "coin", "250", {0, 240}, {560, 150});
    popup->refillPriceText = engine::HandleOf(refill->GetComponentInChildren<engine::Text>());
    popup->refillButton = engine::HandleOf(refill);
    engine::Button* one = LoseLook::PriceButton(body, "ButtonOneMore", "play", "+1 Life", {0, 50}, {560, 150});
    popup->oneMoreButton = engine::HandleOf(one);

    // What the player has, above the panel.
    LifeDisplay::Create(content, {330, 96})
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->Place(Anchor::Top, {-180, -300}, {330, 96});
    // The two displays have centres 360 apart and are 330 wide, which leaves a gap of 30 between
    // them.
    CoinDisplay::Create(content, {330, 96})
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->Place(Anchor::Top, {180, -300}, {330, 96});

    // The listeners hold a handle rather than the raw pointer, so a press that arrives after the
    // popup is gone does nothing.
    const auto self = engine::HandleOf(popup);
    refill->onClick.AddListener([self] {
        if (PopupMoreLife* p = self.Get()) p->OnClickRefill();
    });
    one->onClick.AddListener([self] {
        if (PopupMoreLife* p = self.Get()) p->OnClickOneMore();
    });
    close->onClick.AddListener([self] {
        if (PopupMoreLife* p = self.Get()) p->OnClickClose();
    });
    // Built inactive, so making the popup does not yet put it on screen.
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace glasspin
