#pragma once
// The UI system: root canvases, their layout, drawing and the event system, bound to the
// current Engine on first use (a new Engine starts it afresh).
//
// Each frame, in order:
// - Phase::Input, in a hook registered right after the Input hook (the UI attaches Input to the
//   engine first so the order holds): the layout pass, then the event system reads the pointers
//   Input has just updated and sends pointer, click, drag and scroll events. Components see them
//   before their Update, in the same frame as the input.
// - Phase::Render, in a hook added by SetRenderer: the layout pass again (Update and tweens may
//   have moved things), then every canvas draws into the renderer, lowest sorting order first,
//   and inside a canvas in hierarchy order (parents under children, earlier siblings under later).
// Objects under a canvas without a rect transform are left out, with everything below them.
//
// Building a screen:
//
//   Canvas* canvas = UiFactory::CreateCanvas("Home", 0);
//   Image* panel = UiFactory::CreatePanel(canvas->gameObject(), {900, 1100});
//   Button* play = UiFactory::CreateButton(panel->gameObject(), "Play", ButtonLook::Green, {520, 150});
//   play->rectTransform()->Place(Anchor::Bottom, {0, 90}, {520, 150});
//   play->onClick.AddListener([] { StartLevel(); });
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class Renderer;
class Texture;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // place in the draw order: higher is drawn later (on top)
};

class Ui {
public:
    // The renderer the UI draws into in Phase::Render; nullptr stops drawing. The hook is added
    // anew on each call, so the UI draws over whatever other Render hooks were added before it.
    // Call SetRenderer(nullptr) before destroying the renderer: the UI measures text with it and
    // keeps a texture of it.
    static void SetRenderer(Renderer* renderer);
    static Renderer* CurrentRenderer();
    // Lets headless runs skip drawing on frames nobody looks at.
    static void SetDrawingEnabled(bool enabled);
    static bool DrawingEnabled();

    // The screen in pixels: the renderer's size when one is set, else this (default 1080x1920).
    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();

    // Lays out and draws every canvas now, into `renderer` (with no transform pushed).
    static void Draw(Renderer& renderer);
    // Runs the layout pass now (the UI does so twice a frame on its own). A layout group or
    // content size fitter runs in a pass only when something it reads (its settings and rect, its
    // children, their sizes, layout elements and texts) or something it wrote has changed since
    // it last ran.
    static void UpdateLayout();
    // Makes the next pass run every group and fitter, whatever changed.
    static void InvalidateLayout();
    // How many groups and fitters ran in the last layout pass, and in all the passes since the
    // latest frame began (each counted once a pass, whichever axes it ran on).
    static int LastPassLayoutRuns();
    static int LastFrameLayoutRuns();

    // Raycast targets under a screen point (y down), topmost first; `out` is cleared first and its
    // memory reused. Uses the draw order of the last pass (built in this frame's input phase).
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The topmost raycast target under the point, or nullptr.
    static Graphic* Raycast(Vector2 screenPoint);
    // Whether a pointer is over a raycast target: any pressed pointer or the mouse position.
    static bool IsPointerOverUi();
    static bool IsPointerOverUi(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    static EventSystem& Events();
    // Root canvases that are enabled, in the order they were enabled.
    static const std::vector<Canvas*>& Canvases();
    // How many elements the last pass drew.
    static int LastDrawCount();

private:
    friend class Canvas;
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
};

namespace detail {
// A render target of at least w x h for drawing that needs one in passing (a radially filled
// drawing). Kept between frames; it belongs to the renderer the UI draws into and is released
// when that changes. Drawn into at its top-left corner.
Texture* UiScratchTarget(Renderer& renderer, int width, int height);
}  // namespace detail

}  // namespace engine
