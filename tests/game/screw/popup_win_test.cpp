/*
 * Drives the win popup through taps, ad callbacks, pauses and quits, and checks that a win is paid
 * once and the level raised once whichever order they come in. OpenWin seeds the record and opens
 * the popup; the tests then press a claim and run frames until the claim guard reports Offered,
 * Claiming or Done. The coins, the level, the scene loads and the logged events are the evidence,
 * and rows of a table start afresh through TearDown and SetUp. The save tests open a database
 * before the popup and read the file back, after Kill where the game is to end.
 */
#include "game/screw/popup_win.hpp"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "game/screw/new_feature.hpp"
#include "game/screw/popup_win_multi.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/screw/screen_test_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using glasspin::PopupWin;
using glasspin::PopupWinMulti;
using glasspin::UIManager;
using glasspin::WinClaimGuard;
using Stage = WinClaimGuard::Stage;
using S = engine::AdShowStep;

// The popup is held by handle, as a claim ends in a scene change that can take the popup away
// while a test is still running frames.
class PopupWinTest : public glasspin::testing::ScreenTest {
protected:
    // Level and coins go into the record before the popup is built and opened, because opening
    // already hands out the result. The level index counts from 0, so 12 becomes 13 after a claim,
    // and the 42 passed to Open comes back as the duration of the level_complete event.
    engine::Handle<PopupWin> OpenWin(int levelIndex, int coins = 100) {
        Record().levelIndex = levelIndex;
        Record().coinAmount = coins;
        PopupWin* popup = PopupWin::Build(UIManager::Ins()->PopupParent());
        popup->Open(std::any(42));
        return engine::HandleOf(popup);
    }

    // Gives false when the frames run out. A popup that has been destroyed never matches, so that
    // case ends the same way and does not touch a dead object.
    bool RunUntilStage(const engine::Handle<PopupWin>& popup, Stage stage, int maxFrames = 600) {
        return driver->RunUntil([&] { return popup && popup->Claim().GetStage() == stage; }, maxFrames);
    }

    // Frames until the bar's pin is in the band of multiplier `m`.
    bool RunUntilBand(const engine::Handle<PopupWin>& popup, float m) {
        // The exact comparison suits whole band values such as 5.0f. A missing bar counts as no
        // match, and the wait then ends after 600 frames.
        return driver->RunUntil(
            [&] {
                PopupWinMulti* bar = popup->multi.Get();
                return bar && bar->GetMultiplier(bar->rotationZ()) == m;
            },
            600);
    }

    // Reads the bar without a null check, so the popup must be open.
    static float BandNow(const engine::Handle<PopupWin>& popup) {
        PopupWinMulti* bar = popup->multi.Get();
        return bar->GetMultiplier(bar->rotationZ());
    }

    // With ads disabled a multiplied claim is granted without one, which lets the save tests begin
    // a claim within a frame.
    void AdsOff() { glasspin::GameManager::Ins()->gameSettings.IsEnableAds = false; }
};

// The pin stands in the band of 5 on purpose: a claim that wrongly used the bar would give 150,
// and the plain one gives 100 + 10 = 110. The second tap must not pay or load the home again.
TEST_F(PopupWinTest, APlainClaimPaysThePlainAmountWhateverTheBarShowsAndLeavesOnce) {
    auto popup = OpenWin(12);
    ASSERT_TRUE(RunUntilBand(popup, 5.0f)) << "the pin sweeps through the top band";
    popup->OnClickClaim();
    popup->OnClickClaim();
    EXPECT_EQ(Record().coinAmount, 100) << "credited when the first coin lands, not at the tap";
    ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
    EXPECT_EQ(Record().coinAmount, 110);
    EXPECT_EQ(Record().levelIndex, 13);
    EXPECT_TRUE(Record().isNewLevelAnimation);
    EXPECT_EQ(glasspin::DataManager::Ins()->playingLevelindex, -1);
    Seconds(1.0);
    EXPECT_EQ(loads["Home"], 1);
    EXPECT_EQ(loads["Game"], 0);
    const auto earned = Events("coins_earn");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["params"]["source"], "popup_win");
    EXPECT_EQ(earned[0]["params"]["value"], 10);
}

TEST_F(PopupWinTest, AMultipliedClaimPaysTheBandThePlayerPressedOnEvenWhenTheCloseComesFirst) {
    StartAds();
    // The close reaches the game before the reward; the bar runs on in between.
    ScriptRewarded({S::Displayed, S::Hidden, S::Clicked, S::Clicked, S::RewardReceived}, 0.15);
    auto popup = OpenWin(12);
    // Lets the bar start its sweep before a band is looked for.
    Seconds(0.3);
    ASSERT_TRUE(RunUntilBand(popup, 5.0f));
    popup->OnClickClaimMulti();
    ASSERT_TRUE(RunUntilStage(popup, Stage::Claiming, 240));
    // Makes the next check meaningful. The pin is in another band by now, so a multiplier of 5 can
    // only have been kept from the press: 5 x 10 = 50, and 100 + 50 = 150.
    EXPECT_NE(BandNow(popup), 5.0f) << "the bar had moved on when the reward came";
    EXPECT_FLOAT_EQ(popup->multiplier, 5.0f);
    EXPECT_EQ(popup->coinRewardMultiAmountTmp->text, "50");
    ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
    EXPECT_EQ(Record().coinAmount, 150);
    EXPECT_EQ(Record().levelIndex, 13);
}

// One script of taps against one script of ad steps. "mwp", for instance, presses the multiplied
// claim, waits until the ad has closed without a reward, then takes the plain claim, and the
// reward that follows must change nothing.
struct SecondClaimCase {
    const char* name;
    std::vector<S> adSteps;
    // What the player does: 'p' plain claim, 'm' multiplied claim, 'w' waits until the ad has
    // failed, 'g' waits until a claim has begun.
    std::string taps;
    bool paysMultiplied;
    int shows;
};

// Whichever claim wins first decides the amount, and whatever comes after it may not add coins,
// levels, scene loads or earn events.
TEST_F(PopupWinTest, OneClaimPerWinWhateverArrivesSecond) {
    const SecondClaimCase cases[] = {
        {"double tap on the plain claim", {}, "pp", false, 0},
        {"double tap on the multiplied claim", {S::Displayed, S::RewardReceived, S::Hidden}, "mm", true, 1},
        {"plain claim while the ad is on", {S::Displayed, S::Clicked, S::RewardReceived, S::Hidden}, "mp", true, 1},
        {"a grant after the plain claim", {S::Displayed, S::Hidden, S::Clicked, S::Clicked, S::RewardReceived}, "mwp",
         false, 1},
        {"a plain claim after the grant", {S::Displayed, S::RewardReceived, S::Hidden}, "mgp", true, 1},
    };
    for (const SecondClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartAds();
        if (!c.adSteps.empty()) ScriptRewarded(c.adSteps, 0.2);
        auto popup = OpenWin(12);
        Seconds(0.3);
        // Read with no frame between it and the first tap, so it is the band in which an opening
        // 'm' is pressed.
        const float pressed = BandNow(popup);
        for (char tap : c.taps) {
            if (tap == 'p') popup->OnClickClaim();
            if (tap == 'm') popup->OnClickClaimMulti();
            if (tap == 'w') {
                // Back at Offered means that the ad ended without a grant so far and the plain
                // claim can be taken again.
                ASSERT_TRUE(driver->RunUntil([&] { return popup->Claim().GetStage() == Stage::Offered; }, 240));
            }
            if (tap == 'g') {
                ASSERT_TRUE(RunUntilStage(popup, Stage::Claiming, 240));
            }
        }
        ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
        // Leaves time for a late reward to arrive before the totals are checked; checking at Done
        // could miss a second payment.
        Seconds(2.0);
        const int paid = c.paysMultiplied ? PopupWin::AmountFor(pressed, 10) : 10;
        EXPECT_EQ(Record().coinAmount, 100 + paid);
        EXPECT_EQ(Record().levelIndex, 13);
        EXPECT_EQ(loads["Home"], 1);
        EXPECT_EQ(Events("coins_earn").size(), 1u);
        EXPECT_EQ(engine::AdNetwork::Instance().Entries(engine::AdKind::Rewarded, engine::AdLogAction::Show).size(),
                  static_cast<std::size_t>(c.shows));
    }
}

TEST_F(PopupWinTest, AFailedAdResumesTheBarAndLeavesBothClaimsOpen) {
    StartAds();
    ScriptRewarded({S::Displayed, S::Hidden}, 0.1);
    auto popup = OpenWin(12);
    Seconds(0.3);
    popup->OnClickClaimMulti();
    // Taken right after the press, when the bar has stopped. Six frames later it must be the same,
    // and six frames after the offer reopens it must differ.
    const float paused = popup->multi->rotationZ();
    Frames(6);
    EXPECT_FLOAT_EQ(popup->multi->rotationZ(), paused) << "the bar waits for the ad";
    ASSERT_TRUE(driver->RunUntil([&] { return popup->Claim().GetStage() == Stage::Offered; }, 120));
    Frames(6);
    EXPECT_NE(popup->multi->rotationZ(), paused);
    EXPECT_EQ(Record().coinAmount, 100);
    popup->OnClickClaim();
    ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
    EXPECT_EQ(Record().coinAmount, 110);
}

TEST_F(PopupWinTest, TheBandsCoverTheWholeSweepAndAPositionInNoBandPaysThePlainAmount) {
    auto popup = OpenWin(12);
    PopupWinMulti* bar = popup->multi.Get();
    glasspin::testing::CapturedLog log;
    // The step of 0.25 is exact in binary, so the loop meets both ends of the sweep without
    // rounding drift. The log is captured beforehand, which makes the count of 0 cover the whole
    // sweep.
    for (float x = -320.0f; x <= 320.0f; x += 0.25f) EXPECT_GE(bar->GetMultiplier(x), 2.0f) << x;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid rotation Z"), 0);

    // A hole in the authored bands.
    bar->multipliers = {3.0f};
    // One multiplier with one range, 100 to 320, leaves position 0 in no band: the bar answers -1
    // and logs a single error. AmountFor then falls back to the plain 10, where multiplying would
    // give -10.
    bar->rotationZRangeCollections = {{{{100.0f, 320.0f}}}};
    EXPECT_FLOAT_EQ(bar->GetMultiplier(0.0f), -1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid rotation Z"), 1);
    EXPECT_EQ(PopupWin::AmountFor(-1.0f, 10), 10);
    AdsOff();
    // Run again after the bands were replaced, so that the button's amount is worked out from the
    // new ones.
    bar->Initialize();
    EXPECT_EQ(popup->coinRewardMultiAmountTmp->text, "10") << "never a negative amount on the button";
    popup->OnClickClaimMulti();
    ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
    EXPECT_EQ(Record().coinAmount, 110);
}

// An empty optional means that the badge stays hidden and its counter in the record does not move.
struct OpeningCase {
    int levelIndex;
    int wslWinAmount;
    bool delayNewStreak;
    bool multiShown;
    bool offerSent;
    int winCounter;
    std::optional<int> streakShown;  // the badge's number
    std::optional<int> screwsShown;
};

// The indices count from 0 and the rows sit on both sides of each threshold: 38 shows no streak
// and 39, which is level 40, does; 23 collects no screws and 24 does. With 4 wins the badge shows
// 5, but with the ladder complete or the new streak delayed it stays hidden and the count is
// unchanged.
TEST_F(PopupWinTest, OpeningHandsTheResultToEveryoneOnceByLevel) {
    // Authored: interstitials from level 11, the streak from level 40, the collection from 25.
    const OpeningCase cases[] = {
        {7, 0, false, false, false, 0, std::nullopt, std::nullopt},
        {8, 0, false, false, false, 0, std::nullopt, std::nullopt},
        {9, 0, false, true, true, 1, std::nullopt, std::nullopt},
        {23, 0, false, true, true, 1, std::nullopt, std::nullopt},
        {24, 0, false, true, true, 1, std::nullopt, 37},
        {38, 0, false, true, true, 1, std::nullopt, 37},
        {39, 0, false, true, true, 1, 1, 37},
        {45, 4, false, true, true, 1, 5, 37},
        {45, 10, false, true, true, 1, std::nullopt, 37},  // the ladder is complete
        {45, 4, true, true, true, 1, std::nullopt, 37},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE("levelIndex " + std::to_string(c.levelIndex) + " wins " + std::to_string(c.wslWinAmount) +
                     (c.delayNewStreak ? " delayed" : ""));
        TearDown();
        SetUp();
        board->screws = 37;
        Record().wslWinAmount = c.wslWinAmount;
        Record().isDelayNewWS = c.delayNewStreak;
        Record().isInSession = true;
        auto popup = OpenWin(c.levelIndex);
        EXPECT_TRUE(board->endGame);
        EXPECT_EQ(Record().levelResults, std::vector<bool>{true}) << "the climb hears of the win";
        EXPECT_EQ(popup->multiParentObject->ActiveSelf(), c.multiShown);
        EXPECT_EQ(Events("ads_reward_offer").size(), c.offerSent ? 1u : 0u);
        EXPECT_EQ(glasspin::AdsManager::Ins()->interstitialWinCount, c.winCounter);
        const auto complete = Events("level_complete");
        ASSERT_EQ(complete.size(), 1u);
        EXPECT_EQ(complete[0]["params"]["duration"], 42);
        EXPECT_EQ(popup->ws->gameObject()->ActiveSelf(), c.streakShown.has_value());
        EXPECT_EQ(Record().wslWinAmount, c.wslWinAmount + (c.streakShown ? 1 : 0));
        if (c.streakShown) {
            EXPECT_EQ(popup->wsAmount->text, std::to_string(*c.streakShown));
        }
        EXPECT_EQ(popup->screwAmount_obj->ActiveSelf(), c.screwsShown.has_value());
        EXPECT_EQ(Record().scScrewCollecting, c.screwsShown.value_or(0));
        if (c.screwsShown) {
            EXPECT_EQ(popup->screwCollected_tmp->text, std::to_string(*c.screwsShown));
        }
        EXPECT_EQ(Record().levelIndex, c.levelIndex) << "the level is raised only by the claim";

        // Opening the same popup again must not repeat the streak step or the level_complete
        // event.
        popup->Open(std::any(42));
        EXPECT_EQ(Record().wslWinAmount, c.wslWinAmount + (c.streakShown ? 1 : 0)) << "a second opening hands nothing";
        EXPECT_EQ(Events("level_complete").size(), 1u);
        Seconds(1.0);
        // A second is enough for the badge to have settled into its idle animation.
        if (c.streakShown) {
            EXPECT_EQ(popup->ws->Current(0).AnimationName(), "Idle");
        }
    }
}

TEST_F(PopupWinTest, TheFeatureWidgetCountsTheStretchToTheNextUnlock) {
    // Unlocks at levels 6, 12, 18, 25, 33 and 42, so both stretches (to the first unlock and
    // between two) are counted.
    struct Row {
        int levelIndex;
        int feature;
        const char* text;
        float fill;
    };
    // Level is index + 1. Index 0 is the first of the 5 levels before the unlock at 6, so 1/5;
    // index 5 is level 6, the first of the 6 levels from 6 to 11, so 1/6. Index 40 is level 41,
    // the ninth from 33, so 9/9. At index 41 no unlock lies ahead, and the widget is hidden with
    // feature -1.
    const Row rows[] = {{0, 0, "1/5", 0.2f}, {4, 0, "5/5", 1.0f}, {5, 1, "1/6", 1.0f / 6},
                        {40, 5, "9/9", 1.0f}, {41, -1, nullptr, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.levelIndex);
        TearDown();
        SetUp();
        // Replaced after SetUp and before the popup opens. Sprites and levels are matched by
        // position, so both lists need the same length and order.
        Cfg().featureUnlockLevels = {6, 12, 18, 25, 33, 42};
        Cfg().featureSprites = {"feature_rope", "feature_chain", "feature_ice",
                                "feature_key_lock", "feature_door", "feature_bomb"};
        auto popup = OpenWin(row.levelIndex);
        glasspin::NewFeature* feature = popup->newFeature.Get();
        EXPECT_EQ(feature->nextFeatureIndex, row.feature);
        EXPECT_EQ(popup->newFeatureParentObject->ActiveSelf(), row.feature >= 0);
        // A hidden widget has no text to compare, and this row's text is null.
        if (row.feature < 0) continue;
        EXPECT_EQ(feature->progressTmp->text, row.text);
        EXPECT_NEAR(feature->fillImage->fillAmount, row.fill, 1e-5f);
        EXPECT_EQ(feature->iconImage->sprite, Cfg().featureSprites[static_cast<std::size_t>(row.feature)]);
    }
}

// ---- the record across a pause or a quit ----

enum class Moment { BeforeAnyClaim, AfterPlainClaim, AfterGrantedMultiClaim, BetweenFirstAndLastCoin, AfterNextLevel };
enum class Ending { Quit, PauseThenKill };

struct RecordCase {
    Moment moment;
    Ending ending;
};

const char* Name(Moment m) {
    switch (m) {
        case Moment::BeforeAnyClaim: return "before any claim";
        case Moment::AfterPlainClaim: return "after the plain claim";
        case Moment::AfterGrantedMultiClaim: return "after a granted multiplied claim";
        case Moment::BetweenFirstAndLastCoin: return "between the first and the last coin";
        case Moment::AfterNextLevel: return "after the next level";
    }
    return "";
}

// Ends the game at five moments in two ways, 10 cases in all. Whatever the moment, the file must
// hold the win exactly as a finished claim would have left it.
TEST_F(PopupWinTest, AQuitOrAPauseThenAKillKeepsTheWinPaidOnceAndTheLevelRaisedOnce) {
    // High enough for both the streak and the screw collection to be running, so each of them can
    // be checked for being counted twice.
    constexpr int kLevel = 40;
    std::vector<RecordCase> cases;
    for (Moment m : {Moment::BeforeAnyClaim, Moment::AfterPlainClaim, Moment::AfterGrantedMultiClaim,
                     Moment::BetweenFirstAndLastCoin, Moment::AfterNextLevel})
        for (Ending e : {Ending::Quit, Ending::PauseThenKill}) cases.push_back({m, e});
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.moment)) + (c.ending == Ending::Quit ? ", quit" : ", pause then kill"));
        TearDown();
        SetUp();
        test_support::TempFolder folder("glasspin_win_record");
        const std::filesystem::path file = folder.path / "glasspin.db";
        OpenDatabase(file);
        AdsOff();
        board->screws = 21;
        auto popup = OpenWin(kLevel);
        Seconds(0.4);
        // The plain amount holds for a win that was not claimed at all, too: a quit or a pause
        // before any tap still saves 110 coins.
        int paid = 10;
        switch (c.moment) {
            case Moment::BeforeAnyClaim: break;
            case Moment::AfterPlainClaim:
                popup->OnClickClaim();
                Frames(1);
                ASSERT_EQ(Record().coinAmount, 100);
                break;
            case Moment::AfterGrantedMultiClaim:
                paid = PopupWin::AmountFor(BandNow(popup), 10);
                // Without a band above the plain amount the case could not tell a multiplied
                // payment from a plain one.
                ASSERT_GT(paid, 10);
                popup->OnClickClaimMulti();
                // After one frame the claim has begun but no coin has landed. The record still
                // reads 100, so the saving has to add the pending amount itself.
                Frames(1);
                ASSERT_EQ(popup->Claim().GetStage(), Stage::Claiming);
                ASSERT_EQ(Record().coinAmount, 100);
                break;
            case Moment::BetweenFirstAndLastCoin:
                popup->OnClickClaim();
                ASSERT_TRUE(driver->RunUntil([] { return Record().coinAmount == 110; }, 600));
                // The first coin has credited the full 10 while the others are still flying, so a
                // save at this point must not add them again.
                ASSERT_EQ(popup->Claim().GetStage(), Stage::Claiming);
                break;
            case Moment::AfterNextLevel:
                popup->OnClickClaim();
                ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
                break;
        }
        if (c.ending == Ending::Quit) engine->SendApplicationQuit();
        else engine->SendApplicationPause(true);
        Kill();

        const glasspin::GameData saved = RecordInFile(file);
        EXPECT_EQ(saved.levelIndex, kLevel + 1);
        EXPECT_EQ(saved.coinAmount, 100 + paid);
        EXPECT_EQ(saved.wslWinAmount, 1) << "the streak step counts once";
        EXPECT_EQ(saved.scScrewCollecting, 21) << "the screws count once";
        EXPECT_TRUE(saved.isNewLevelAnimation) << "the home still plays the won level's chest and step";
    }
}

// The pause already writes the plain result, level 13 and 110 coins. A later multiplied claim must
// bring the total up to 100 + paid, not add to the 110: for a band of 5 that is 150 and not 160,
// and the level stays at 13.
TEST_F(PopupWinTest, AfterAPauseSaveThePopupStaysPlayableAndTheClaimOnlyTopsUp) {
    test_support::TempFolder folder("glasspin_win_resume");
    const std::filesystem::path file = folder.path / "glasspin.db";
    OpenDatabase(file);
    AdsOff();
    auto popup = OpenWin(12);
    Seconds(0.4);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(RecordInFile(file).levelIndex, 13);
    EXPECT_EQ(RecordInFile(file).coinAmount, 110);

    // Read after the resume and right before the press, so it is the band the claim is made in.
    const int paid = PopupWin::AmountFor(BandNow(popup), 10);
    ASSERT_GT(paid, 10);
    popup->OnClickClaimMulti();
    ASSERT_TRUE(RunUntilStage(popup, Stage::Done));
    EXPECT_EQ(Record().coinAmount, 100 + paid);
    EXPECT_EQ(Record().levelIndex, 13);
    // A second pause on the way out changes nothing more.
    engine->SendApplicationPause(true);
    Kill();
    EXPECT_EQ(RecordInFile(file).coinAmount, 100 + paid);
    EXPECT_EQ(RecordInFile(file).levelIndex, 13);
}

}  // namespace
