/*
 * Feeds SDL events and scripted gestures to Input, runs frames of an engine without a window, and
 * reads back what game code would see in each of them. Events wait in a queue until the next frame
 * takes them in, so a test feeds first, then runs a frame, then checks. Scripted calls take the
 * number of frames to wait, with 0 meaning the next frame to run. Input's state is static and
 * shared by all tests, so the fixture attaches its own engine and resets the state each time.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::gAllocations;
using test_support::gCounting;

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    void SetUp() override {
        // Attached before the reset, so the clean state belongs to this test's engine and nothing
        // held or scripted by an earlier test remains.
        Input::Attach(engine);
        Input::Reset();
    }
};

// The event is zeroed first, so fields not set here hold no chance values. Passing
// SDL_TOUCH_MOUSEID as which marks the click as one that SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Copies at most one byte less than the buffer, and the zeroed event supplies the ending null.
// Longer text is cut, so keep the strings given here short.
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct PointerFrame {
    bool down, held, up;
    int touches;
    // Compared only when a touch is expected; in a row with no touches the value is a filler.
    TouchPhase phase;
};

}  // namespace

TEST_F(InputFixture, PressHoldAndReleaseAcrossFrames) {
    ScriptedInput::Press({100, 200}, 0);
    // Three frames on, so the button is held for frames 0 to 2 and comes up in frame 3, where it
    // already reads as not held.
    ScriptedInput::Release({100, 200}, 3);
    const PointerFrame expected[] = {
        {true, true, false, 1, TouchPhase::Began},       {false, true, false, 1, TouchPhase::Stationary},
        {false, true, false, 1, TouchPhase::Stationary}, {false, false, true, 1, TouchPhase::Ended},
        {false, false, false, 0, TouchPhase::Began},
    };
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        driver.RunFrames(1);
        const PointerFrame& want = expected[f];
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
        EXPECT_EQ(Input::GetMouseButton(0), want.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
        // Must stop the test on a wrong count, because GetTouch(0) below needs a touch to exist.
        ASSERT_EQ(Input::TouchCount(), want.touches);
        if (want.touches) {
            EXPECT_EQ(Input::GetTouch(0).phase, want.phase);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        }
        EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));
    }
    EXPECT_EQ(ScriptedInput::Pending(), 0u);
}

TEST_F(InputFixture, AClickWithinOneFrameIsDownThenUpOnTheNext) {
    Input::FeedSdlEvent(MouseButton(true, 30, 40));
    // Both events arrive before one frame. The release is put off to the next frame, together with
    // its position, or game code that looks once per frame would miss the press.
    Input::FeedSdlEvent(MouseButton(false, 32, 44));
    driver.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    driver.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{32, 44}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    driver.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFixture, ScriptedDragFollowsThePathEvenlyByLength) {
    // An L of length 400: 300 right, then 100 down.
    const Vector2 path[] = {{100, 100}, {400, 100}, {400, 200}};
    const int release = ScriptedInput::Drag(path, 4);
    // The press takes frame 0, the way is covered in frames 1 to 4, and the release follows in
    // frame 5 without moving.
    EXPECT_EQ(release, 5);
    // 400 units in 4 frames is 100 a frame, measured along the path: three steps to the right
    // reach the corner and the fourth goes down. Spreading the frames evenly over the two segments
    // would give other points.
    const Vector2 expected[] = {{100, 100}, {200, 100}, {300, 100}, {400, 100}, {400, 200}, {400, 200}};
    Vector2 last = expected[0];
    for (int f = 0; f < 6; ++f) {
        driver.RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_NEAR(Input::MousePosition().x, expected[f].x, 1e-3f);
        EXPECT_NEAR(Input::MousePosition().y, expected[f].y, 1e-3f);
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch t = Input::GetTouch(0);
        const TouchPhase phase = f == 0 ? TouchPhase::Began : f == 5 ? TouchPhase::Ended : TouchPhase::Moved;
        EXPECT_EQ(t.phase, phase);
        // The delta is taken against the frame before, so it is zero both on the press and on the
        // release, while startPosition stays at the first point throughout.
        EXPECT_NEAR(t.deltaPosition.x, expected[f].x - last.x, 1e-3f);
        EXPECT_NEAR(t.deltaPosition.y, expected[f].y - last.y, 1e-3f);
        EXPECT_EQ(t.startPosition, path[0]);
        EXPECT_EQ(Input::GetMouseButton(0), f < 5);
        last = expected[f];
    }
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFixture, PointerPositionsAreInThePlayfieldOfALetterboxedWindow) {
    // The playfield starts 328 pixels into the window, so a click at x = 400 lies at 400 - 328 =
    // 72.
    Input::SetScreenOrigin({328, 0});
    Input::FeedSdlEvent(MouseButton(true, 400, 100));
    driver.RunFrames(1);
    // Put back before the checks, since the origin is static and a failing ASSERT would carry it
    // into other tests. The position was already converted when the frame ran.
    Input::SetScreenOrigin({});
    EXPECT_EQ(Input::MousePosition(), (Vector2{72, 100}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{72, 100}));
}

TEST_F(InputFixture, FingersGetTheSmallestFreeIdAndNormalisedPositions) {
    // Fractions are scaled by this size: 0.25 of 1000 and 0.5 of 2000 give (250, 1000).
    Input::SetScreenSize(1000, 2000);
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 91, 0.75f, 0.25f));
    driver.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{250, 1000}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{750, 500}));
    // Finger events alone leave the mouse alone; SDL sends its own mouse events for them.
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    // Two frames: the lifted finger is still listed as ended in the first and gone in the second,
    // which frees its id.
    driver.RunFrames(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f));
    driver.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // The new finger gets the freed id 0 but comes second in the list. The index of a touch is not
    // its id, so a finger has to be followed by fingerId.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputFixture, MouseEventsMadeFromTouchesAddNoSecondTouch) {
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // SDL sends such a click along with the finger event. It must work the mouse button but add no
    // touch, or one finger would count as two.
    Input::FeedSdlEvent(MouseButton(true, 540, 960, SDL_TOUCH_MOUSEID));
    driver.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputFixture, BackKeyIsPressedForOneFrame) {
    struct Case {
        const char* name;
        SDL_Scancode code;
        SDL_Keycode sym;
    };
    // The last case has no scancode at all, so the key has to be known by its keycode alone.
    const Case cases[] = {{"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
                          {"phone back", SDL_SCANCODE_AC_BACK, SDLK_AC_BACK},
                          {"back by keycode only", SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::FeedSdlEvent(Key(true, c.code, c.sym));
        driver.RunFrames(1);
        EXPECT_TRUE(Input::BackPressed());
        driver.RunFrames(1);
        EXPECT_FALSE(Input::BackPressed()) << "still pressed while held";
        // The key is let go before the next case, so each one starts with a fresh press.
        Input::FeedSdlEvent(Key(false, c.code, c.sym));
        driver.RunFrames(1);
        EXPECT_FALSE(Input::BackPressed());
    }
    ScriptedInput::Back(1);
    driver.RunFrames(1);
    EXPECT_FALSE(Input::BackPressed());
    driver.RunFrames(1);
    EXPECT_TRUE(Input::BackPressed());
    // The scripted back is an Escape press, and it comes up again by itself one frame later.
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_ESCAPE));
    driver.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_ESCAPE));
}

TEST_F(InputFixture, TypedTextAndBackspacesArriveForOneFrame) {
    Input::FeedSdlEvent(Text("h\xC3\xA9"));  // "hé"
    Input::FeedSdlEvent(Text("llo"));
    Input::FeedSdlEvent(Key(true, SDL_SCANCODE_BACKSPACE));
    // A repeat sent while the key is held counts as another backspace, so two "\b" are expected.
    Input::FeedSdlEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true));  // held: repeats
    driver.RunFrames(1);
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9llo\b\b");
    driver.RunFrames(1);
    EXPECT_EQ(Input::InputString(), "");

    // Longer than one SDL text event, with a two-byte character across the split point.
    const std::string name = std::string(30, 'a') + "\xC3\xA9" + "bc";
    // 30 letters, a two-byte character and 2 more letters make 34 bytes, while an SDL2 text event
    // holds 31 and a null. A plain cut after 31 bytes would split the character, so the text has
    // to be divided before it.
    ScriptedInput::Type(name);
    ScriptedInput::Backspace(1);
    driver.RunFrames(1);
    EXPECT_EQ(Input::InputString(), name);
    driver.RunFrames(1);
    EXPECT_EQ(Input::InputString(), "\b");
}

TEST_F(InputFixture, SecondPointerIsATouchButNotTheMouse) {
    ScriptedInput::Press({10, 10}, 0, 0);
    ScriptedInput::Press({500, 500}, 1, 1);
    // The last argument is the pointer: the first one goes up in frame 2 while the second stays
    // down.
    ScriptedInput::Release({10, 10}, 2, 0);
    driver.RunFrames(2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{500, 500}));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
    // Frames 2 and 3: the first touch ends in one and is gone in the next. The remaining finger
    // keeps its id 1 and does not take over the mouse.
    driver.RunFrames(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(InputEngine, ANewEngineStartsFromNothing) {
    {
        Engine first;
        HeadlessDriver d(first);
        ScriptedInput::Press({1, 2});
        // Still four frames away when the first engine is destroyed, so the second one starts with
        // a release left over unless the queue is emptied.
        ScriptedInput::Release({1, 2}, 5);
        d.RunFrames(1);
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
    Engine second;
    HeadlessDriver d(second);
    // A tap is a press in the next frame and a release in the one after.
    ScriptedInput::Tap({7, 8});
    d.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{7, 8}));
    d.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    d.RunFrames(6);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the first engine's release leaked into the second";
}

TEST_F(InputFixture, SteadyFramesOfInputAllocateNothing) {
    const Vector2 path[] = {{0, 0}, {300, 0}, {300, 300}};
    auto play = [&] {
        ScriptedInput::Drag(path, 8);
        ScriptedInput::Tap({20, 20}, 10);
        ScriptedInput::Type("level 7", 2);
        ScriptedInput::Back(4);
        Input::FeedSdlEvent(MouseButton(true, 5, 5));
        Input::FeedSdlEvent(MouseButton(false, 5, 5));
        Input::FeedSdlEvent(Text("ok"));
        // The last scripted step is the end of the tap at frame 10, so 14 frames empty the queue
        // before the next round.
        driver.RunFrames(14);
    };
    play();  // warms the queues
    // Set to zero before the counting is switched on, so only the second round is measured; the
    // first has already grown the buffers to the size they need.
    gAllocations = 0;
    gCounting = true;
    play();
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(ScriptedInput::Pending(), 0u);
}

TEST_F(InputFixture, ACapturingLayerTakesPressesTouchesAndBackFromEveryoneElse) {
    int layer = 0;
    // The address only tells one layer from another; the value behind it does not matter.
    Input::Capture(&layer);
    ScriptedInput::Press({100, 200});
    ScriptedInput::Back();
    driver.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));  // where the pointer is stays readable
    {
        // Lifts the capture for its own layer, and only while it is in scope; the check after the
        // block sees nothing pressed again.
        Input::CaptureReader reader(&layer);
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::TouchCount(), 1);
    }
    EXPECT_FALSE(Input::GetMouseButton(0));
    int other = 0;
    Input::Release(&other);  // only the owner lets go
    EXPECT_TRUE(Input::IsCaptured());
    Input::Release(&layer);
    // The button was held all along and only hidden, so it shows as soon as the owner lets go,
    // without a new frame.
    EXPECT_TRUE(Input::GetMouseButton(0));
}
