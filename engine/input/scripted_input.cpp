/*
 * Builds input events for tests and bots and schedules them on future engine frames through Input,
 * which applies them like real ones. Pointer calls go through one helper that picks the touch key,
 * and taps, drags and key strokes are made of several events on successive frames.
 */
#include "engine/input/scripted_input.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

// Starts just above the mouse's key, so extra pointers never collide with it: pointer 1 gets
// INT64_MIN + 2.
constexpr std::int64_t kScriptedTouchBase = INT64_MIN + 1;

// The engine frame that `frame` frames from now is: the next Frame() call counts up first.
std::int64_t Due(int frame) {
    const std::int64_t now = Engine::Exists() ? Engine::Current().frameCount() : 0;
    // At frame count 10, frame 0 is due on 11 and frame 2 on 13; negative values count as 0.
    return now + 1 + std::max(0, frame);
}

}  // namespace

void ScriptedInput::Pointer(int type, Vector2 point, int frame, int pointer) {
    InputEvent e;
    e.type = static_cast<InputEvent::Type>(type);
    e.mouse = pointer == 0;
    e.touch = true;
    e.touchKey = pointer == 0 ? Input::kMouseTouchKey : kScriptedTouchBase + pointer;
    e.button = 0;
    e.position = point;
    Input::Schedule(e, Due(frame));
}

void ScriptedInput::Press(Vector2 point, int frame, int pointer) {
    Pointer(static_cast<int>(InputEvent::Type::PointerDown), point, frame, pointer);
}

void ScriptedInput::Move(Vector2 point, int frame, int pointer) {
    Pointer(static_cast<int>(InputEvent::Type::PointerMove), point, frame, pointer);
}

void ScriptedInput::Release(Vector2 point, int frame, int pointer) {
    Pointer(static_cast<int>(InputEvent::Type::PointerUp), point, frame, pointer);
}

void ScriptedInput::Tap(Vector2 point, int frame, int pointer) {
    Press(point, frame, pointer);
    Release(point, frame + 1, pointer);
}

int ScriptedInput::Drag(std::span<const Vector2> path, int frames, int frame, int pointer) {
    if (path.empty()) return frame;
    frames = std::max(1, frames);
    Press(path.front(), frame, pointer);
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Vector2::Distance(path[i - 1], path[i]);
    for (int k = 1; k <= frames; ++k) {
        // The point at this fraction of the path's length.
        float want = total * static_cast<float>(k) / static_cast<float>(frames);
        Vector2 at = path.back();
        for (std::size_t i = 1; i < path.size(); ++i) {
            float len = Vector2::Distance(path[i - 1], path[i]);
            // Walks the segments, using up their lengths. For (0,0), (100,0), (100,100) over 4
            // frames, step 3 wants 150 of 200: 100 goes to the first segment and 50 remains,
            // giving (100,50). The last segment takes whatever rounding leaves.
            if (want <= len || i + 1 == path.size()) {
                // A segment of zero length would divide by zero, so its end point is used.
                at = len > 0 ? Vector2::Lerp(path[i - 1], path[i], want / len) : path[i];
                break;
            }
            want -= len;
        }
        Move(at, frame + k, pointer);
    }
    Release(path.back(), frame + frames + 1, pointer);
    return frame + frames + 1;
}

void ScriptedInput::Key(SDL_Scancode key, int frame) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.scancode = key;
    Input::Schedule(e, Due(frame));
    e.type = InputEvent::Type::KeyUp;
    Input::Schedule(e, Due(frame + 1));
}

void ScriptedInput::Type(std::string_view utf8, int frame) {
    // Split into event-sized pieces without cutting a character in two.
    while (!utf8.empty()) {
        // One byte is kept for the terminator, leaving 31. If a two-byte character starts at byte
        // 30, the cut moves back to 30 and the character opens the next piece.
        std::size_t n = std::min(utf8.size(), sizeof(InputEvent::text) - 1);
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        InputEvent e;
        e.type = InputEvent::Type::Text;
        std::memcpy(e.text, utf8.data(), n);
        e.text[n] = 0;
        Input::Schedule(e, Due(frame));
        utf8.remove_prefix(n);
    }
}

std::size_t ScriptedInput::Pending() { return Input::ScheduledCount(); }
void ScriptedInput::Clear() { Input::ClearScheduled(); }

}  // namespace engine
