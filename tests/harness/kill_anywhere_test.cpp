// Kill anywhere: every claim road of the game, run as a player runs it, with the app sent to the
// background at every frame of its show (the pause path waits for the disk) and the save database
// taken as a kill -9 at that moment would leave it. Each distinct saved state is then booted again
// on its own copy, left to finish what it owes, and must hold exactly what the player was owed:
// nothing lost, nothing paid twice. One case per road, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/popup_daily_challenge.hpp"
#include "game/events/battle_pass/battle_pass_claims.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"
#include "game/home/card_pick.hpp"
#include "game/home/daily_bonus.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/reward_cinematic.hpp"
#include "game/home/spin_wheel.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/popup_win_multi.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/harness/kill_anywhere.hpp"

namespace glasspin::harness {
namespace {

GameData& D() { return DataManager::Ins()->gameData; }

template <class T>
T* Find(GameHarness& game) {
    return game.World().FindObjectOfType<T>();
}

template <class T>
T* Popup(PopupId id) {
    return UIManager::HasInstance() ? dynamic_cast<T*>(UIManager::Ins()->GetPopup(id)) : nullptr;
}

bool CurtainOpen(GameHarness& game, const char* scene) {
    if (game.World().ActiveScene().Name() != scene || !SceneLoader::HasInstance() || SceneLoader::Ins()->IsLoading())
        return false;
    const SceneTransition* curtain = SceneLoader::Ins()->transition;
    return curtain && !curtain->animatedObject->ActiveSelf();
}

// The home with its start sequence over and nothing holding taps back.
bool HomeIdle(GameHarness& game) {
    if (!CurtainOpen(game, "Home")) return false;
    auto* entry = Find<HomeBootstrapper>(game);
    return entry && entry->IsDone() && UIManager::HasInstance() && !UIManager::Ins()->IsBlocking();
}

// The record is read and the home scene stands: its start sequence is about to pay what it owes.
bool HomeLoading(GameHarness& game) {
    return game.World().ActiveScene().Name() == "Home" && DataManager::HasInstance() && DataManager::Ins()->IsLoaded();
}

bool PassLoaded() {
    BattlePassManager* pass = BattlePassManager::Instance();
    return pass && pass->isGetRemoteConfig;
}

bool ShowIdle(RewardShowBase* show) { return !show || !show->IsShowing(); }

// Nothing of any claim is still owed in the record.
bool NothingOwed() {
    const GameData& d = D();
    if (!d.bonusRewardsOwed.empty() || !d.levelChestOwed.empty() || !d.wslChestOwed.empty() || !d.scRewardOwed.empty() ||
        !d.climbChestOwed.empty() || !d.dcRewardOwed.empty())
        return false;
    BattlePassManager* pass = BattlePassManager::Instance();
    return !pass || !pass->isLoaded || pass->battlePassSaveModel.owedRewards.empty();
}

bool NoShowRunning(GameHarness& game) {
    for (auto* gift : game.World().FindObjectsOfType<GiftBoxRewardCinematic>())
        if (gift->IsShowing()) return false;
    for (auto* show : game.World().FindObjectsOfType<RewardCinematic>())
        if (show->IsShowing()) return false;
    return true;
}

void TapButton(GameHarness& game, engine::Button* button) {
    if (button && button->gameObject()->ActiveInHierarchy())
        game.TapPoint(button->rectTransform()->ScreenRect().Center());
}

// What a player taps while shows run: a waiting gift box or reward show, the collection's
// introduction. Every half second, as a person would, unless `every` frames say otherwise.
void TapClaims(GameHarness& game, int frame, int every = 60) {
    if (frame % every != every / 2) return;
    for (auto* gift : game.World().FindObjectsOfType<GiftBoxRewardCinematic>())
        if (gift->IsShowing() && gift->claimButton && gift->claimButton->interactable) TapButton(game, gift->claimButton.Get());
    for (auto* show : game.World().FindObjectsOfType<RewardCinematic>())
        if (show->IsShowing() && !show->isTriggered) game.TapObject("RewardClaim");
    if (UIManager::Ins()->IsPopupOpen(PopupId::SCIntroduce)) game.TapObject("ButtonIntroduceOk");
}

// After a reload only what is owed is checked: its shows are tapped as soon as they wait.
constexpr int kReloadTaps = 12;

// The home's start sequence paid everything, every show is over.
bool HomeSettled(GameHarness& game) { return HomeIdle(game) && NothingOwed() && NoShowRunning(game); }

// ---- the roads ----

struct Road {
    const char* name;
    // Why the road cannot be run yet; the case is then listed as skipped, saying so.
    const char* notBuilt = nullptr;
    engine::DateTime start = kClaimMonday;
    const char* ads = "off";
    // The saved game the road starts from.
    std::function<void(const std::filesystem::path&)> store = {};
    // Files from outside the record (remote values), written into every data folder, also for the
    // reload.
    std::function<void(const std::filesystem::path&)> outside = {};
    // The game has come to where the claim starts.
    std::function<bool(GameHarness&)> ready = {};
    // Opens what the claim needs and makes its first tap; empty when the home start plays it.
    std::function<void(GameHarness&)> begin = {};
    // The road's own taps, each frame of the show (the shows' claims are tapped for every road).
    std::function<void(GameHarness&, int frame)> drive = {};
    // The claim has been taken (its mark is in the record); empty when the home start takes it.
    std::function<bool(GameHarness&)> taken = {};
    // The show is over and the game is back where a player goes on.
    std::function<bool(GameHarness&)> done = {};
    // After the reload: what must run for the record to settle; false when it never does.
    std::function<bool(GameHarness&)> settle = {};
    // What the claim pays.
    Holdings reward = {};
    // What a kill at this moment is owed, when it is neither nothing before the claim is taken nor
    // the whole reward after (a claim that pays more once its ad grants it).
    std::function<Holdings(GameHarness&)> owedNow = {};
    // Checks of the record's marks once the claim is over, in the run and after every reload (what
    // shows the claim taken; a second claim that pays nothing).
    std::function<void(GameHarness&)> marks = {};
    // The show runs at least this long, so a claim credited at once still has its show sampled.
    double minSeconds = 0;
    double maxSeconds = 40;
    // Cases the reloads are dealt over, for a road whose saved states are many and slow to settle:
    // each case runs the road and boots its share of the states, dealt by their saved content, so
    // that a state every run leaves is booted by exactly one case even when a worker thread's
    // timing adds a state to one run.
    int shards = 1;
};

// One case: a road and the share of its saved states it boots again.
struct RoadCase {
    Road road;
    int shard = 0;
};

void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.road.name;
    if (c.road.shards > 1) *os << ", share " << c.shard + 1 << " of " << c.road.shards;
}

Holdings Coins(int coins) { return Holdings{.coins = coins}; }

// ---- win ----

constexpr int kWinLevel = 9;  // level 10: the first with the multiplied claim, whose win leads home
constexpr int kWinCoins = 10;

void StoreWin(const std::filesystem::path& dir) {
    GameData record;
    record.levelIndex = kWinLevel;
    record.coinAmount = 100;
    record.lifeAmount = 5;
    record.isFeaturesIntroduceFinished.assign(8, true);
    StoreRecord(dir, record);
}

bool InGame(GameHarness&) {
    return SceneLoader::HasInstance() && SceneLoader::Ins()->CurrentSceneId() == SceneId::Game && !SceneLoader::Ins()->IsLoading() &&
           DataManager::Ins()->IsLoaded();
}

PopupWin* WinPopup(GameHarness& game) { return Find<PopupWin>(game); }

// What the play core does once the last box has left.
void OpenWin(GameHarness& game) {
    if (!Find<FormGame>(game)) BuildGameScreen();
    game.RunSeconds(1.0);
    GameScreen::Current().Open_PopupWin(25);
}

bool WinClaimOffered(GameHarness& game) {
    PopupWin* popup = WinPopup(game);
    return popup && popup->Claim().GetStage() == WinClaimGuard::Stage::Offered && popup->claimButton &&
           popup->claimButton->gameObject()->ActiveInHierarchy();
}

bool WonAndHome(GameHarness& game) { return HomeIdle(game) && D().levelIndex == kWinLevel + 1; }

// Stops the bar in its middle band, x5, and takes the multiplied claim.
void TapMultiplied(GameHarness& game, int frame) {
    if (frame % 60 != 40 || !WinClaimOffered(game)) return;
    PopupWin* popup = WinPopup(game);
    PopupWinMulti* bar = popup->multi.Get();
    bar->PauseRotate();
    engine::RectTransform* indicator = bar->indicatorHolderTransform.Get();
    indicator->SetAnchoredPosition({0, indicator->AnchoredPosition().y});
    TapButton(game, popup->claimMultiButton.Get());
}

// ---- daily bonus, spin, card pick ----

void StoreBonus(const std::filesystem::path& dir) { StoreRecord(dir, BonusPlayer(true)); }
void StoreCardPick(const std::filesystem::path& dir) { StoreRecord(dir, BonusPlayer(false)); }

void OpenDailyBonus(GameHarness& game) {
    ASSERT_TRUE(game.TapObject("ButtonDailyBonus"));
    game.RunSeconds(0.6);
}

void OpenSpin(GameHarness& game, std::vector<int> probabilities) {
    ASSERT_TRUE(game.TapObject("ButtonSpin"));
    game.RunSeconds(1.0);
    auto* spin = Popup<PopupSpin>(PopupId::Spin);
    ASSERT_TRUE(spin && spin->IsOpen());
    spin->fortuneWheel->probabilities = std::move(probabilities);
}

bool BonusDone(GameHarness& game) {
    auto* p = Popup<PopupDailyBonus2>(PopupId::DailyBonus2);
    return p && !p->IsClaiming() && NothingOwed() && NoShowRunning(game);
}

bool SpinDone(GameHarness& game) {
    auto* p = Popup<PopupSpin>(PopupId::Spin);
    return p && !p->IsSpinning() && NothingOwed() && NoShowRunning(game);
}

std::function<bool(GameHarness&)> InRecord(std::function<bool(const GameData&)> mark) {
    return [mark = std::move(mark)](GameHarness&) { return mark(D()); };
}

// ---- daily challenge ----

bool OpenCalendar(GameHarness& game) {
    if (!game.RunUntil([&] { return HomeIdle(game); }, 120 * 10)) return false;
    if (!game.TapObject("ButtonDailyChallenge")) return false;
    return game.RunUntil(
        [&] { return Find<PopupDailyChallenge>(game) && UIManager::Ins()->IsPopupOpen(PopupId::DailyChallenge); }, 120);
}

bool TrackDone(GameHarness& game) {
    auto* calendar = Find<PopupDailyChallenge>(game);
    return calendar && calendar->IsTrackDone() && NoShowRunning(game);
}

// ---- pass ----

const engine::DateTime kPassStart = kClaimMonday;

std::function<void(const std::filesystem::path&)> StorePass(PassRoad road) {
    return [road](const std::filesystem::path& dir) {
        const BattlePassSaveModel pass = PassRoadRecord(road, kPassStart);
        StoreRecord(dir, PassPlayer(20, 100), &pass);
        // The bank's season is over: without this the claim panel would stand over the screen.
        StoreInt(dir, BattlePassManager::kShowClaimKey2, road == PassRoad::Bank ? 1 : 0);
    };
}

bool PassHomeReady(GameHarness& game) { return HomeIdle(game) && PassLoaded(); }

PopupBattlePassController* PassScreen() { return PopupBattlePassController::Instance(); }

bool PassTaken(PassRoad road) {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass) return false;
    switch (road) {
        case PassRoad::RowFree: return pass->CheckHasClaimFreePassID(0);
        case PassRoad::RowVip: return pass->CheckHasClaimVipPassID(0);
        case PassRoad::Bank: return pass->battlePassSaveModel.claimBonusBank == 1;
        case PassRoad::ClaimAll: return pass->CheckHasClaimFreePassID(0) && pass->CheckHasClaimFreePassID(1);
        // The next season clears the claimed tiers of the last one.
        case PassRoad::Panel: return pass->CheckHasClaimVipPassID(1) || pass->battlePassSaveModel.season > 2;
    }
    return false;
}

// Opens the pass screen and makes the road's claim on it.
void BeginPassClaim(GameHarness& game, PassRoad road) {
    game.RunSeconds(1.2);  // the pass's start-up season check
    ASSERT_TRUE(OpenPassScreen());
    PopupBattlePassController* screen = PassScreen();
    ASSERT_NE(screen, nullptr);
    if (road == PassRoad::Panel) {
        PopupClaimBattlePass* panel = nullptr;
        ASSERT_TRUE(game.RunUntil([&] {
            panel = screen->popupClaimEndSeason.Get();
            // It fades in before it takes taps.
            return panel && panel->gameObject()->ActiveSelf() && panel->btnClaim && panel->btnClaim->IsInteractable();
        }, 120 * 3));
        ASSERT_TRUE(game.TapObject("ButtonClaimPanelClaim"));
        return;
    }
    ASSERT_TRUE(game.RunUntil([&] { return screen->isInit; }, 120 * 3));
    auto row = [&](int i) { return screen->listBattlePassCell.at(static_cast<std::size_t>(i)).Get(); };
    switch (road) {
        case PassRoad::RowFree: row(0)->ClaimFreeBonusItem(); break;
        case PassRoad::RowVip: row(0)->ClaimVipBonusItem(); break;
        case PassRoad::Bank: screen->bonusBankCell->ClaimBonusBank(); break;
        case PassRoad::ClaimAll: ASSERT_TRUE(game.TapObject("ButtonClaimAll")); break;
        case PassRoad::Panel: break;
    }
}

bool PassPaidOut(GameHarness& game) {
    return PassLoaded() && BattlePassManager::Instance()->battlePassSaveModel.owedRewards.empty() &&
           ShowIdle(PassRewardShow()) && NoShowRunning(game);
}

// The season-end panel is closed once its shows are over: the next season starts.
void ClosePanel(GameHarness& game, int frame) {
    PopupBattlePassController* screen = PassScreen();
    PopupClaimBattlePass* panel = screen ? screen->popupClaimEndSeason.Get() : nullptr;
    if (frame % 60 != 50 || !panel || !panel->gameObject()->ActiveSelf() || !PassPaidOut(game)) return;
    game.TapObject("ButtonClaimPanelClose");
}

// The pass tapped by the player: the reward show's claim.
void TapPassShow(GameHarness& game, int frame, int every = 60) {
    RewardCinematic* show = PassRewardShow();
    if (show && show->IsShowing() && frame % every == every / 2) game.TapObject("RewardClaim");
}

Road PassRow(const char* name, PassRoad road, Holdings reward) {
    Road r{.name = name};
    r.store = StorePass(road);
    r.outside = [](const std::filesystem::path& dir) { WritePassRemote(dir); };
    r.ready = PassHomeReady;
    r.begin = [road](GameHarness& g) { BeginPassClaim(g, road); };
    r.drive = [road](GameHarness& g, int frame) {
        TapPassShow(g, frame);
        if (road == PassRoad::Panel) ClosePanel(g, frame);
    };
    r.done = [road](GameHarness& g) {
        if (!PassPaidOut(g)) return false;
        return road != PassRoad::Panel || BattlePassManager::Instance()->battlePassSaveModel.season > 2;
    };
    r.settle = [](GameHarness& g) {
        for (int frame = 0; frame < 120 * 15; ++frame) {
            if (frame > 120 * 2 && PassPaidOut(g) && HomeSettled(g)) return true;
            TapPassShow(g, frame, kReloadTaps);
            TapClaims(g, frame, kReloadTaps);
            g.RunFrames(1);
        }
        return false;
    };
    r.reward = reward;
    r.taken = [road](GameHarness&) { return PassTaken(road); };
    // Claimed again, the tier and the bank pay nothing.
    r.marks = [](GameHarness&) {
        EXPECT_FALSE(ClaimFreeTier(0));
        EXPECT_FALSE(ClaimBonusBank());
    };
    r.minSeconds = 4;
    return r;
}

// ---- climb ----

bool ClimbDone(GameHarness& game) {
    auto* entry = Find<HomeBootstrapper>(game);
    return game.World().ActiveScene().Name() == "Home" && entry && entry->IsDone() && !D().isInSession &&
           NothingOwed() && NoShowRunning(game);
}

// ---- the table ----

std::vector<Road> Roads() {
    std::vector<Road> roads;

    Road win{.name = "win"};
    win.ads = "on";
    win.store = StoreWin;
    win.ready = InGame;
    win.begin = OpenWin;
    win.drive = [](GameHarness& g, int frame) {
        if (frame % 60 == 40 && WinClaimOffered(g)) TapButton(g, WinPopup(g)->claimButton.Get());
    };
    win.done = WonAndHome;
    win.reward = Coins(kWinCoins);
    win.marks = [](GameHarness&) { EXPECT_EQ(D().levelIndex, kWinLevel + 1) << "the level is raised once"; };
    roads.push_back(win);

    Road multi = win;
    multi.name = "multiplied win";
    multi.drive = TapMultiplied;
    multi.reward = Coins(5 * kWinCoins);
    // A kill before the ad has paid leaves the plain win, which the pause already credited.
    multi.owedNow = [](GameHarness& g) {
        PopupWin* popup = WinPopup(g);
        const bool multiplied = !popup || popup->Claim().HasClaimStarted();
        return Coins(multiplied ? 5 * kWinCoins : kWinCoins);
    };
    roads.push_back(multi);

    Road chest{.name = "level chest"};
    chest.store = [](const std::filesystem::path& dir) { StoreRecord(dir, LevelChestWin()); };
    chest.ready = HomeLoading;
    chest.done = HomeSettled;
    chest.reward = {.coins = 50, .extraHoles = 1};
    chest.marks = [](GameHarness&) { EXPECT_EQ(D().levelChestPaidLevel, LevelChestWin().levelIndex - 1); };
    chest.shards = 2;
    roads.push_back(chest);

    Road free{.name = "daily bonus free"};
    free.store = StoreBonus;
    free.ready = HomeIdle;
    free.begin = [](GameHarness& g) {
        OpenDailyBonus(g);
        ASSERT_TRUE(g.TapObject("FreeClaim"));
    };
    free.done = BonusDone;
    free.reward = Coins(50);
    free.marks = [](GameHarness&) { EXPECT_EQ(D().db2ClaimFreeCount, 1); };
    free.taken = InRecord([](const GameData& d) { return d.db2ClaimFreeCount == 1; });
    roads.push_back(free);

    Road ad = free;
    ad.name = "daily bonus ad";
    ad.ads = "on";  // the real ad course: a kill while it plays leaves the slot to take again
    ad.begin = [](GameHarness& g) {
        OpenDailyBonus(g);
        ASSERT_TRUE(g.TapObject("AdClaim0"));
    };
    ad.reward = Coins(150);
    ad.marks = [](GameHarness&) { EXPECT_EQ(D().db2ClaimAdIndex, 1); };
    ad.taken = InRecord([](const GameData& d) { return d.db2ClaimAdIndex == 1; });
    roads.push_back(ad);

    Road adSpin{.name = "ad spin"};
    adSpin.ads = "on";
    adSpin.store = StoreBonus;
    adSpin.ready = HomeIdle;
    adSpin.begin = [](GameHarness& g) {
        OpenSpin(g, {0, 0, 0, 1, 0, 0, 0, 0});  // 100 coins
        ASSERT_TRUE(g.TapObject("ButtonSpinAd"));
    };
    adSpin.done = SpinDone;
    adSpin.reward = Coins(100);
    adSpin.marks = [](GameHarness&) {
        EXPECT_FALSE(D().isAdSpinAvailable);
        EXPECT_TRUE(D().isIAPSpinAvailable) << "the second spin is still to come";
    };
    adSpin.taken = InRecord([](const GameData& d) { return !d.isAdSpinAvailable; });
    roads.push_back(adSpin);

    Road second = adSpin;
    second.name = "second spin";
    second.ads = "off";
    second.begin = [](GameHarness& g) {
        D().isAdSpinAvailable = false;  // the day's ad spin taken earlier
        OpenSpin(g, {0, 0, 0, 0, 0, 0, 1, 0});  // 5 hammers
        ASSERT_TRUE(g.TapObject("ButtonSpinAgain"));
    };
    second.done = [](GameHarness& g) {
        auto* p = Popup<PopupSpin>(PopupId::Spin);
        return p && !p->IsOpen() && NothingOwed() && NoShowRunning(g);
    };
    second.reward = {.hammers = 5};
    second.marks = [](GameHarness&) { EXPECT_FALSE(D().isIAPSpinAvailable); };
    second.taken = InRecord([](const GameData& d) { return !d.isIAPSpinAvailable; });
    roads.push_back(second);

    Road pick{.name = "card pick"};
    pick.store = StoreCardPick;
    pick.ready = HomeIdle;
    pick.begin = OpenDailyBonus;
    // Every card tapped in turn, quickly: the third of the day's kind starts the collection.
    pick.drive = [](GameHarness& g, int frame) {
        if (frame < 18 && frame % 2 == 0) g.TapObject("Card" + std::to_string(frame / 2));
    };
    pick.done = [](GameHarness& g) {
        auto* p = Popup<PopupDailyBonus>(PopupId::DailyBonus);
        return p && !p->IsOpen() && NothingOwed() && NoShowRunning(g);
    };
    pick.reward = Coins(20);
    pick.marks = [](GameHarness&) { EXPECT_EQ(D().cardPickDay, D().daysPlayedAmount); };
    pick.taken = InRecord([](const GameData& d) { return d.cardPickDay == 1; });
    roads.push_back(pick);

    Road track{.name = "calendar track"};
    track.start = kDailyStart;
    track.store = [](const std::filesystem::path& dir) { StoreRecord(dir, DailySevenDaysWon()); };
    track.ready = HomeIdle;
    track.begin = [](GameHarness& g) { ASSERT_TRUE(OpenCalendar(g)); };
    track.done = TrackDone;
    // The track's owed sets are paid when the calendar opens again.
    track.settle = [](GameHarness& g) {
        if (!OpenCalendar(g)) return false;
        for (int frame = 0; frame < 120 * 30 && !TrackDone(g); ++frame) {
            TapClaims(g, frame, kReloadTaps);
            g.RunFrames(1);
        }
        return TrackDone(g) && NothingOwed();
    };
    track.reward = {.coins = 100 + 150, .extraHoles = 1};  // the sets at 3 and 7 days
    track.shards = 2;
    track.marks = [](GameHarness&) { EXPECT_EQ(D().dcRewardCollectedIndex, 1) << "both sets collected"; };
    roads.push_back(track);

    Road ladder{.name = "win streak ladder"};
    ladder.store = [](const std::filesystem::path& dir) { StoreRecord(dir, LadderChestDue()); };
    ladder.ready = HomeLoading;
    ladder.done = HomeSettled;
    ladder.reward = {.coins = 75, .extraHoles = 1};  // the chest at 5 wins
    ladder.shards = 3;
    ladder.marks = [](GameHarness&) { EXPECT_EQ(D().wslCollectedWinAmount, 5); };
    roads.push_back(ladder);

    Road collection{.name = "screw collection"};
    // Two milestones' worth: 60 screws for 50 coins, 90 for an extra hole.
    collection.store = [](const std::filesystem::path& dir) { StoreRecord(dir, ScrewsPending(150)); };
    collection.ready = HomeLoading;
    collection.done = [](GameHarness& g) { return HomeSettled(g) && D().scScrewCollecting == 0; };
    collection.reward = {.coins = 50, .extraHoles = 1};
    collection.shards = 2;
    collection.marks = [](GameHarness&) {
        EXPECT_EQ(D().scRewardIndex, 2);
        EXPECT_EQ(D().scScrewCollected, 0);
    };
    roads.push_back(collection);

    roads.push_back(PassRow("pass row free", PassRoad::RowFree, Coins(50)));
    roads.push_back(PassRow("pass row VIP", PassRoad::RowVip, {.coins = 100, .extraHoles = 1}));
    roads.push_back(PassRow("pass bank", PassRoad::Bank, Coins(250)));
    roads.push_back(PassRow("pass claim all", PassRoad::ClaimAll, {.coins = 50, .extraHoles = 1}));
    // Both tiers of both tracks, then the next season.
    roads.push_back(PassRow("pass season end panel", PassRoad::Panel, {.coins = 300, .extraHoles = 2}));

    Road climb{.name = "climb pay-out"};
    climb.store = [](const std::filesystem::path& dir) { StoreRecord(dir, ClimbOneWinFromTheTop()); };
    climb.ready = HomeLoading;
    climb.done = ClimbDone;
    climb.settle = [](GameHarness& g) {
        for (int frame = 0; frame < 120 * 30; ++frame) {
            if (ClimbDone(g)) return true;
            TapClaims(g, frame, kReloadTaps);
            g.RunFrames(1);
        }
        return false;
    };
    // The first chest: 300 coins, an hour of unlimited lives and a hammer.
    climb.reward = {.coins = 300, .hammers = 1, .unlimitedSeconds = 3600};
    roads.push_back(climb);

    return roads;
}

Holdings Now() { return HoldingsOf(D(), GameManager::Ins()->Now()); }

// The road from its start to the end of its show; `eachFrame` runs before every frame, and once
// more at the end. False when the show did not end in time.
bool RunRoad(GameHarness& game, const Road& road, const std::function<void(int)>& eachFrame = {}) {
    if (!game.RunUntil([&] { return road.ready(game); }, 120 * 20)) {
        ADD_FAILURE() << "the road's start never came";
        return false;
    }
    if (road.begin) road.begin(game);
    if (::testing::Test::HasFatalFailure()) return false;
    const auto over = [&] { return (!road.taken || road.taken(game)) && road.done(game); };
    const int least = static_cast<int>(road.minSeconds * 120);
    int frame = 0;
    for (; frame < road.maxSeconds * 120 && (frame < least || !over()); ++frame) {
        if (eachFrame) eachFrame(frame);
        TapClaims(game, frame);
        if (road.drive) road.drive(game, frame);
        game.RunFrames(1);
    }
    if (eachFrame) eachFrame(frame);
    if (!over()) ADD_FAILURE() << "the show did not end in " << road.maxSeconds << " s";
    return over();
}

// After a reload, until every owed pay-out is over.
bool Settle(GameHarness& game, const Road& road) {
    if (road.settle) return road.settle(game);
    for (int frame = 0; frame < 120 * 30; ++frame) {
        if (HomeSettled(game)) return true;
        TapClaims(game, frame, kReloadTaps);
        game.RunFrames(1);
    }
    return false;
}

std::vector<RoadCase> Cases() {
    std::vector<RoadCase> cases;
    for (const Road& road : Roads())
        for (int shard = 0; shard < road.shards; ++shard) cases.push_back({road, shard});
    return cases;
}

class KillAnywhereTest : public ::testing::TestWithParam<RoadCase> {};

TEST_P(KillAnywhereTest, EverySavedStateOfTheShowPaysItExactlyOnce) {
    const Road& road = GetParam().road;
    const int shard = GetParam().shard;
    if (road.notBuilt) GTEST_SKIP() << road.name << " is not in the game yet: " << road.notBuilt;
    MemoryFolder live{"glasspin_kill_live"};
    road.store(live.path);
    if (road.outside) road.outside(live.path);
    ASSERT_FALSE(HasFatalFailure());
    KillSnapshots snapshots(live.path);
    Holdings base;
    int frames = 0;
    const auto began = std::chrono::steady_clock::now();
    {
        GameHarness game({live.path, road.start, road.ads});
        game.Boot();
        bool based = false;
        const bool ended = RunRoad(game, road, [&](int frame) {
            if (!based) base = Now(), based = true;
            frames = frame + 1;
            const bool landed = !road.taken || road.taken(game);
            const Holdings owed = base + (road.owedNow ? road.owedNow(game) : road.reward);
            const bool again = !road.owedNow && !landed;
            EXPECT_TRUE(snapshots.PauseAndTake(game, owed, again)) << "frame " << frame << ": a saved state seen before owed otherwise";
        });
        ASSERT_TRUE(ended);
        EXPECT_TRUE(SameHoldings(Now(), base + road.reward)) << "the run itself holds " << Describe(Now()) << "; owed "
                                                             << Describe(base + road.reward);
        if (road.marks) road.marks(game);
    }
    const auto ran = std::chrono::steady_clock::now();
    std::printf("[ kill     ] %s: %zu saved states from %d frames in %.1f s\n", road.name, snapshots.Count(), frames,
                std::chrono::duration<double>(ran - began).count());
    RecordProperty("saved_states", static_cast<int>(snapshots.Count()));
    ASSERT_GE(snapshots.Count(), 2u) << "the claim's mark and its credit are saved apart";
    int booted = 0;
    for (std::size_t i = 0; i < snapshots.Count(); ++i) {
        if (snapshots.Digest(i) % static_cast<std::size_t>(road.shards) != static_cast<std::size_t>(shard)) continue;
        ++booted;
        SCOPED_TRACE(std::string(road.name) + ", saved state " + std::to_string(i) + " (" + std::to_string(snapshots.Moments(i)) +
                     " frames" + (snapshots.ClaimAgain(i) ? ", before the claim landed" : "") + ")");
        MemoryFolder again{"glasspin_kill_reload"};
        if (road.outside) road.outside(again.path);
        snapshots.Restore(i, again.path);
        GameHarness game({again.path, road.start, road.ads});
        game.Boot();
        // Killed before the claim landed: the claim is still there to take, and pays once.
        if (snapshots.ClaimAgain(i)) {
            ASSERT_TRUE(RunRoad(game, road)) << "the claim is gone";
        }
        ASSERT_TRUE(Settle(game, road)) << "the reloaded game never settled";
        const Holdings want = snapshots.Owed(i);
        EXPECT_TRUE(SameHoldings(Now(), want)) << "holds " << Describe(Now()) << "; owed " << Describe(want);
        EXPECT_TRUE(NothingOwed());
        if (road.marks) road.marks(game);
    }
    std::printf("[ kill     ] %s: %d saved states (share %d of %d) booted and checked in %.1f s\n", road.name, booted,
                shard + 1, road.shards,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - ran).count());
}

INSTANTIATE_TEST_SUITE_P(Roads, KillAnywhereTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n = info.param.road.name;
    if (info.param.road.shards > 1) n += "_" + std::to_string(info.param.shard + 1) + "of" + std::to_string(info.param.road.shards);
    std::erase_if(n, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
    return n;
});

}  // namespace
}  // namespace glasspin::harness
