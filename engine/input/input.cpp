#include "engine/input/input.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/engine.hpp"

namespace engine {
namespace {

constexpr int kButtons = 3;

// The sequence number breaks ties: std::sort is not stable, and events due on the same frame must
// keep the order they were scheduled in.
struct Scheduled {
    std::int64_t frame;
    std::uint64_t sequence;
    InputEvent event;
};

// A token owned by the phase hook's lambda. State holds it weakly, so the binding expires by
// itself once the hook is destroyed.
struct Binding {
    Engine* engine = nullptr;
};

}  // namespace

struct Input::State {
    State() {
        pending.reserve(256);
        scheduled.reserve(256);
        text.reserve(128);
    }

    // held lasts from press to release; down and up mark the change itself and last until the next
    // Update.
    std::array<bool, kButtons> held{}, down{}, up{};
    Vector2 mouse{};
    Vector2 scroll{};
    std::array<TouchSlot, kMaxTouches> touches{};
    int touchCount = 0;
    std::array<bool, SDL_NUM_SCANCODES> keyHeld{}, keyDown{}, keyUp{};
    bool back = false;
    std::string text;

    std::vector<InputEvent> pending;
    std::vector<Scheduled> scheduled;
    // True while the frames in scheduled never decrease, which lets Update skip the sort.
    bool scheduledSorted = true;
    std::uint64_t nextSequence = 0;

    int screenWidth = 1080, screenHeight = 1920;
    Vector2 screenOrigin{};
    // Both pointers serve as identities and are compared but never dereferenced here. A null
    // captureOwner means that nobody holds the input.
    const void* captureOwner = nullptr;
    const void* reader = nullptr;
    std::weak_ptr<Binding> binding;
    int hookId = 0;
};

Input::State& Input::S() {
    static State state;
    return state;
}

// ---- reading ----

namespace {
// With no owner nothing is withheld. With owner A, a reader that is B or null is refused and only
// A passes.
bool Withheld(const void* owner, const void* reader) { return owner && reader != owner; }
}  // namespace

void Input::Capture(const void* owner) { S().captureOwner = owner; }
void Input::Release(const void* owner) {
    // A layer that no longer holds the capture cannot end someone else's.
    if (S().captureOwner == owner) S().captureOwner = nullptr;
}
bool Input::IsCaptured() { return S().captureOwner != nullptr; }
// Saving the previous reader lets these scopes nest, provided they are destroyed in reverse order.
Input::CaptureReader::CaptureReader(const void* owner) : previous_(S().reader) { S().reader = owner; }
Input::CaptureReader::~CaptureReader() { S().reader = previous_; }

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().held[b] && !Withheld(S().captureOwner, S().reader);
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().down[b] && !Withheld(S().captureOwner, S().reader);
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().up[b] && !Withheld(S().captureOwner, S().reader);
}
Vector2 Input::MousePosition() { return S().mouse; }
Vector2 Input::MouseScrollDelta() { return Withheld(S().captureOwner, S().reader) ? Vector2{} : S().scroll; }
int Input::TouchCount() { return Withheld(S().captureOwner, S().reader) ? 0 : S().touchCount; }

Touch Input::GetTouch(int index) {
    const State& s = S();
    // An index outside the current touches yields a default Touch, whose phase is Began, so check
    // TouchCount before trusting the result.
    if (index < 0 || index >= s.touchCount) return {};
    return s.touches[index].touch;
}

bool Input::GetKey(SDL_Scancode k) { return k >= 0 && k < SDL_NUM_SCANCODES && S().keyHeld[k]; }
bool Input::GetKeyDown(SDL_Scancode k) { return k >= 0 && k < SDL_NUM_SCANCODES && S().keyDown[k]; }
bool Input::GetKeyUp(SDL_Scancode k) { return k >= 0 && k < SDL_NUM_SCANCODES && S().keyUp[k]; }
bool Input::BackPressed() { return S().back && !Withheld(S().captureOwner, S().reader); }
// The view points into the shared buffer, which the next Update clears and refills; copy the text
// to keep it longer.
std::string_view Input::InputString() { return S().text; }

void Input::StartTextInput() {
    // Runs without a window never start SDL video, and then the call is skipped.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void Input::StopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// ---- feeding ----

void Input::SetScreenSize(int width, int height) {
    S().screenWidth = std::max(1, width);
    S().screenHeight = std::max(1, height);
}

void Input::SetScreenOrigin(Vector2 origin) { S().screenOrigin = origin; }

void Input::Enqueue(const InputEvent& e) {
    // Attach first: binding to a new engine resets the queues, and an event pushed before that
    // would be lost.
    AttachToCurrent();
    S().pending.push_back(e);
}

void Input::Schedule(const InputEvent& e, std::int64_t frame) {
    AttachToCurrent();
    State& s = S();
    // Comparing with the last entry is enough, since the flag stays false until Update sorts.
    // Frames 5, 7, 6 clear it at the 6.
    if (!s.scheduled.empty() && frame < s.scheduled.back().frame) s.scheduledSorted = false;
    s.scheduled.push_back({frame, s.nextSequence++, e});
}

std::size_t Input::ScheduledCount() { return S().scheduled.size(); }
void Input::ClearScheduled() { S().scheduled.clear(); }

namespace {

// Window points to renderer pixels: they differ on high-density screens.
Vector2 PixelScale(Uint32 windowId, int* outW, int* outH) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    // The outputs stay untouched here, so a caller's preset size survives when there is no window
    // to ask.
    if (!w) return {1, 1};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0) SDL_GetWindowSize(w, &pw, &ph);
    if (outW) *outW = pw;
    if (outH) *outH = ph;
    // A window 400 points wide with 800 pixels of output gives a scale of 2, so a click at x 150
    // lands on pixel 300.
    return {ww > 0 ? static_cast<float>(pw) / ww : 1.0f, wh > 0 ? static_cast<float>(ph) / wh : 1.0f};
}

}  // namespace

void Input::FeedSdlEvent(const SDL_Event& ev) {
    InputEvent e;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1
                  : ev.button.button == SDL_BUTTON_MIDDLE                               ? 2
                                                                                        : -1;
            if (b < 0) return;
            const Vector2 k = PixelScale(ev.button.windowID, nullptr, nullptr);
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            e.mouse = true;
            // Mouse events SDL makes from a finger are already touches of their own.
            e.touch = b == 0 && ev.button.which != SDL_TOUCH_MOUSEID;
            e.touchKey = kMouseTouchKey;
            e.button = b;
            e.position = Vector2{static_cast<float>(ev.button.x) * k.x, static_cast<float>(ev.button.y) * k.y} -
                         S().screenOrigin;
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vector2 k = PixelScale(ev.motion.windowID, nullptr, nullptr);
            e.type = InputEvent::Type::PointerMove;
            e.mouse = true;
            e.touch = ev.motion.which != SDL_TOUCH_MOUSEID;
            e.touchKey = kMouseTouchKey;
            e.position = Vector2{static_cast<float>(ev.motion.x) * k.x, static_cast<float>(ev.motion.y) * k.y} -
                         S().screenOrigin;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::Scroll;
            e.position = {ev.wheel.preciseX, ev.wheel.preciseY};
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int w = S().screenWidth, h = S().screenHeight;
            PixelScale(ev.tfinger.windowID, &w, &h);
            e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                     : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                               : InputEvent::Type::PointerMove;
            e.touch = true;
            e.touchKey = static_cast<std::int64_t>(ev.tfinger.fingerId);
            e.position = Vector2{ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h)} -
                         S().screenOrigin;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.scancode = ev.key.keysym.scancode;
            e.repeat = ev.key.repeat != 0;
            // A phone's back button may come without the scancode.
            if (ev.key.keysym.sym == SDLK_AC_BACK) e.scancode = SDL_SCANCODE_AC_BACK;
            break;
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::Text;
            std::memcpy(e.text, ev.text.text, sizeof e.text);
            e.text[sizeof e.text - 1] = 0;
            break;
        default: return;
    }
    Enqueue(e);
}

// ---- frame ----

void Input::Attach(Engine& engine) {
    State& s = S();
    // Already bound to this engine: returning here keeps the queues and avoids a second hook,
    // which would run Update twice per frame.
    if (auto b = s.binding.lock(); b && b->engine == &engine) return;
    // A new engine starts with a clean slate; the old one's hook went with it.
    if (auto b = s.binding.lock()) {
        // The old hook is removed only when its engine is still the current one; otherwise the
        // stored pointer is not followed.
        if (Engine::Exists() && &Engine::Current() == b->engine) b->engine->RemovePhaseHook(s.hookId);
    }
    Reset();
    auto b = std::make_shared<Binding>();
    b->engine = &engine;
    s.binding = b;
    // Capturing b keeps the binding alive exactly as long as the engine keeps this hook.
    s.hookId = engine.AddPhaseHook(Phase::Input, [b] { Input::Update(); });
}

void Input::AttachToCurrent() {
    // Without an engine, events simply collect until someone calls Update directly.
    if (!Engine::Exists()) return;
    if (auto b = S().binding.lock(); b && b->engine == &Engine::Current()) return;
    Attach(Engine::Current());
}

void Input::Reset() {
    // The screen size, the engine binding and the sequence counter are left as they are.
    State& s = S();
    s.captureOwner = s.reader = nullptr;
    s.held = s.down = s.up = {};
    s.mouse = s.scroll = {};
    s.touchCount = 0;
    s.keyHeld = s.keyDown = s.keyUp = {};
    s.back = false;
    s.text.clear();
    s.pending.clear();
    s.scheduled.clear();
    s.scheduledSorted = true;
}

int Input::FindTouch(std::int64_t key) {
    const State& s = S();
    // Touches that ended this frame are still found; Apply relies on that to hold back a new press
    // with the same key.
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[i].key == key) return i;
    return -1;
}

// Every refusal happens before any state changes, so a refused event can be tried again unchanged
// on the next frame.
bool Input::Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    const int ti = e.touch ? FindTouch(e.touchKey) : -1;
    const bool validButton = e.button >= 0 && e.button < kButtons;

    // A change that would undo one made this frame waits, so both are seen.
    if (e.type == T::PointerDown) {
        if (e.mouse && validButton && s.up[e.button]) return false;
        if (e.touch && ti >= 0 && s.touches[ti].endedThisFrame) return false;
    }
    if (e.type == T::PointerUp || e.type == T::PointerCancel) {
        // For a click queued as down then up, the up finds down still set and waits one frame.
        if (e.mouse && validButton && s.down[e.button]) return false;
        if (e.touch && ti >= 0 && s.touches[ti].touch.phase == TouchPhase::Began) return false;
    }
    if (e.type == T::KeyDown && !e.repeat && e.scancode >= 0 && e.scancode < SDL_NUM_SCANCODES && s.keyUp[e.scancode])
        return false;
    if (e.type == T::KeyUp && e.scancode >= 0 && e.scancode < SDL_NUM_SCANCODES && s.keyDown[e.scancode]) return false;

    switch (e.type) {
        case T::PointerDown: {
            if (e.mouse) {
                s.mouse = e.position;
                if (validButton && !s.held[e.button]) {
                    s.held[e.button] = true;
                    s.down[e.button] = true;
                }
            }
            // When all slots are in use the press starts no touch, but the event still counts as
            // consumed.
            if (e.touch && e.button == 0 && (ti < 0 || s.touches[ti].endedThisFrame) && s.touchCount < kMaxTouches) {
                // The smallest id not held by another finger, so the first finger is 0.
                int id = 0;
                for (bool taken = true; taken; ) {
                    // Each raise of id needs another pass, since an earlier slot may hold the new
                    // value. With ids 1 and 0 in the slots, the first pass ends at 1, the second
                    // at 2, and the third finds 2 free.
                    taken = false;
                    for (int i = 0; i < s.touchCount; ++i)
                        if (s.touches[i].touch.fingerId == id && !s.touches[i].endedThisFrame) {
                            taken = true;
                            ++id;
                        }
                }
                TouchSlot& t = s.touches[s.touchCount++];
                t.key = e.touchKey;
                t.endedThisFrame = false;
                t.touch = {id, TouchPhase::Began, e.position, {}, e.position};
            }
            break;
        }
        case T::PointerMove:
            if (e.mouse) s.mouse = e.position;
            if (ti >= 0 && !s.touches[ti].endedThisFrame) {
                Touch& t = s.touches[ti].touch;
                // Several moves in one frame add up: from 100 to 110 and then 125 gives a delta of
                // 25.
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                // A touch that began this frame stays Began even if it also moved, so readers do
                // not miss its start.
                if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
            }
            break;
        case T::PointerUp:
        case T::PointerCancel:
            if (e.mouse) {
                s.mouse = e.position;
                if (validButton && s.held[e.button]) {
                    s.held[e.button] = false;
                    s.up[e.button] = true;
                }
            }
            if (ti >= 0 && !s.touches[ti].endedThisFrame && e.button == 0) {
                Touch& t = s.touches[ti].touch;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                t.phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                // The slot stays in the list so that this frame's readers can see the final phase;
                // the next Update removes it.
                s.touches[ti].endedThisFrame = true;
            }
            break;
        case T::Scroll: s.scroll += e.position; break;
        case T::KeyDown:
            // Scancode 0 is SDL's unknown key and is ignored, so unrelated unknown keys never
            // share one state.
            if (e.scancode <= 0 || e.scancode >= SDL_NUM_SCANCODES) break;
            if (!e.repeat && !s.keyHeld[e.scancode]) {
                s.keyHeld[e.scancode] = true;
                s.keyDown[e.scancode] = true;
                if (e.scancode == SDL_SCANCODE_ESCAPE || e.scancode == SDL_SCANCODE_AC_BACK) s.back = true;
            }
            // Held keys repeat their editing, as a text field expects.
            if (e.scancode == SDL_SCANCODE_BACKSPACE) s.text.push_back('\b');
            if (e.scancode == SDL_SCANCODE_RETURN || e.scancode == SDL_SCANCODE_KP_ENTER) s.text.push_back('\n');
            break;
        case T::KeyUp:
            if (e.scancode <= 0 || e.scancode >= SDL_NUM_SCANCODES) break;
            if (s.keyHeld[e.scancode]) {
                s.keyHeld[e.scancode] = false;
                s.keyUp[e.scancode] = true;
            }
            break;
        // The length is bounded by the array, so text without a terminator is not read past its
        // end.
        case T::Text: s.text.append(e.text, strnlen(e.text, sizeof e.text)); break;
    }
    return true;
}

void Input::Update() {
    State& s = S();
    // One-frame state must be cleared before the queue is applied, both to drop last frame's
    // changes and to let the events they held back go through.
    s.down = s.up = {};
    s.keyDown = s.keyUp = {};
    s.back = false;
    s.scroll = {};
    s.text.clear();
    // Touches that ended last frame go; the rest rest until they move.
    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i) {
        TouchSlot t = s.touches[i];
        if (t.endedThisFrame) continue;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        // Compacts in place: kept never passes i, and the surviving touches keep the order in
        // which they began.
        s.touches[kept++] = t;
    }
    s.touchCount = kept;

    // Scripted events due by this frame join the queue after what the window fed.
    if (!s.scheduled.empty()) {
        if (!s.scheduledSorted) {
            std::sort(s.scheduled.begin(), s.scheduled.end(), [](const Scheduled& a, const Scheduled& b) {
                return a.frame != b.frame ? a.frame < b.frame : a.sequence < b.sequence;
            });
            s.scheduledSorted = true;
        }
        // Without an engine there is no frame to compare with, so everything scheduled is due at
        // once.
        const std::int64_t now = Engine::Exists() ? Engine::Current().frameCount() : INT64_MAX;
        std::size_t due = 0;
        while (due < s.scheduled.size() && s.scheduled[due].frame <= now) s.pending.push_back(s.scheduled[due++].event);
        s.scheduled.erase(s.scheduled.begin(), s.scheduled.begin() + static_cast<std::ptrdiff_t>(due));
    }

    // Stops at the first refused event, and all later ones wait behind it to keep their order.
    // Down, up, down of one button queued together therefore take three frames.
    std::size_t used = 0;
    while (used < s.pending.size() && Apply(s.pending[used])) ++used;
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
