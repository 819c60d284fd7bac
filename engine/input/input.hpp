#pragma once
// What the player did this frame: pointer, touches, keys (the back key) and typed text.
//
// Game code reads the static facade during a frame; it changes only in the engine's input
// phase, once per frame, from the SDL events the window loop fed in since the last frame and
// the scripted events due this frame. Positions are screen pixels, origin top-left, y down.
// The mouse's left button is also touch 0 on the desktop; on a touch screen the first finger
// also drives the mouse button, as SDL reports it.
//
// A press and its release never land in the same frame: the release waits for the next one,
// so a quick click still reads as down on one frame and up on a later one.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 deltaPosition{};  // moved since the last frame
    Vector2 startPosition{};
};

// One change of input, as queued for the next frame.
struct InputEvent {
    enum class Type : std::uint8_t { PointerDown, PointerMove, PointerUp, PointerCancel, Scroll, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    bool mouse = false;        // moves the mouse and its buttons
    bool touch = false;        // moves the touch identified by touchKey
    std::int64_t touchKey = 0;
    int button = 0;            // 0 left, 1 right, 2 middle
    Vector2 position{};
    int scancode = 0;
    bool repeat = false;       // a held key's auto-repeat
    char text[32] = {};        // UTF-8, zero-terminated
};

class Input {
public:
    // ---- reading, during a frame ----
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // The touch at `index` (0..TouchCount()-1), in the order they began.
    static Touch GetTouch(int index);

    static bool GetKey(SDL_Scancode key);
    static bool GetKeyDown(SDL_Scancode key);
    static bool GetKeyUp(SDL_Scancode key);
    // The back key (Escape on the desktop, Back on a phone) went down this frame.
    static bool BackPressed();
    // Characters typed this frame as UTF-8; '\b' for each backspace, '\n' for return.
    static std::string_view InputString();

    // Shows a phone's keyboard; on the desktop typing always arrives.
    static void StartTextInput();
    static void StopTextInput();

    // ---- feeding ----
    // Queues an SDL event for the next frame; events Input does not use are ignored.
    static void FeedSdlEvent(const SDL_Event& event);
    static void Enqueue(const InputEvent& event);
    // The screen size in pixels, used for finger events when no window can be asked.
    static void SetScreenSize(int width, int height);
    // Where the drawn screen starts in the window's pixels (a letterboxed playfield): SDL pointer
    // positions are moved by it, so every reader sees playfield pixels.
    static void SetScreenOrigin(Vector2 origin);

    // ---- frame ----
    // Hooks the per-frame update into the engine's input phase; safe to call again. Feeding an
    // event or scripting input attaches to the current engine on its own.
    // A full-screen layer (a shown ad) can take the pointer and the back key for itself: while it
    // holds them, every other reader sees no presses, touches, scrolls or back key.
    static void Capture(const void* owner);
    static void Release(const void* owner);
    static bool IsCaptured();
    // Reads input as `owner` while it lives, so the capturing layer still sees its own taps.
    class CaptureReader {
    public:
        explicit CaptureReader(const void* owner);
        ~CaptureReader();
        CaptureReader(const CaptureReader&) = delete;
        CaptureReader& operator=(const CaptureReader&) = delete;

    private:
        const void* previous_;
    };

    static void Attach(Engine& engine);
    static void AttachToCurrent();
    // Applies what is queued: the engine's input phase calls this once per frame.
    static void Update();
    // Forgets all state and queued events (a new engine starts from nothing too).
    static void Reset();

    static constexpr std::int64_t kMouseTouchKey = INT64_MIN;
    static constexpr int kMaxTouches = 16;

private:
    friend class ScriptedInput;
    struct TouchSlot {
        Touch touch;
        std::int64_t key;
        bool endedThisFrame;
    };
    struct State;
    static State& S();
    static bool Apply(const InputEvent& e);  // false: the event must wait for the next frame
    // Queues an event for the input phase of engine frame `frame` (scripted input).
    static void Schedule(const InputEvent& e, std::int64_t frame);
    static std::size_t ScheduledCount();
    static void ClearScheduled();
    static int FindTouch(std::int64_t key);
};

}  // namespace engine
