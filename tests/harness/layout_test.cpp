// Every screen and popup of the game, at the window sizes a player may have, checked as a player
// sees it (see layout_check.hpp for the rules), with one contact sheet per size in the build
// folder's layout/ directory.
//
// GLASSPIN_LAYOUT_SHOTS=1 also writes every screen at full size under layout/<size>/.
//
// A new screen or popup is one line in kScreens: a name and how to get there from wherever the
// previous screen left the game (the helpers below reach a level, a scene or a popup).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/debug/cheat_button.hpp"
#include "game/debug/cheat_console.hpp"
#include "game/core/popup_controller.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/game_manager.hpp"
#include "game/events/battle_pass/battle_pass_end_game_ui.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"
#include "game/events/battle_pass/home_battle_pass_ui.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/screw/button_booster_base.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/screw_types.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/popup_win_multi.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/harness/layout_check.hpp"

#ifndef GLASSPIN_LAYOUT_DIR
#define GLASSPIN_LAYOUT_DIR "layout"
#endif

namespace {

using glasspin::harness::GameHarness;
namespace layout = glasspin::layout;

constexpr int kSecond = 120;  // frames at the harness's fixed step

bool SceneIs(glasspin::SceneId id) {
    return glasspin::SceneLoader::HasInstance() && glasspin::SceneLoader::Ins()->CurrentSceneId() == id &&
           !glasspin::SceneLoader::Ins()->IsLoading();
}

int LevelIndex() { return glasspin::DataManager::Ins()->gameData.levelIndex; }

bool EntryDone(GameHarness& game) {
    const auto* entry = game.World().FindObjectOfType<glasspin::GameBootstrapper>();
    return entry && entry->IsEntryDone();
}

// Start-up over: a scene of the game is shown.
bool StartedUp(GameHarness& game) {
    return game.RunUntil(
        [&] {
            return game.World().ActiveScene().Name() != "Load" && glasspin::SceneLoader::HasInstance() &&
                   !glasspin::SceneLoader::Ins()->IsLoading();
        },
        20 * kSecond);
}

// The game scene at `levelIndex` (0-based), its entry sequence played out (notices closed), no
// popup open and nothing decided yet. Reloads only when the game is elsewhere.
// Closes the popups and the hammer's tap mode an earlier screen left open over a level still in
// play, so the next screen does not pay for a reload.
void LeaveOpenScreens(GameHarness& game) {
    if (!SceneIs(glasspin::SceneId::Game) || !glasspin::CoreManager::HasInstance() ||
        glasspin::CoreManager::Ins()->isEndGame)
        return;
    if (auto* hammer = game.World().FindObjectOfType<glasspin::ButtonBreakGlass>(); hammer && hammer->isExecuting)
        hammer->OnClickTerminate();
    if (glasspin::UIManager::Ins()->PopupOpenCount() == 0) return;
    glasspin::UIManager::Ins()->CloseAll();
    game.RunUntil([] { return glasspin::UIManager::Ins()->PopupOpenCount() == 0; }, kSecond);
    game.RunFrames(kSecond / 2);  // closing animations
}

bool Game(GameHarness& game, int levelIndex) {
    if (!StartedUp(game)) return false;
    if (SceneIs(glasspin::SceneId::Game) && LevelIndex() == levelIndex) LeaveOpenScreens(game);
    const bool there = SceneIs(glasspin::SceneId::Game) && LevelIndex() == levelIndex && EntryDone(game) &&
                       glasspin::UIManager::Ins()->PopupOpenCount() == 0 && glasspin::CoreManager::HasInstance() &&
                       !glasspin::CoreManager::Ins()->isEndGame;
    if (there) return true;
    glasspin::DataManager::Ins()->gameData.levelIndex = levelIndex;
    glasspin::SceneLoader::Ins()->LoadScene(glasspin::SceneId::Game, glasspin::SceneLoader::Mode::After);
    if (!game.RunUntil([] { return glasspin::SceneLoader::Ins()->IsLoading(); }, kSecond)) return false;
    if (!game.RunUntil([] { return SceneIs(glasspin::SceneId::Game); }, 10 * kSecond)) return false;
    // Notices that close by themselves do so; the others are closed as a player would.
    return game.RunUntil(
        [&] {
            if (EntryDone(game)) return true;
            if (glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::UnlockFeature))
                game.TapObject("ButtonTapToPlay");
            return false;
        },
        20 * kSecond);
}

// The game scene at `levelIndex` as it opens, stopped at the moment `popup` is shown.
bool GameEntryPopup(GameHarness& game, int levelIndex, glasspin::PopupId popup) {
    if (!StartedUp(game)) return false;
    glasspin::DataManager::Ins()->gameData.levelIndex = levelIndex;
    glasspin::SceneLoader::Ins()->LoadScene(glasspin::SceneId::Game, glasspin::SceneLoader::Mode::After);
    if (!game.RunUntil([] { return glasspin::SceneLoader::Ins()->IsLoading(); }, kSecond)) return false;
    return game.RunUntil(
        [&] {
            if (glasspin::UIManager::HasInstance() && glasspin::UIManager::Ins()->IsPopupOpen(popup)) return true;
            // Earlier notices are closed as a player would.
            if (popup != glasspin::PopupId::UnlockFeature && glasspin::UIManager::HasInstance() &&
                glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::UnlockFeature))
                game.TapObject("ButtonTapToPlay");
            return false;
        },
        20 * kSecond);
}

glasspin::FormGame* Form(GameHarness& game) { return game.World().FindObjectOfType<glasspin::FormGame>(); }

bool Win(GameHarness& game, int levelIndex) {
    if (!Game(game, levelIndex)) return false;
    glasspin::GameScreen::Current().Open_PopupWin(42);
    return Form(game)->popupWin->IsOpen();
}

// The win popup with its sweep held where the pin points at the band of `multiplier`.
bool WinPinOn(GameHarness& game, int levelIndex, float multiplier) {
    if (!Win(game, levelIndex)) return false;
    glasspin::PopupWinMulti* bar = Form(game)->popupWin->multi.Get();
    if (!bar) return false;
    for (std::size_t i = 0; i < bar->multipliers.size() && i < bar->rotationZRangeCollections.size(); ++i) {
        if (bar->multipliers[i] != multiplier || bar->rotationZRangeCollections[i].ranges.empty()) continue;
        const glasspin::FloatRange band = bar->rotationZRangeCollections[i].ranges.front();
        bar->PauseRotate();
        engine::RectTransform* pin = bar->indicatorHolderTransform.Get();
        if (!pin) return false;
        pin->SetAnchoredPosition({(band.min + band.max) * 0.5f, pin->AnchoredPosition().y});
        return true;
    }
    return false;
}

bool Lose(GameHarness& game, int levelIndex, glasspin::LoseType cause) {
    if (!Game(game, levelIndex)) return false;
    glasspin::GameScreen::Current().Open_PopupLose(cause);
    return Form(game)->popupLose->IsOpen();
}

// A popup of the game scene over the level at `levelIndex`, opened as its road opens it.
bool GamePopup(GameHarness& game, int levelIndex, glasspin::PopupId popup, const std::any& args = {}) {
    if (!Game(game, levelIndex)) return false;
    return glasspin::UIManager::Ins()->OpenPopup(popup, args) != nullptr;
}

// Level 11 with every booster used up: each button shows its buy badge.
bool BoostersUsedUp(GameHarness& game) {
    if (!Game(game, 10)) return false;
    glasspin::GameData& record = glasspin::DataManager::Ins()->gameData;
    record.extraHoleAmount = record.breakGlassAmount = record.dualBoxAmount = record.freezeTimeAmount =
        record.magnetAmount = 0;
    for (glasspin::ButtonBoosterBase* button : game.World().FindObjectsOfType<glasspin::ButtonBoosterBase>())
        button->UpdateAmount();
    return true;
}

bool HammerMode(GameHarness& game) {
    if (!Game(game, 10)) return false;
    glasspin::DataManager::Ins()->gameData.breakGlassAmount = std::max(1, glasspin::DataManager::Ins()->gameData.breakGlassAmount);
    if (!glasspin::flow::Tap(game, "ButtonBreakGlass")) return false;
    const auto* hammer = game.World().FindObjectOfType<glasspin::ButtonBreakGlass>();
    return hammer && hammer->isExecuting;
}

bool AdHoleOffer(GameHarness& game, int levelIndex) {
    if (!Game(game, levelIndex)) return false;
    glasspin::GameScreen::Current().ShowAdsHoleOffer();
    return true;
}

bool LoadHome(GameHarness& game) {
    glasspin::SceneLoader::Ins()->LoadScene(glasspin::SceneId::Home, glasspin::SceneLoader::Mode::After);
    if (!game.RunUntil([] { return glasspin::SceneLoader::Ins()->IsLoading(); }, kSecond)) return false;
    return game.RunUntil([] { return SceneIs(glasspin::SceneId::Home); }, 10 * kSecond);
}

// The home scene at level 11 on `page` (0 boosters, 1 home, 2 profile), no popup open. Reloads
// only when the game is elsewhere.
bool Home(GameHarness& game, int page = 1) {
    if (!StartedUp(game)) return false;
    if (!SceneIs(glasspin::SceneId::Home)) {
        glasspin::GameData& record = glasspin::DataManager::Ins()->gameData;
        record.levelIndex = 10;
        record.isNewLevelAnimation = false;
        record.levelChestOwed.clear();
        if (!LoadHome(game)) return false;
    }
    if (glasspin::UIManager::Ins()->PopupOpenCount() > 0) {
        glasspin::UIManager::Ins()->CloseAll();
        if (!game.RunUntil([] { return glasspin::UIManager::Ins()->PopupOpenCount() == 0; }, kSecond)) return false;
        game.RunFrames(kSecond / 2);
    }
    glasspin::PanelSwipe* swipe = glasspin::FormHome::Ins()->PanelSwipe();
    if (!swipe) return false;
    if (swipe->currentIndex != page) {
        swipe->ChangePanel(page);
        if (!game.RunUntil([swipe] { return !swipe->IsSettling(); }, 2 * kSecond)) return false;
    }
    return swipe->currentIndex == page;
}

// The home at a level where every home entry is open (the pass, the climb, the win-streak ladder
// and the screw collection with their buttons in the right-hand column), their first-visit
// introductions already seen.
bool HomeWithEveryEntry(GameHarness& game) {
    if (!StartedUp(game)) return false;
    glasspin::GameData& record = glasspin::DataManager::Ins()->gameData;
    if (!SceneIs(glasspin::SceneId::Home) || record.levelIndex != 60) {
        record.levelIndex = 60;
        record.isNewLevelAnimation = false;
        record.levelChestOwed.clear();
        record.isFirstOpenClimbEvent = false;
        record.isFirstTimeOpenWSL = false;
        record.isFirstTimeOpenSC = false;
        record.SCResetTime(engine::DateTime{2030, 1, 7});
        record.WSLResetTime(engine::DateTime{2030, 1, 7});
        if (!glasspin::SceneLoader::Ins()) return false;
        // The pass's first-visit tutorial already seen too.
        if (glasspin::BattlePassManager* pass = glasspin::BattlePassManager::Instance()) pass->battlePassSaveModel.finishedTut = true;
        if (!LoadHome(game)) return false;
        if (!game.RunUntil([] { return !glasspin::UIManager::Ins()->IsBlocking(); }, 10 * kSecond)) return false;
    }
    if (glasspin::UIManager::Ins()->PopupOpenCount() > 0) {
        glasspin::UIManager::Ins()->CloseAll();
        if (!game.RunUntil([] { return glasspin::UIManager::Ins()->PopupOpenCount() == 0; }, kSecond)) return false;
        game.RunFrames(kSecond / 2);
    }
    return true;
}

// ---- the battle pass ----

glasspin::BattlePassManager* Pass() { return glasspin::BattlePassManager::Instance(); }

// A pass record in a running season that began today, with the first `completed` tiers done and
// the tutorial done or not.
void PassRecord(int completed, bool tutorialDone, int endedDaysAgo = -1) {
    glasspin::BattlePassManager* pass = Pass();
    glasspin::BattlePassSaveModel& r = pass->battlePassSaveModel;
    const engine::DateTime today = glasspin::GameManager::Ins()->Now().Date();
    const engine::DateTime start = endedDaysAgo < 0 ? today : today - engine::TimeSpan::FromDays(30 + endedDaysAgo);
    r.startBattlePassDay = glasspin::DateTimeUtils::DateTimeToString(start);
    r.endBattlePassDay = glasspin::DateTimeUtils::DateTimeToString(start + engine::TimeSpan::FromDays(30));
    r.nextBattlePassDay = glasspin::DateTimeUtils::DateTimeToString(start + engine::TimeSpan::FromDays(endedDaysAgo < 0 ? 32 : 30 + endedDaysAgo));
    r.status = endedDaysAgo < 0 ? 0 : 2;
    r.passID = completed;
    r.numbPoint = 1;
    r.freeBonusClaimed.clear();
    r.vipBonusClaimed.clear();
    r.finishedTut = tutorialDone;
    engine::PlayerPrefs::SetInt(glasspin::BattlePassManager::kShowClaimKey, 0);
    engine::PlayerPrefs::SetInt(glasspin::BattlePassManager::kShowClaimKey2, 0);
}

// Closes the pass's screens an earlier screen left open.
void ClosePassScreens(GameHarness& game) {
    bool closed = false;
    for (auto* c : game.World().FindObjectsOfType<BaseGame::PopupController>()) {
        engine::GameObject* go = c->gameObject();
        if (!go->ActiveInHierarchy()) continue;
        if (go->GetComponent<glasspin::PopupBattlePassController>() || go->GetComponent<glasspin::PopupBattlePassInfo>() ||
            go->name == "PopupBonusItemInfo") {
            c->ClosePopup();
            closed = true;
        }
    }
    if (closed) game.RunFrames(kSecond);
}

// The home with every entry and the pass unlocked, its record as `PassRecord` makes it; always
// reloaded, so the pass button starts again from the record.
bool PassHome(GameHarness& game, int completed, bool tutorialDone) {
    ClosePassScreens(game);
    if (!HomeWithEveryEntry(game)) return false;
    if (!game.RunUntil([] { return Pass() && Pass()->isGetRemoteConfig; }, 10 * kSecond)) return false;
    PassRecord(completed, tutorialDone);
    if (!LoadHome(game)) return false;
    return game.RunUntil([] { return !glasspin::UIManager::Ins()->IsBlocking(); }, 10 * kSecond);
}

bool PassTutorial(GameHarness& game) {
    if (!PassHome(game, 0, false)) return false;
    return game.RunUntil([] {
        auto* b = glasspin::HomeBattlePassUI::Instance();
        return b && b->tutBattlePass && b->tutBattlePass->ActiveSelf();
    }, 5 * kSecond);
}

bool PassScreenOpen(GameHarness& game, int completed, bool tutorialDone = true) {
    if (!PassHome(game, completed, tutorialDone) || !glasspin::OpenPassScreen()) return false;
    return game.RunUntil([] {
        auto* s = glasspin::PopupBattlePassController::Instance();
        return s && s->isInit;
    }, 5 * kSecond);
}

bool PassClaimTutorial(GameHarness& game) {
    if (!PassScreenOpen(game, 1, false)) return false;
    return game.RunUntil([] {
        auto* s = glasspin::PopupBattlePassController::Instance();
        return s && s->tutClaimItem && s->tutClaimItem->ActiveSelf();
    }, 8 * kSecond);
}

// The claim panel after a season whose next season is due, with rewards left.
bool PassClaimPanel(GameHarness& game) {
    if (!PassHome(game, 3, true)) return false;
    PassRecord(3, true, 1);
    if (!glasspin::OpenPassScreen()) return false;
    return game.RunUntil([] {
        auto* s = glasspin::PopupBattlePassController::Instance();
        auto* p = s ? s->popupClaimEndSeason.Get() : nullptr;
        return p && p->gameObject()->ActiveSelf() && p->btnClaim && p->btnClaim->gameObject()->ActiveSelf();
    }, 5 * kSecond);
}

bool PassItemInfo(GameHarness& game) {
    if (!PassScreenOpen(game, 1)) return false;
    auto* s = glasspin::PopupBattlePassController::Instance();
    glasspin::BattlePassCellUI* row = s->listBattlePassCell.size() > 2 ? s->listBattlePassCell[2].Get() : nullptr;
    if (!row || !row->vipBonusItem) return false;
    row->vipBonusItem->SelectItemInfo();
    return true;
}

// The win popup of a level with the pass on, its point flying into the end-of-level widget.
bool PassWidget(GameHarness& game) {
    if (!Game(game, 12)) return false;
    if (!Pass() || !Pass()->BattlePassConfigEnable()) return false;
    Pass()->battlePassSaveModel.waitingPoint = 2;
    glasspin::GameScreen::Current().Open_PopupWin(42);
    return glasspin::BattlePassEndGameUI::Instance() != nullptr;
}

// The boosters page with the pass's further button, the pass unlocked.
bool PassBoostersPage(GameHarness& game) {
    if (!PassHome(game, 0, true)) return false;
    // The home's start sequence may bring its own page back: swipe until the page stays.
    return game.RunUntil([&] {
        glasspin::PanelSwipe* swipe = glasspin::FormHome::Ins()->PanelSwipe();
        if (!swipe) return false;
        if (swipe->currentIndex != 0) swipe->ChangePanel(0);
        auto* c = game.World().FindObjectOfType<glasspin::HomeBattlePassUIControl>();
        return swipe->currentIndex == 0 && !swipe->IsSettling() && c && c->IsDecided() &&
               !glasspin::UIManager::Ins()->IsBlocking();
    }, 6 * kSecond);
}

bool HomePopup(GameHarness& game, glasspin::PopupId popup) {
    return Home(game) && glasspin::UIManager::Ins()->OpenPopup(popup) != nullptr;
}

// The chest a won level carries, shown as the home opens, waiting for its claim.
bool LevelChest(GameHarness& game) {
    if (!StartedUp(game)) return false;
    glasspin::GameData& record = glasspin::DataManager::Ins()->gameData;
    record.levelIndex = 12;  // the chest level, index 11, has just been won
    record.isNewLevelAnimation = true;
    record.levelChestPaidLevel = -1;
    if (!LoadHome(game)) return false;
    return game.RunUntil(
        [&] {
            const auto* gift = game.World().FindObjectOfType<glasspin::GiftBoxRewardCinematic>();
            return gift && gift->IsShowing() && gift->claimButton && gift->claimButton->interactable;
        },
        10 * kSecond);
}

// The testers' console (a run with --cheats), made on first use and kept to the end of the run
// (faded out, it shows nothing on the screens after its own). `panel`: the panel open; else closed, the floating button just shown.
bool Cheats(GameHarness& game, bool panel) {
    glasspin::CheatConsole* console = glasspin::CheatConsole::Create();
    if (panel) {
        console->OpenCheatPanel();
    } else {
        console->CloseCheatPanel();
        if (glasspin::CheatButton* button = console->cheatButton.Get()) button->ShowButtonTemporarily();
    }
    game.RunFrames(1);
    return console->IsPanelOpen() == panel;
}

// The home at level 11 again, after the screens of the home with every entry.
bool FreshHome(GameHarness& game) {
    if (!StartedUp(game)) return false;
    glasspin::GameData& record = glasspin::DataManager::Ins()->gameData;
    if (SceneIs(glasspin::SceneId::Home) && record.levelIndex != 10) {
        glasspin::UIManager::Ins()->CloseAll();
        record.levelIndex = 10;
        record.isNewLevelAnimation = false;
        record.levelChestOwed.clear();
        if (!LoadHome(game)) return false;
    }
    return Home(game);
}

struct Screen {
    const char* name;
    std::function<bool(GameHarness&)> open;
    // How long the screen is watched before it is checked: notices that leave by themselves
    // are checked while they are shown.
    double seconds = 1.0;
};

// A notice of the game screen, shown over level 1.
bool Notice(GameHarness& game, const std::function<void(glasspin::GameScreen&)>& show) {
    if (!Game(game, 0)) return false;
    show(glasspin::GameScreen::Current());
    return true;
}

// The longest alert the board gives.
constexpr const char* kTwoLineAlert = "No pin can be pulled up!\nTarget pin is blocked by trap";

// Level indices: 0 is the first level (tutorial), 9 the tenth (the multiplied claim starts), 10
// the eleventh (replay button, several layers of glass), 11 the twelfth (a hard level that
// unlocks the bomb).
const std::vector<Screen> kScreens = {
    {"loading", [](GameHarness& g) { return g.World().ActiveScene().Name() == "Load"; }},
    {"game, level 1", [](GameHarness& g) { return Game(g, 0); }},
    {"pause popup", [](GameHarness& g) { return Game(g, 0) && g.TapObject("ButtonPause"); }},
    {"win popup, level 1", [](GameHarness& g) { return Win(g, 0); }},
    {"lose popup, out of space", [](GameHarness& g) { return Lose(g, 0, glasspin::LoseType::out_of_space); }},
    {"ad-hole offer", [](GameHarness& g) { return AdHoleOffer(g, 0); }},
    {"no-moves banner", [](GameHarness& g) { return Notice(g, [](auto& s) { s.ShowOutOfMoveWarning(); }); }, 0.3},
    {"alert", [](GameHarness& g) { return Notice(g, [](auto& s) { s.ShowAlert(kTwoLineAlert); }); }, 0.5},
    {"game, level 11", [](GameHarness& g) { return Game(g, 10); }},
    {"pause popup, level 11", [](GameHarness& g) { return Game(g, 10) && g.TapObject("ButtonPause"); }},
    {"lose-a-life, giving up", [](GameHarness& g) { return GamePopup(g, 10, glasspin::PopupId::LoseLife, glasspin::LeaveType::Lose); }},
    {"lose-a-life, going home", [](GameHarness& g) { return GamePopup(g, 10, glasspin::PopupId::LoseLife, glasspin::LeaveType::BackHome); }},
    {"lose-a-life, replay", [](GameHarness& g) { return GamePopup(g, 10, glasspin::PopupId::LoseLife, glasspin::LeaveType::Replay); }},
    {"more-lives popup", [](GameHarness& g) { return GamePopup(g, 10, glasspin::PopupId::MoreLife); }},
    {"introduce popup, hammer", [](GameHarness& g) { return GamePopup(g, 10, glasspin::PopupId::IntroduceBreakGlass); }},
    {"use popup, extra hole", [](GameHarness& g) { return Game(g, 10) && g.TapObject("MoreHoleButton"); }},
    {"hammer tap mode", [](GameHarness& g) { return HammerMode(g); }},
    {"boosters used up", [](GameHarness& g) { return BoostersUsedUp(g); }},
    {"buy-more popup, magnet", [](GameHarness& g) { return BoostersUsedUp(g) && g.TapObject("ButtonMagnet"); }},
    {"lose popup, bomb", [](GameHarness& g) { return Lose(g, 10, glasspin::LoseType::bomb); }},
    {"win popup, level 10", [](GameHarness& g) { return Win(g, 9); }},
    {"win popup, level 11", [](GameHarness& g) { return Win(g, 10); }},
    {"win popup, pin on x5", [](GameHarness& g) { return WinPinOn(g, 9, 5.0f); }},
    {"feature popup", [](GameHarness& g) { return GameEntryPopup(g, 11, glasspin::PopupId::UnlockFeature); }},
    {"hard-level popup", [](GameHarness& g) { return GameEntryPopup(g, 11, glasspin::PopupId::HardLevel); }},
    {"game, hard level 12", [](GameHarness& g) { return Game(g, 11); }},
    {"lose popup, out of moves", [](GameHarness& g) { return Lose(g, 11, glasspin::LoseType::out_of_move); }},
    {"lose popup, out of time", [](GameHarness& g) { return Lose(g, 11, glasspin::LoseType::out_of_time); }},
    {"home", [](GameHarness& g) { return Home(g); }},
    {"home, every entry open", [](GameHarness& g) { return HomeWithEveryEntry(g); }},
    {"home, boosters page", [](GameHarness& g) { return Home(g, 0); }},
    {"home, profile page", [](GameHarness& g) { return Home(g, 2); }},
    {"settings popup", [](GameHarness& g) { return HomePopup(g, glasspin::PopupId::Settings); }},
    {"profile popup", [](GameHarness& g) { return HomePopup(g, glasspin::PopupId::Profile); }},
    {"no-internet popup", [](GameHarness& g) { return HomePopup(g, glasspin::PopupId::NoInternet); }},
    {"cheat button, home", [](GameHarness& g) { return FreshHome(g) && Cheats(g, false); }, 0.3},
    {"cheat panel, home", [](GameHarness& g) { return FreshHome(g) && Cheats(g, true); }},
    {"cheat panel, level 11", [](GameHarness& g) { return Cheats(g, false) && Game(g, 10) && Cheats(g, true); }},
    {"booster cheats, level 11", [](GameHarness& g) { return Cheats(g, false) && Game(g, 10); }},
    {"level chest", [](GameHarness& g) { return LevelChest(g); }},
    {"pass, home tutorial", [](GameHarness& g) { return PassTutorial(g); }},
    {"pass, rules popup", [](GameHarness& g) { return PassHome(g, 0, false) && glasspin::OpenBattlePassInfo(); }, 4.5},
    {"pass screen", [](GameHarness& g) { return PassScreenOpen(g, 3); }},
    {"pass screen, claim tutorial", [](GameHarness& g) { return PassClaimTutorial(g); }},
    {"pass screen, reward info", [](GameHarness& g) { return PassItemInfo(g); }},
    {"pass, claim panel", [](GameHarness& g) { return PassClaimPanel(g); }},
    {"pass, home boosters page", [](GameHarness& g) { return PassBoostersPage(g); }},
    {"pass, end-of-level widget", [](GameHarness& g) { return PassWidget(g); }, 1.6},
};

// One thumbnail per screen, labelled, in a grid.
class ContactSheet {
public:
    void Add(const std::string& label, engine::HeadlessRenderer& frame) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(frame.Surface(), SDL_PIXELFORMAT_ARGB8888, 0);
        if (copy) shots_.push_back({label, copy});
    }
    ~ContactSheet() {
        for (Shot& s : shots_) SDL_FreeSurface(s.surface);
    }
    bool Write(const std::filesystem::path& file) const {
        if (shots_.empty()) return false;
        constexpr int kCellHeight = 560, kLabel = 44, kGap = 16, kColumns = 8;
        const int w0 = shots_.front().surface->w, h0 = shots_.front().surface->h;
        const int cellWidth = std::max(1, w0 * kCellHeight / h0);
        const int rows = (static_cast<int>(shots_.size()) + kColumns - 1) / kColumns;
        auto sheet = engine::HeadlessRenderer::Create(kColumns * (cellWidth + kGap) + kGap,
                                                      rows * (kCellHeight + kLabel + kGap) + kGap);
        if (!sheet) return false;
        sheet->Clear(engine::Color::Hex(0x15163A));
        for (std::size_t i = 0; i < shots_.size(); ++i) {
            const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
            const float x = static_cast<float>(kGap + col * (cellWidth + kGap));
            const float y = static_cast<float>(kGap + row * (kCellHeight + kLabel + kGap));
            if (auto texture = sheet->CreateTexture(shots_[i].surface))
                sheet->DrawTexture(*texture, {x, y, static_cast<float>(cellWidth), static_cast<float>(kCellHeight)});
            engine::TextStyle style;
            style.size = 26;
            if (sheet->HasFont())
                sheet->DrawText(shots_[i].label, engine::Rect{x, y + kCellHeight, static_cast<float>(cellWidth), kLabel},
                                style);
        }
        return sheet->SavePng(file.string());
    }

private:
    struct Shot {
        std::string label;
        SDL_Surface* surface;
    };
    std::vector<Shot> shots_;
};

struct WindowSize {
    int width;
    int height;
};

std::string SizeName(const WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class LayoutTest : public testing::TestWithParam<WindowSize> {};

TEST_P(LayoutTest, EveryScreenAndPopupIsReadableTappableAndKeepsTheBoardInSight) {
    const WindowSize size = GetParam();
    glasspin::harness::HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    GameHarness game(options);
    game.Boot();
    game.RunSeconds(0.5);
    ContactSheet sheet;
    int coveredScrews = 0;
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        ASSERT_TRUE(screen.open(game)) << "could not reach " << screen.name;
        // Every frame of the way in: a panel never shows up empty.
        std::vector<layout::Fault> opening;
        for (int i = 0; i < static_cast<int>(screen.seconds * kSecond); ++i) {
            game.RunFrames(1);
            if (opening.empty()) opening = layout::CheckPanelsShowContent();
        }
        EXPECT_TRUE(opening.empty()) << screen.name << " at " << SizeName(size) << " while opening:\n"
                                     << layout::Describe(opening);
        const std::vector<layout::Fault> faults = layout::CheckScreen();
        EXPECT_TRUE(faults.empty()) << screen.name << " at " << SizeName(size) << ":\n" << layout::Describe(faults);

        game.DrawFrame();
        sheet.Add(screen.name, game.Frame());
        // GLASSPIN_LAYOUT_SHOTS=1 keeps every screen at full size too, next to the sheets.
        if (const char* shots = std::getenv("GLASSPIN_LAYOUT_SHOTS"); shots && *shots == '1') {
            const std::filesystem::path dir = std::filesystem::path(GLASSPIN_LAYOUT_DIR) / SizeName(size);
            std::filesystem::create_directories(dir);
            std::string file = screen.name;
            for (char& c : file)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            game.Frame().SavePng((dir / (file + ".png")).string());
        }
        std::vector<std::uint32_t> pixels;
        if (SceneIs(glasspin::SceneId::Game) && glasspin::UIManager::Ins()->PopupOpenCount() == 0 &&
            game.Frame().ReadPixels(pixels)) {
            int covered = 0;
            const engine::Rect& field = game.Frame().Playfield();
            const auto wrong =
                layout::CheckCoveredScrewColours(pixels, game.Frame().FrameWidth(), {field.x, field.y}, covered);
            coveredScrews += covered;
            EXPECT_TRUE(wrong.empty()) << screen.name << " at " << SizeName(size) << ":\n" << layout::Describe(wrong);
        }
    }
    EXPECT_GT(coveredScrews, 0) << "no screen showed a screw under glass";
    const std::filesystem::path dir = GLASSPIN_LAYOUT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(sheet.Write(dir / ("contact_sheet_" + SizeName(size) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTest,
                         testing::Values(WindowSize{540, 960}, WindowSize{720, 1280}, WindowSize{1080, 1920},
                                         WindowSize{960, 540}),
                         [](const testing::TestParamInfo<WindowSize>& info) { return SizeName(info.param); });

}  // namespace
