#pragma once
// A soft diagonal band of light that sweeps across a drawn widget now and then, clipped to the
// widget's shape. The widget is drawn as usual; its shape is drawn into a texture, its colour
// dropped and the band added over its coverage, and that texture is added over the widget.
//
//   auto* shine = button->AddComponent<ShineEffect>();
//   shine->rect = buttonRect;
//   shine->widget = [](Renderer& r, const Rect& at) { Drawables::Draw(r, "button_green", at); };
//   shine->mask = [](Renderer& r, const Rect& at) { r.FillRoundedRect(at, at.height / 2, Color::White()); };
//   ... shine->Draw(renderer) each frame, where the button would be drawn.
//
// Its texture belongs to the renderer it was drawn with: destroy the effect, or call
// ReleaseTexture(), before that renderer goes.
#include <functional>
#include <memory>

#include "engine/anim/frame_hook.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/rect.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class Renderer;
class Texture;

struct ShineSettings {
    float startDelay = 0.3f;
    float sweepDuration = 0.85f;
    float interval = 2.4f;  // rest between sweeps
    bool loop = true;
    float angle = 24.0f;         // degrees the band leans from upright
    float width = 0.22f;         // the band's width, as a part of the widget's width
    float intensity = 0.7f;      // 0..1
    bool trailingBand = true;    // a thinner band following the first
    Color color{1.0f, 0.98f, 0.9f, 1.0f};
    Ease ease = Ease::InOutSine;
};

class ShineEffect : public Component, public Drawable {
public:
    using DrawFn = std::function<void(Renderer&, const Rect&)>;

    ShineEffect();
    ~ShineEffect() override;

    ShineSettings settings;
    Rect rect;
    DrawFn widget;
    // The shape the light stays inside (any opaque colour); the widget itself when empty, which
    // also lets the light onto the widget's shadow.
    DrawFn mask;
    // UI shine keeps going in a paused game.
    bool unscaledTime = true;

    void Restart();
    void Advance(float seconds);
    bool IsSweeping() const;
    // 0..1 across the widget while sweeping, eased; -1 while resting.
    float Progress() const;
    int CompletedSweeps() const { return sweeps_; }

    // The widget, then the light when a sweep is on.
    void Draw(Renderer& renderer) override;
    // The same for any widget and band position, with this effect's textures and settings.
    void DrawWith(Renderer& renderer, const Rect& at, const DrawFn& drawWidget, const DrawFn& drawMask, float progress);
    // Just the band, additive, over `at` (used inside the mask texture).
    static void DrawBand(Renderer& renderer, const Rect& at, float progress, const ShineSettings& settings);
    void ReleaseTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool EnsureTexture(Renderer& renderer, int width, int height);

    FrameHook hook_;
    std::unique_ptr<Texture> texture_;
    const void* textureOwner_ = nullptr;
    float clock_ = 0;
    int sweeps_ = 0;
};

}  // namespace engine
