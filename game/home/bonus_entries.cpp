// The daily bonus and spin wheel entries of the home page, behind their home hooks, and the
// templates of their popups.
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/bonus_popups.hpp"
#include "game/home/bonus_rewards.hpp"
#include "game/home/card_pick.hpp"
#include "game/home/daily_bonus.hpp"
#include "game/home/home_hooks.hpp"
#include "game/home/spin_wheel.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
using engine::UiFactory;

// The dot and the tutorial hand of a round home button.
void AddDotAndHand(engine::GameObject* button, engine::Handle<engine::GameObject>& dot,
                   engine::Handle<engine::GameObject>& hand) {
    // The dot sits on the button's top right corner and takes no raycasts, so a tap on it still
    // reaches the button.
    engine::Image* d = UiFactory::CreateImage(button, "Notification", engine::Palette::ScrewRed, {44, 44});
    d->shape = engine::ImageShape::Ellipse;
    d->outlineWidth = 5;
    d->outlineColor = engine::Color::White();
    d->raycastTarget = false;
    d->rectTransform()->Place(Anchor::TopRight, {0, 0}, {44, 44});
    engine::Image* h = UiFactory::CreateSprite(button, "play", {90, 90});
    h->rectTransform()->Place(Anchor::Right, {80, 0}, {90, 90});
    // Half a turn makes the sprite, placed to the right of the button, face the other way.
    h->transform().SetLocalEulerAngles({0, 0, 180});
    h->raycastTarget = false;
    h->gameObject()->name = "TutorialHand";
    // The hand starts hidden; whoever holds the `hand` handle decides when to show it.
    h->gameObject()->SetActive(false);
    dot = engine::HandleOf(d->gameObject());
    hand = engine::HandleOf(h->gameObject());
}

// Home entry of the daily bonus. It keeps a handle to the button component made in Attach, because
// Open works through that component.
class DailyBonusEntry : public HomeEntryHook {
public:
    bool IsAvailable() override {
        // A configuration the popup refuses hides the entry altogether and logs the reason, before
        // the level is looked at.
        const std::string refusal = PopupDailyBonus2::RefusalOf(GameManager::Ins()->Config().dbConfig);
        if (!refusal.empty()) {
            engine::Log::Error("Daily bonus refused: " + refusal);
            return false;
        }
        // EnableLevel counts from one and levelIndex from zero: an EnableLevel of 5 admits
        // levelIndex 4 and above.
        return DataManager::Ins()->gameData.levelIndex >= GameManager::Ins()->Config().dbConfig.EnableLevel - 1;
    }
    bool HasNotification() override {
        return ButtonDailyBonus::HasNotification(DataManager::Ins()->gameData, GameManager::Ins()->Config(),
                                                 GameManager::Ins()->Now());
    }
    void Attach(engine::GameObject* button) override {
        // Runs before the null check, so rewards left owed are credited even when the entry has no
        // button this time.
        BonusRewards::PayLeftovers();
        // Cleared first: after an Attach without a button, Open finds an empty handle and does
        // nothing.
        buttonDailyBonus = {};
        if (!button) return;
        auto* b = button->AddComponent<ButtonDailyBonus>();
        // Fills both handles before Initialize runs, so the component starts with its dot and hand
        // in place.
        AddDotAndHand(button, b->notification, b->tutorialHand);
        b->Initialize();
        buttonDailyBonus = engine::HandleOf(b);
    }
    void Open() override {
        if (ButtonDailyBonus* b = buttonDailyBonus.Get()) b->OnClick();
    }

private:
    engine::Handle<ButtonDailyBonus> buttonDailyBonus;
};

// Home entry of the spin wheel. Unlike the daily bonus it keeps no button handle, since Open goes
// straight to the popup.
class SpinEntry : public HomeEntryHook {
public:
    // The button is made at every home start and shows itself while a spin of the day is left.
    bool IsAvailable() override { return true; }
    void Attach(engine::GameObject* button) override {
        // Both entries call this. The first call empties the owed list, so the second finds
        // nothing and pays nothing twice.
        BonusRewards::PayLeftovers();
        if (button) button->AddComponent<ButtonSpin>();
    }
    void Open() override { UIManager::Ins()->OpenPopup(PopupId::Spin); }
};

}  // namespace

std::shared_ptr<HomeEntryHook> MakeDailyBonusEntry() { return std::make_shared<DailyBonusEntry>(); }
std::shared_ptr<HomeEntryHook> MakeSpinEntry() { return std::make_shared<SpinEntry>(); }

// Ties each popup id to its Build function. PopupId::DailyBonus is the card pick, while
// DailyBonus2 is the popup whose configuration DailyBonusEntry checks.
void RegisterBonusPopups() {
    PopupTemplates::Register(PopupTemplateName(PopupId::DailyBonus2),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupDailyBonus2::Build(parent); });
    PopupTemplates::Register(PopupTemplateName(PopupId::Spin),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupSpin::Build(parent); });
    PopupTemplates::Register(PopupTemplateName(PopupId::DailyBonus),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupDailyBonus::Build(parent); });
}

}  // namespace glasspin
