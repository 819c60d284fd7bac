/*
 * Checks the parts of the home screen one by one: drags, pages, the bottom bar, Play, the level
 * path, the start sequence, the popups and the daily-challenge button. Most tests store a record,
 * enter the home and let the start sequence finish before they touch anything, because taps can be
 * blocked while it runs. Fake services placed in the global hooks write into one shared log, which
 * makes the order of the sequence visible. Layout, name cleaning and drag locking are tested
 * without the home scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/net/reachability.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/notice_toast.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/home_hooks.hpp"
#include "game/home/home_popups.hpp"
#include "game/home/home_scene.hpp"
#include "game/home/level_progress.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"
#include "tests/game/home/home_test_support.hpp"

namespace glasspin::testing {
namespace {

// The path tables count in steps of this height, so they hold whatever the height is.
constexpr float kH = LevelProgress::kStepHeight;

// Hooks and the reachability override are global and outlive the world of a test, so the fixture
// resets them on both sides of each run.
class HomeScreenTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        HomeHooks::Reset();
        // Forces the device online, so the result doesn't depend on the network of the machine
        // running the tests.
        engine::Reachability::SetOverride(true);
    }
    void TearDown() override {
        // The hooks go first, while the world that their users live in still stands.
        HomeHooks::Reset();
        engine::Reachability::SetOverride(std::nullopt);
        HomeTest::TearDown();
    }

    // Enters with no music started and with a game scene registered for Play.
    void EnterHome(const GameData& record) { HomeTest::EnterHome(record, std::nullopt, true); }

    GameData Record(int levelIndex, int lives = 5) {
        GameData record;
        record.levelIndex = levelIndex;
        record.lifeAmount = lives;
        // The next life is an hour off, so the life count stays as given during a test.
        record.LifeRegenTime(engine::WallClock::Current().LocalNow() + engine::TimeSpan::FromHours(1));
        return record;
    }

    // Runs the start sequence to its end, claiming a level chest when one is shown.
    bool SequenceDone() {
        // Needs an entered home. The cinematic is optional and may be null, but the bootstrapper
        // is used without a check.
        auto* entry = world->FindObjectOfType<HomeBootstrapper>();
        auto* gift = world->FindObjectOfType<GiftBoxRewardCinematic>();
        return driver->RunUntil(
            [entry, gift] {
                // The condition acts as well as tests: it presses the claim button whenever that
                // accepts a press, since nobody else would answer a chest here.
                if (gift && gift->claimButton && gift->claimButton->interactable) gift->OnClick();
                return entry->IsDone();
            },
            120 * 15);
    }

    // The live record of the running service, not the copy the test stored before the entry.
    GameData& Data() { return DataManager::Ins()->gameData; }
    void Click(const char* name) { world->Find(name)->GetComponent<engine::Button>()->Click(); }
};

// ---- drag relay ----

TEST(DragRelayTest, DirectionLocksAtTheFirstMeasurableStep) {
    struct Case {
        const char* name;
        std::vector<engine::Vector2> points;  // after the press at (0, 0)
        int touches;
        DragHandler::Direction direction;
        std::vector<engine::Vector2> sent;
    };
    using D = DragHandler::Direction;
    // Points are absolute finger positions, while the relay sends the change since the previous
    // one, cut to the locked axis. In the first row (30, 10) locks horizontal and sends (30, 0);
    // the move on to (40, 30) is (10, 20), mostly upwards, yet only (10, 0) is sent. In the fourth
    // row the step of 0.005 neither locks nor sends, so the next one decides.
    const Case cases[] = {
        {"sideways", {{30, 10}, {40, 30}}, 1, D::Horizontal, {{30, 0}, {10, 0}}},
        {"upwards", {{10, 30}, {30, 40}}, 1, D::Vertical, {{0, 30}, {0, 10}}},
        {"exact diagonal locks vertical", {{20, 20}}, 1, D::Vertical, {{0, 20}}},
        {"a tiny first step is dropped", {{0.005f, 0}, {0.005f, 6}}, 1, D::Vertical, {{0, 6}}},
        {"two fingers do nothing", {{30, 0}}, 2, D::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine world;
        auto* relay = engine::GameObject::Create("Relay")->AddComponent<DragHandler>();
        std::vector<engine::Vector2> sent;
        relay->onDrag.Add([&sent](engine::Vector2 d) { sent.push_back(d); });
        relay->Begin({0, 0}, c.touches);
        for (engine::Vector2 p : c.points) relay->Step(p);
        EXPECT_EQ(relay->direction, c.direction);
        ASSERT_EQ(sent.size(), c.sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i].x, c.sent[i].x, 1e-4f);
            EXPECT_NEAR(sent[i].y, c.sent[i].y, 1e-4f);
        }
        // Ending the drag drops the lock, so the next press can choose its own direction.
        relay->End();
        EXPECT_EQ(relay->direction, D::None);
    }
}

// ---- pages ----

TEST_F(HomeScreenTest, SwipesAndTabsMoveBetweenThePagesWithinTheirEnds) {
    EnterHome(Record(20));
    ASSERT_TRUE(SequenceDone());
    PanelSwipe* swipe = FormHome::Ins()->PanelSwipe();
    ASSERT_NE(swipe, nullptr);
    // The home opens on the middle one of the pages 0 to 2.
    EXPECT_EQ(swipe->currentIndex, 1);
    EXPECT_TRUE(swipe->panelButtons[1]->IsSelected());
    const float w = swipe->PageWidth();
    struct Case {
        const char* name;
        int from;
        float dragX;  // the finger's movement; negative to the left
        int to;
    };
    // Drags are shares of the page width, so the table holds for any canvas. A pull of 0.3 of a
    // page turns it and one of 0.15 does not; at the ends even half a page changes nothing.
    const Case cases[] = {
        {"a long drag left goes to the next page", 1, -0.3f * w, 2},
        {"a long drag right goes back", 2, 0.3f * w, 1},
        {"a short drag settles back", 1, -0.15f * w, 1},
        {"no pull past the first page", 0, 0.5f * w, 0},
        {"no pull past the last page", 2, -0.5f * w, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the strip to the starting page of the case; the wait lets it settle, because the
        // rest position is measured next.
        swipe->ChangePanel(c.from);
        driver->RunSeconds(0.7);
        ASSERT_EQ(swipe->currentIndex, c.from);
        const float rest = swipe->myTransform->AnchoredPosition().x;
        swipe->OnBeginDrag();
        swipe->OnDrag({c.dragX, 0});
        // An outward pull at either end must leave the strip where it is already during the drag,
        // not only after the release.
        if ((c.from == 0 && c.dragX > 0) || (c.from == 2 && c.dragX < 0)) {
            EXPECT_NEAR(swipe->myTransform->AnchoredPosition().x, rest, 1e-3f);
        } else {
            // The strip moves by the finger's distance divided by 1.5: a drag of 0.3 of a page
            // shifts it by 0.2 of a page.
            EXPECT_NEAR(swipe->myTransform->AnchoredPosition().x, rest + c.dragX / 1.5f, 1e-3f);
        }
        swipe->OnEndDrag();
        driver->RunSeconds(0.7);
        EXPECT_EQ(swipe->currentIndex, c.to);
        // Page k rests at minus k page widths, so page 2 sits at -2w.
        EXPECT_NEAR(swipe->myTransform->AnchoredPosition().x, -w * static_cast<float>(c.to), 1e-2f);
        EXPECT_TRUE(swipe->panelButtons[static_cast<std::size_t>(c.to)]->IsSelected());
        // Settled: only the shown page is active.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(swipe->panels[static_cast<std::size_t>(k + 1)]->ActiveSelf(), k == c.to) << k;
    }
    // To the current page or past the last: nothing moves, no tab animation.
    swipe->ChangePanel(swipe->currentIndex);
    EXPECT_FALSE(swipe->IsSettling());
    swipe->ChangePanel(3);
    EXPECT_FALSE(swipe->IsSettling());
    EXPECT_EQ(swipe->currentIndex, 2);
}

TEST(BottomBarTest, SplitsIntoThirdsOnlyWiderThanTheReference) {
    engine::Engine world;
    engine::GameObject* canvas = engine::UiFactory::CreateCanvas("C")->gameObject();
    std::vector<engine::RectTransform*> tabs;
    // Three tabs of 360 fill exactly 1080, centred at -360, 0 and 360.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* t = engine::UiFactory::CreateRect(canvas, "T", {360, 180});
        t->Place(engine::Anchor::Bottom, {-360.0f + 360.0f * static_cast<float>(i), 0}, {360, 180});
        tabs.push_back(t);
    }
    // At the reference width itself the tabs keep their placed size and position.
    LayoutBottomBar(1080, tabs);
    EXPECT_FLOAT_EQ(tabs[0]->Size().x, 360);
    EXPECT_FLOAT_EQ(tabs[0]->AnchoredPosition().x, -360);
    // One unit wider is enough for the split: each tab becomes 1081 / 3, about 360.33, and the
    // outer two move out by the same amount to stay edge to edge.
    LayoutBottomBar(1081, tabs);
    EXPECT_NEAR(tabs[1]->Size().x, 1081.0f / 3, 1e-3f);
    EXPECT_NEAR(tabs[0]->AnchoredPosition().x, -1081.0f / 3, 1e-3f);
    EXPECT_NEAR(tabs[2]->AnchoredPosition().x, 1081.0f / 3, 1e-3f);
    EXPECT_FLOAT_EQ(tabs[1]->AnchoredPosition().x, 0);
}

// ---- Play ----

TEST_F(HomeScreenTest, PlayTable) {
    struct Case {
        int lives;
        bool unlimited;
        bool online;
        const char* outcome;  // "game", "no internet", "out of lives"
    };
    // Lives are judged before the connection: with no life and no network the player hears about
    // the lives. Unlimited time stands in for a life but not for the connection, so that row still
    // ends in the no-internet popup.
    const Case cases[] = {{1, false, true, "game"},          {0, true, true, "game"},
                          {1, false, false, "no internet"},  {0, true, false, "no internet"},
                          {0, false, true, "out of lives"},  {0, false, false, "out of lives"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.unlimited ? " unlimited" : "") + (c.online ? " online" : " offline"));
        TearDown();
        SetUp();
        GameData record = Record(20, c.lives);
        if (c.unlimited) record.LifeUnlimitedTime(engine::WallClock::Current().LocalNow() + engine::TimeSpan::FromHours(2));
        EnterHome(record);
        ASSERT_TRUE(SequenceDone());
        // Set only after the sequence, which therefore always runs online; the set-up of the next
        // case restores the online state.
        engine::Reachability::SetOverride(c.online);
        Click("ButtonPlay");
        driver->RunFrames(2);
        const std::string outcome = c.outcome;
        // The three checks compare against the same word, so each row also proves that the other
        // two outcomes did not happen.
        EXPECT_EQ(SceneLoader::Ins()->IsLoading(), outcome == "game");
        EXPECT_EQ(UIManager::Ins()->IsPopupOpen(PopupId::NoInternet), outcome == "no internet");
        NoticeToast* notice = world->FindObjectOfType<NoticeToast>();
        // The text is compared too, so a toast with another message doesn't count as a refusal for
        // lives.
        EXPECT_EQ(notice != nullptr && notice->Message() == HomeScene::NoLivesText, outcome == "out of lives");
    }
}

TEST_F(HomeScreenTest, PlayShowsTheLevelsLook) {
    struct Case {
        int levelIndex;
        ButtonPlay::Mode mode;
    };
    // Indexes are zero-based, so these are levels 21 and 30, the second of them a hard one.
    for (Case c : {Case{20, ButtonPlay::Mode::Normal}, Case{29, ButtonPlay::Mode::Hard}}) {
        SCOPED_TRACE(c.levelIndex);
        TearDown();
        SetUp();
        EnterHome(Record(c.levelIndex));
        // Read straight after the entry, without the start sequence: the look must be there from
        // the beginning.
        auto* play = world->Find("ButtonPlay")->GetComponent<ButtonPlay>();
        EXPECT_EQ(play->CurrentMode(), c.mode);
        EXPECT_EQ(play->hardIconObject->ActiveSelf(), c.mode == ButtonPlay::Mode::Hard);
        EXPECT_EQ(world->Find("LevelText")->GetComponent<engine::Text>()->text, HomeScene::LevelText(c.levelIndex));
    }
}

// ---- level path ----

TEST_F(HomeScreenTest, PathWindowTable) {
    // One row gives the saved level, whether a step is pending, and the window of milestones and
    // the scroll position expected before anything moves.
    struct Case {
        int saved;
        bool step;
        int current;
        int first, last;
        int currentOrder;
        float height;  // in steps
        float y;       // in steps
    };
    // The window runs from 20 levels behind the current one, but not below 0, to 64 ahead: 30
    // gives 10 to 94. The scroll offset is one less than the order, downwards, and the content
    // grows by the same amount: order 16 gives -15 and 60 + 15 = 75. With a pending step the path
    // starts one level back, so a saved 40 is laid out around 39.
    const Case cases[] = {
        {0, false, 0, 0, 64, 1, 60, 0},
        {30, false, 30, 10, 94, 16, 75, -15},
        {40, true, 39, 19, 103, 16, 75, -15},
        // A pending step at level 0 has nothing to step from.
        {0, true, 0, 0, 64, 1, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + (c.step ? " with a step" : ""));
        TearDown();
        SetUp();
        GameData record = Record(c.saved);
        record.isNewLevelAnimation = c.step;
        EnterHome(record);
        auto* path = world->FindObjectOfType<LevelProgress>();
        ASSERT_NE(path, nullptr);
        // Enough for the layout but short of the step, so the checks below see the starting
        // position.
        driver->RunFrames(3);
        EXPECT_EQ(path->CurrentIndex(), c.current);
        ASSERT_FALSE(path->milestones.empty());
        EXPECT_EQ(path->milestones.front()->index, c.first);
        EXPECT_EQ(path->milestones.back()->index, c.last);
        LevelMilestoneBase* cur = path->MilestoneOf(c.current);
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(cur->order, c.currentOrder);
        EXPECT_FLOAT_EQ(cur->milestoneTransform->transform().LocalScale().x, cur->highlightScale);
        EXPECT_NEAR(path->content->Size().y, c.height * kH, 1e-2f);
        EXPECT_NEAR(path->content->AnchoredPosition().y, c.y * kH, 1e-2f);
        const GameConfig& config = GameManager::Ins()->Config();
        // Chests hang only on the current milestone and later ones; a chest level already passed
        // shows none.
        for (const auto& m : path->milestones)
            EXPECT_EQ(static_cast<bool>(m->levelChest), m->index >= c.current && config.IsLevelChest(m->index)) << m->index;
        // The flag alone is not enough, as the last row has it set at level 0.
        const bool stepping = c.step && c.saved > 0;
        EXPECT_EQ(static_cast<bool>(path->passingMilestone), stepping);
        if (stepping) {
            EXPECT_EQ(path->passingMilestone->index, c.current);
            EXPECT_EQ(path->reachingMilestone->index, c.current + 1);
        }
        ASSERT_TRUE(SequenceDone());
        // Blocks are counted, so anything but zero here would mean that a step took one and did
        // not give it back.
        EXPECT_EQ(UIManager::Ins()->BlockCount(), 0);
        // The flag is cleared at level 0 too, where nothing moved; otherwise it would still be
        // pending at the next entry.
        EXPECT_FALSE(Data().isNewLevelAnimation);
        if (stepping) {
            LevelMilestoneBase* reached = path->MilestoneOf(c.current + 1);
            EXPECT_NEAR(reached->milestoneTransform->transform().LocalScale().x, reached->highlightScale, 1e-3f);
            EXPECT_NEAR(path->MilestoneOf(c.current)->milestoneTransform->transform().LocalScale().x, 1.0f, 1e-3f);
            // The content has scrolled one step further down: the row starting at -15 ends at -16.
            // The highlight has passed to the reached milestone, and the one left behind is back
            // at scale 1 with its fill complete.
            EXPECT_NEAR(path->content->AnchoredPosition().y, (c.y - 1) * kH, 1e-2f);
            EXPECT_FLOAT_EQ(path->MilestoneOf(c.current)->fillImage->fillAmount, 1.0f);
        }
    }
}

TEST_F(HomeScreenTest, TapsAreBlockedDuringThePathStep) {
    GameData record = Record(21);
    record.isNewLevelAnimation = true;
    EnterHome(record);
    auto* path = world->FindObjectOfType<LevelProgress>();
    // The block begins some frames after the entry, so the test waits for it before timing
    // anything.
    ASSERT_TRUE(driver->RunUntil([&] { return UIManager::Ins()->IsBlocking(); }, 60));
    // Still blocked and unfinished after 2.5 seconds, so the block covers the whole step and not
    // just its start.
    driver->RunSeconds(2.5);
    EXPECT_TRUE(UIManager::Ins()->IsBlocking());
    EXPECT_FALSE(path->IsNextLevelAnimationComplete());
    ASSERT_TRUE(SequenceDone());
    EXPECT_EQ(UIManager::Ins()->BlockCount(), 0);
}

// ---- start sequence ----

// Every hook writes what was asked of it into one log.
struct Log {
    // All the fakes of a case hold the same instance, so the order between services is kept, not
    // just the order within one.
    std::vector<std::string> calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

// Stands for a collection that takes a while. Whether there is anything to collect is answered
// without a log entry, so a skipped collection leaves no trace beyond the init.
struct FakeScrewCollection : ScrewCollectionHook {
    std::shared_ptr<Log> log;
    bool collect = false;
    int collectFrames = 0;
    void Init() override { log->Add("sc.init"); }
    bool CanCollect() override { return collect; }
    void StartCollect() override {
        log->Add("sc.collect");
        collectFrames = 30;
    }
    // Counts the questions asked, not time: after a start at 30 the thirtieth question is the
    // first answered with yes.
    bool IsCollectComplete() override { return --collectFrames <= 0; }
};

// Answers from a script and logs how many blocks are held at each call, so the expected lists
// check the tap state together with the order.
struct FakeWinStreak : WinStreakHook {
    std::shared_ptr<Log> log;
    std::vector<bool> canClaim;  // answers in turn, the last one repeated
    std::size_t asked = 0;
    int popupFrames = 0;
    bool CanClaimReward() override {
        // The index stops at the last answer: {true, false} gives yes, no, no and so on. The list
        // must not be empty, because its size minus one would wrap around.
        const bool answer = canClaim[std::min(asked, canClaim.size() - 1)];
        ++asked;
        log->Add(std::string("wsl.can_claim ") + (answer ? "yes" : "no") + " blocked " +
                 std::to_string(UIManager::Ins()->BlockCount()));
        return answer;
    }
    void NextStreakAnimation() override { log->Add("wsl.count"); }
    void OpenRewardPopup(GiftBoxRewardCinematic* show) override {
        // Also records whether the cinematic was handed over, since the popup call accepts a
        // pointer that can be null.
        log->Add(std::string("wsl.popup") + (show ? " with show" : "") + " blocked " +
                 std::to_string(UIManager::Ins()->BlockCount()));
        popupFrames = 20;
    }
    // With 20 set at opening, the first 19 questions find the popup open and the twentieth finds
    // it closed.
    bool IsRewardPopupOpen() override { return --popupFrames > 0; }
};

// Logs the block count first and then passes the call on to the base hook, so the sequence
// continues as it does without the fake.
struct FakeClimb : ClimbHook {
    std::shared_ptr<Log> log;
    void CheckEvent() override {
        log->Add("climb.check blocked " + std::to_string(UIManager::Ins()->BlockCount()));
        ClimbHook::CheckEvent();
    }
};

struct FakePass : BattlePassHook {
    std::shared_ptr<Log> log;
    void CheckPoint() override { log->Add("pass.checkpoint"); }
};

TEST_F(HomeScreenTest, StartSequenceOrder) {
    struct Case {
        const char* name;
        bool step;
        std::vector<bool> streak;
        bool collect;
        bool intro;
        std::vector<std::string> calls;
    };
    // In the row of a won level the path step holds one block when the reward is first asked
    // about, the pass checkpoint follows, and by the second question the block is gone. The climb
    // check comes last, under a block of its own. Only the second answer opens the popup: in the
    // row where the ladder changes its mind, a yes followed by a no opens none.
    const Case cases[] = {
        {"nothing pending", false, {false}, false, false,
         {"sc.init", "wsl.can_claim no blocked 0", "wsl.count", "wsl.can_claim no blocked 0", "climb.check blocked 1"}},
        {"a won level", true, {false}, false, false,
         {"sc.init", "wsl.can_claim no blocked 1", "pass.checkpoint", "wsl.count", "wsl.can_claim no blocked 0",
          "climb.check blocked 1"}},
        {"a ladder reward waits", true, {true}, false, false,
         {"sc.init", "wsl.can_claim yes blocked 1", "pass.checkpoint", "wsl.count", "wsl.can_claim yes blocked 0",
          "wsl.popup with show blocked 0", "climb.check blocked 1"}},
        {"the ladder changes its mind", false, {true, false}, false, false,
         {"sc.init", "wsl.can_claim yes blocked 0", "wsl.count", "wsl.can_claim no blocked 0", "climb.check blocked 1"}},
        {"screws to collect after the introduction", false, {false}, true, true,
         {"sc.init", "wsl.can_claim no blocked 0", "wsl.count", "wsl.can_claim no blocked 0", "sc.collect",
          "climb.check blocked 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A new log for each case, so no calls carry over from the row before.
        auto log = std::make_shared<Log>();
        auto sc = std::make_shared<FakeScrewCollection>();
        sc->log = log;
        sc->collect = c.collect;
        auto wsl = std::make_shared<FakeWinStreak>();
        wsl->log = log;
        wsl->canClaim = c.streak;
        auto climb = std::make_shared<FakeClimb>();
        climb->log = log;
        auto pass = std::make_shared<FakePass>();
        pass->log = log;
        // The hooks have to go in between the set-up, which resets them, and the entry, which
        // already starts calling them.
        HomeHooks::Get().screwCollection = sc;
        HomeHooks::Get().winStreak = wsl;
        HomeHooks::Get().climb = climb;
        HomeHooks::Get().battlePass = pass;
        GameData record = Record(21);
        record.isNewLevelAnimation = c.step;
        record.isShowIntroduceSC = c.intro;
        EnterHome(record);
        ASSERT_TRUE(SequenceDone());
        // The whole list is compared, so an extra, missing or swapped call fails as well.
        EXPECT_EQ(log->calls, c.calls);
        EXPECT_EQ(UIManager::Ins()->BlockCount(), 0);
        EXPECT_FALSE(Data().isShowIntroduceSC);
    }
}

TEST_F(HomeScreenTest, TheClimbCheckComesOneSecondAfterThePreviousStepWithTapsBlocked) {
    EnterHome(Record(21));
    auto* entry = world->FindObjectOfType<HomeBootstrapper>();
    // Nothing is pending in this record, so the sequence is in the pause before the climb check
    // almost at once.
    driver->RunFrames(5);
    EXPECT_TRUE(UIManager::Ins()->IsBlocking());
    // The two waits bracket the one-second pause: not done after 0.8 seconds, done after 1.2.
    driver->RunSeconds(0.8);
    EXPECT_FALSE(entry->IsDone());
    driver->RunSeconds(0.4);
    EXPECT_TRUE(entry->IsDone());
    EXPECT_FALSE(UIManager::Ins()->IsBlocking());
}

// ---- settings and profile ----

TEST_F(HomeScreenTest, SettingsSwitchesWriteTheFlagBeforeTheServicesReadIt) {
    EnterHome(Record(21));
    ASSERT_TRUE(SequenceDone());
    Click("ButtonSettings");
    // Gives the popup time to open before its switches are used.
    driver->RunSeconds(0.5);
    ASSERT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::Settings));
    auto* sound = world->Find("ToggleSound")->GetComponent<ToggleSwitch>();
    EXPECT_TRUE(sound->isOn);
    Click("ToggleSound");
    EXPECT_FALSE(Data().isAudioEnabled);
    // Checked in the same frame as the tap. The source is muted from the flag, so if the flag were
    // written after the service read it, the music would still be audible here.
    EXPECT_TRUE(AudioManager::Ins()->musicSource.IsMuted());
    EXPECT_FALSE(sound->on->ActiveSelf());
    EXPECT_TRUE(sound->off->ActiveSelf());
    // The second tap must bring both the flag and the source back.
    Click("ToggleSound");
    EXPECT_TRUE(Data().isAudioEnabled);
    EXPECT_FALSE(AudioManager::Ins()->musicSource.IsMuted());
    Click("ToggleVibration");
    EXPECT_FALSE(Data().isVibrationEnabled);
    // No privacy options asked for: no consent button.
    auto* popup = dynamic_cast<PopupSettings*>(UIManager::Ins()->GetPopup(PopupId::Settings));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->consentObject->ActiveSelf());
}

TEST_F(HomeScreenTest, ProfileNamesAndAvatars) {
    GameData record = Record(21);
    record.avatarIndex = 99;  // out of range: read as the first picture
    EnterHome(record);
    ASSERT_TRUE(SequenceDone());
    auto* button = FormHome::Ins()->buttonProfile.Get();
    EXPECT_EQ(button->avtImage->sprite, AvatarSprite_SO::Default().listAvatarSprite[0].sprite);
    Click("ButtonProfile");
    driver->RunSeconds(0.5);
    auto* popup = dynamic_cast<PopupProfile*>(UIManager::Ins()->GetPopup(PopupId::Profile));
    ASSERT_NE(popup, nullptr);
    // Opening the profile has also replaced the bad index in the record, so 99 is now stored as 0.
    EXPECT_EQ(Data().avatarIndex, 0);
    const std::string shown = popup->userName_txt->GetText();
    // A prefix test; it has to hold before the rest is parsed, because the number starts right
    // after these four letters.
    ASSERT_EQ(shown.rfind("User", 0), 0u);
    const int number = std::stoi(shown.substr(4));
    // The made-up name carries a number from 10 to 999, so only its range can be checked.
    EXPECT_GE(number, 10);
    EXPECT_LE(number, 999);
    EXPECT_EQ(popup->listAvatarButton.size(), AvatarSprite_SO::Default().listAvatarSprite.size());
    // Picking a picture writes the record at once, while the button on the home keeps the old
    // picture until the popup closes.
    popup->ClickAvatarButton(3);
    EXPECT_EQ(Data().avatarIndex, 3);
    EXPECT_EQ(button->avtImage->sprite, AvatarSprite_SO::Default().listAvatarSprite[0].sprite);
    popup->CloseButton();
    EXPECT_EQ(button->avtImage->sprite, AvatarSprite_SO::Default().listAvatarSprite[3].sprite);
    // Closing also saves the made-up name, although nobody typed it.
    EXPECT_EQ(Data().userName, shown);
    driver->RunSeconds(0.5);

    // A later opening shows the saved name; a name typed as exactly User is replaced again.
    Click("ButtonProfile");
    driver->RunSeconds(0.5);
    // The pointer from the first opening is used again: the same popup object serves the later
    // openings.
    EXPECT_EQ(popup->userName_txt->GetText(), shown);
    popup->userName_txt->SetText("Zoë the Bold, Queen of Screws");
    popup->CloseButton();
    // The limit is 16 characters, not bytes: the cut name has 16 letters, spaces and signs but
    // takes 17 bytes, as ë needs two.
    EXPECT_EQ(Data().userName, "Zoë the Bold, Qu");
    driver->RunSeconds(0.5);
    // Written directly into the live record, to have the bare placeholder as the saved name at the
    // next opening.
    Data().userName = "User";
    Click("ButtonProfile");
    driver->RunSeconds(0.5);
    EXPECT_NE(popup->userName_txt->GetText(), "User");
}

TEST(ProfileNameTest, CleanNameTable) {
    // Outer spaces, control characters and bytes that are not valid UTF-8 are dropped, and a name
    // of spaces becomes empty. Longer names are cut to 16 characters: the alphabet ends at p,
    // while the last row has exactly 16 and stays whole. The literal with the control characters
    // is split because the B would otherwise be read as part of the hex escape.
    const std::pair<const char*, const char*> cases[] = {
        {"  Bob  ", "Bob"},
        {"A\x01" "B\x7F", "AB"},
        {"\xFF\xFEZed", "Zed"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"     ", ""},
        {"Zoë", "Zoë"},
        {"名前テスト", "名前テスト"},
        {"fifteen chars, x", "fifteen chars, x"},
    };
    for (auto [typed, saved] : cases) EXPECT_EQ(PopupProfile::CleanName(typed), saved) << typed;
}

// ---- daily-challenge entry ----

struct AvailableEntry : HomeEntryHook {
    // Counts the openings, so a tap can be shown to open the challenge exactly once.
    int opened = 0;
    bool IsAvailable() override { return true; }
    void Open() override { ++opened; }
};

TEST_F(HomeScreenTest, DailyChallengeEntryUnlockHandAndDot) {
    struct Case {
        int levelIndex;
        bool shown;
        bool hand;
    };
    // Unlocked by level 8 (index 7).
    for (Case c : {Case{6, false, false}, Case{7, true, true}, Case{8, true, false}}) {
        SCOPED_TRACE(c.levelIndex);
        TearDown();
        SetUp();
        // Installed before the entry, so the button finds an available challenge when the scene is
        // built.
        auto entry = std::make_shared<AvailableEntry>();
        HomeHooks::Get().dailyChallenge = entry;
        EnterHome(Record(c.levelIndex));
        engine::GameObject* button = world->Find("ButtonDailyChallenge");
        // Below the unlock level the button is absent, not just hidden, so the lookup gives null
        // and the case ends there.
        EXPECT_EQ(button != nullptr, c.shown);
        if (!button) continue;
        auto* dc = button->GetComponent<ButtonDailyChallenge>();
        // The hand belongs to the unlocking level alone: index 7 shows it, index 8 no longer does.
        EXPECT_EQ(dc->tutorialHand->ActiveSelf(), c.hand);
        EXPECT_TRUE(dc->notification->ActiveSelf()) << "the free play is there";
        // The tap opens the entry and ends the tutorial with it: the hand goes and the first-time
        // flag is cleared.
        dc->OnClick();
        EXPECT_EQ(entry->opened, 1);
        EXPECT_FALSE(dc->tutorialHand->ActiveSelf());
        EXPECT_FALSE(Data().isFirstTimeOpenDC);
    }
    struct DotCase {
        int completed;
        int collected;
        bool free;
        bool dot;
    };
    // The config comes from the game manager of the last case above, so this part has to follow
    // the loop.
    const GameConfig& config = GameManager::Ins()->Config();
    // The second number is the index of the last collected reward, -1 for none. Three days done
    // with nothing collected shows the dot; collecting reward 0 removes it, and seven days bring
    // it back for a further reward. A free play shows it on its own.
    for (DotCase c : {DotCase{0, -1, false, false}, DotCase{3, -1, false, true}, DotCase{3, 0, false, false},
                      DotCase{7, 0, false, true}, DotCase{0, -1, true, true}}) {
        GameData d;
        d.dcCompletedDays.assign(static_cast<std::size_t>(c.completed), 1);
        d.dcRewardCollectedIndex = c.collected;
        d.isDCFreeAvailable = c.free;
        EXPECT_EQ(ButtonDailyChallenge::HasNotification(d, config), c.dot) << c.completed << " " << c.collected;
    }
}

TEST_F(HomeScreenTest, ASavedPageIndexOutOfRangeIsClamped) {
    // A scene without content, so the swipe component can be built by hand with only the parts it
    // needs here.
    world->RegisterScene("Bare", [] {});
    world->LoadScene("Bare");
    engine::GameObject* canvas = engine::UiFactory::CreateCanvas("C")->gameObject();
    engine::RectTransform* strip = engine::UiFactory::CreateRect(canvas, "Strip", {1080, 1920});
    auto* swipe = canvas->AddComponent<PanelSwipe>();
    swipe->myTransform = engine::HandleOf(strip);
    // Five panels make three pages: the first and the last are not pages, so page k is panel k +
    // 1.
    for (int k = 0; k < 5; ++k)
        swipe->panels.push_back(engine::HandleOf(engine::UiFactory::CreateRect(strip->gameObject(), "P")->gameObject()));
    // Set before the first frame, in which the component takes up its starting page.
    swipe->startIndex = 7;
    driver->RunFrames(1);
    // 7 is brought down to the last page, 2, whose panel is number 3.
    EXPECT_EQ(swipe->currentIndex, 2);
    EXPECT_TRUE(swipe->panels[3]->ActiveSelf());
    EXPECT_FALSE(swipe->panels[2]->ActiveSelf());
}

}  // namespace
}  // namespace glasspin::testing
