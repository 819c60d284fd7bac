/*
 * Builds the daily challenge scene and connects it to the home. The builder creates the UI
 * manager, the board and the level manager, ties the board's input to the stage's events, and
 * builds the screen last, because the screen hands its out-of-moves notice to the level manager.
 * Registration passes that builder to the engine as a function and installs the home entry.
 * Opening the entry collects fly-to targets from the home, passes them to the calendar popup, and
 * refreshes the entry's dot when the popup closes.
 */
#include "game/daily_challenge/dc_scene.hpp"

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_display.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/daily_board_setup.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/dc_screen.hpp"
#include "game/daily_challenge/popup_daily_challenge.hpp"
#include "game/home/form_home.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

void BuildDailyChallengeScene() {
    UIManager* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    RegisterDCPopups();
    DailyBoardObjects objects = BuildDailyBoard();
    DCLevelManager* manager = engine::GameObject::Create("DCLevelManager")->AddComponent<DCLevelManager>();
    manager->board = engine::HandleOf(objects.board);
    // The two are linked both ways: the manager reaches the board through a handle, and the board
    // reports to the manager as its listener.
    objects.board->SetListener(manager);
    // The board's input gate follows the stage: open while it runs, closed otherwise.
    const auto board = engine::HandleOf(objects.board);
    // The callbacks capture a handle and look the board up on each call, so an event fired after
    // the board is destroyed does nothing.
    const auto open = [board] {
        if (Board* b = board.Get()) b->Enable();
    };
    const auto close = [board] {
        if (Board* b = board.Get()) b->Disable();
    };
    manager->OnStart.Add(open);
    manager->OnPause.Add(close);
    manager->OnContinue.Add(open);
    manager->OnLose.Add(close);
    manager->OnRevive.Add(open);
    manager->OnWin.Add(close);
    FormDC* form = BuildDCScreen();
    ui->SetFormObject(form->gameObject());
    engine::GameObject::Create("DCBoostrapper")->AddComponent<DCBoostrapper>();
}

// Passes null through, so the result of a failed FindObjectOfType can be handed in directly.
engine::RectTransform* RectOf(engine::Component* c) { return c ? c->GetComponent<engine::RectTransform>() : nullptr; }

// The home's entry: the calendar, with the counters and the boosters tab as the show's targets.
struct DailyChallengeEntry final : HomeEntryHook {
    bool IsAvailable() override { return true; }
    bool HasNotification() override {
        return ButtonDailyChallenge::HasNotification(DataManager::Ins()->gameData, GameManager::Ins()->Config());
    }
    void Open() override {
        engine::Engine& world = engine::Engine::Current();
        DCPopupArgs args;
        // A counter that isn't found leaves its destination unset in args, and the popup still
        // opens.
        if (engine::RectTransform* r = RectOf(world.FindObjectOfType<CoinDisplay>())) args.coinDestination = engine::HandleOf(r);
        if (engine::RectTransform* r = RectOf(world.FindObjectOfType<LifeDisplay>())) args.lifeDestination = engine::HandleOf(r);
        // The booster target is the icon of the first panel button. An absent home form, swipe
        // panel or button skips the assignment.
        if (FormHome::HasInstance())
            if (PanelSwipe* swipe = FormHome::Ins()->PanelSwipe(); swipe && !swipe->panelButtons.empty())
                if (PanelButton* tab = swipe->panelButtons.front().Get()) args.boosterDestination = tab->iconTransform;
        auto* popup = UIManager::Ins()->OpenPopup<PopupDailyChallenge>(PopupId::DailyChallenge, args);
        if (!popup) return;
        // The entry's dot follows what the calendar changed.
        popup->OnClose.Add([] {
            if (auto* button = engine::Engine::Current().FindObjectOfType<ButtonDailyChallenge>()) button->UpdateNotification();
        });
    }
};

}  // namespace

void InstallDailyChallengeEntry() { HomeHooks::Get().dailyChallenge = std::make_shared<DailyChallengeEntry>(); }

void RegisterDailyChallengeScene(engine::Engine& engine) {
    RegisterDailyChallengeCalendar();
    InstallDailyChallengeEntry();
    engine.RegisterScene(std::string(SceneName(SceneId::DailyChallenge)), BuildDailyChallengeScene);
}

}  // namespace glasspin
