/*
 * Tests three debugging tools: a frame rate label, a component that throws on a schedule, and a
 * component that makes a UI piece jump. The label's arithmetic is checked by calling Tick
 * directly, without an engine. The other tests use a fixture with a headless engine whose driver
 * steps frames of 1/120 s, so the frame counts in them are exact times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "game/debug/crash_report_test.hpp"
#include "game/debug/fps_display.hpp"
#include "game/debug/jump_test.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin {
namespace {

// Each test gets its own engine and driver. The driver is built from a reference to world, so
// world has to be declared first, which also means it is destroyed last.
class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Ui::SetScreenSize({1080, 1920});
        world.RegisterScene("Tools", [] {});
        world.LoadScene("Tools");
        // This frame is over before a test body starts, so frames counted in a test don't include
        // it.
        driver.RunFrames(1);
    }
    // Makes a 50 by 50 rect anchored to the centre; a null parent leaves the new object without
    // one.
    engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, engine::Vector2 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->SetParent(parent);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->Place(engine::Anchor::Center, at, {50, 50});
        return rect;
    }
    engine::Engine world;
    engine::HeadlessDriver driver{world};
};

TEST(FPSDisplayTest, TheLabelShowsEachIntervalsRate) {
    // frameTime is the scaled time the game sees, and dividing it by timeScale gives real time:
    // 0.5 / 120 at scale 0.5 is 1/120 s. The label changes once per half second, so 29 frames of
    // 1/60 s show nothing yet and 31 are just enough. At scale 0 no time is counted.
    const struct {
        const char* name;
        float frameTime, timeScale;
        bool showMedian;
        int frames;
        std::string shown;
    } cases[] = {
        {"steady 60 at time scale 1", 1.0f / 60, 1, false, 31, "60.00 FPS (16.7 ms)"},
        {"not yet a whole interval", 1.0f / 60, 1, false, 29, ""},
        {"120 in slow motion counts real frames", 0.5f / 120, 0.5f, false, 121, "120.00 FPS (8.3 ms)"},
        {"a paused game keeps the last value", 0, 0, false, 200, ""},
        {"the median starts low and climbs", 1.0f / 60, 1, true, 31, "0.30 FPS (3333.3 ms)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FPSDisplay fps;
        fps.showMedian = c.showMedian;
        for (int i = 0; i < c.frames; ++i) fps.Tick(c.frameTime, c.timeScale);
        EXPECT_EQ(fps.Shown(), c.shown);
    }
}

TEST(FPSDisplayTest, TheAverageAndMedianFollowTheRateAndReset) {
    FPSDisplay fps;
    fps.showMedian = true;
    // 12000 frames of 1/60 s make 200 s, or 400 half-second intervals, which gives the slowly
    // climbing median time to reach 60.
    for (int i = 0; i < 60 * 200; ++i) fps.Tick(1.0f / 60, 1);
    EXPECT_NEAR(fps.CurrentFPS(), 60.0f, 0.01f);
    EXPECT_NEAR(fps.FPSAverage(), 60.0f, 0.1f);
    EXPECT_NEAR(fps.FPSMedian(), 60.0f, 0.1f);
    EXPECT_EQ(fps.Shown(), "60.00 FPS (16.7 ms)");
    fps.ResetMedianAndAverage();
    EXPECT_EQ(fps.FPSMedian(), 0.0f);
    EXPECT_EQ(fps.FPSAverage(), 0.0f);
    // A rate of 0 has no frame time, so the part in milliseconds is left out.
    EXPECT_EQ(FPSDisplay::Format(0), "0.00 FPS");
}

TEST_F(DebugToolsTest, TheFrameRateLabelWritesIntoItsOwnText) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* label = Rect(canvas, "Fps", {0, 0})->gameObject();
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<FPSDisplay>();
    // 72 frames, enough for one half-second update. The component finds the Text on its own
    // object; nothing here connects the two.
    driver.RunSeconds(0.6);
    // The harness steps at 1/120 s.
    EXPECT_EQ(text->text, "120.00 FPS (8.3 ms)");
}

TEST_F(DebugToolsTest, TheCrashTestRaisesOnItsFirstFrameAndEvery61stAndTheGameGoesOn) {
    testing::CapturedLog log;
    engine::GameObject* go = engine::GameObject::Create("CrashTest");
    auto* crash = go->AddComponent<CrashReportTest>();
    // If this value survived Start, the first throw would not come on the first frame.
    crash->updatesBeforeException = 5;  // Start sets it to 0 whatever it was
    const std::string line = "glasspin::CrashReportTest.Update threw: test exception please ignore";
    driver.RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 1);
    // The throws fall on frames 1, 62 and 123. These 60 frames end on frame 61, one short of the
    // second throw.
    driver.RunFrames(60);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 1);
    driver.RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 2);
    driver.RunFrames(61);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 3);
    EXPECT_FALSE(go->IsDestroyed());
    // Only the component is destroyed. The 200 frames that follow would otherwise bring at least
    // three more throws.
    engine::Object::Destroy(crash);
    driver.RunFrames(200);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 3);
}

TEST_F(DebugToolsTest, AJumpHopsToTheDestinationsHeightAndComesBack) {
    // The time is the height difference without its sign divided by the speed, 300 / 600 = 0.5. A
    // speed of 0 gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(glasspin::Test::Duration(300, 0, 600), 0.5f);
    EXPECT_FLOAT_EQ(glasspin::Test::Duration(0, 300, 600), 0.5f) << "a destination above never gives a negative time";
    EXPECT_FLOAT_EQ(glasspin::Test::Duration(0, 300, 0), 0.0f);

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform* piece = Rect(canvas, "Piece", {100, 300});
    engine::RectTransform* target = Rect(canvas, "Target", {-200, 0});
    auto* test = piece->gameObject()->AddComponent<glasspin::Test>();
    EXPECT_FALSE(test->Jump()) << "no destination";
    test->destination = engine::HandleOf(target);
    // No frame has run since the rects were placed, so the layout is brought up to date by hand
    // before the jump uses it.
    engine::Ui::UpdateLayout();
    ASSERT_TRUE(test->Jump());
    EXPECT_FALSE(test->Jump()) << "a second jump while in the air";
    float highest = 300, lowest = 300;
    // 59 frames end at about 0.49 s, close to landing. The two frames after the loop reach about
    // 0.51 s, when the jump must be over.
    for (int i = 0; i < 59; ++i) {
        driver.RunFrames(1);
        highest = std::max(highest, piece->AnchoredPosition().y);
        lowest = std::min(lowest, piece->AnchoredPosition().y);
        // The target lies at x = -200, but only its height matters: the piece never moves
        // sideways.
        EXPECT_FLOAT_EQ(piece->AnchoredPosition().x, 100);
    }
    EXPECT_GT(highest, 300 + 100) << "it rises on its way";
    EXPECT_LT(lowest, 50) << "and comes down towards the destination's height";
    driver.RunFrames(2);
    EXPECT_FALSE(test->IsJumping());
    EXPECT_FLOAT_EQ(piece->AnchoredPosition().y, 300) << "back where it was";
    EXPECT_TRUE(test->Jump()) << "ready again";
}

}  // namespace
}  // namespace glasspin
