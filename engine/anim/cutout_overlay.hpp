#pragma once
// A tutorial overlay: darkens everything under it except a hole (a circle or a rounded rect),
// with a soft edge and a pulsing ring round the hole. The dimming is drawn into a texture (the
// hole punched out with a feathered edge) and multiplied over what is already on screen.
//
// Its texture belongs to the renderer it was drawn with: destroy the overlay, or call
// ReleaseTexture(), before that renderer goes.
#include <memory>

#include "engine/anim/frame_hook.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Renderer;
class Texture;

struct CutoutShape {
    enum class Kind { Circle, RoundedRect };
    Kind kind = Kind::Circle;
    Vector2 center{};
    float radius = 0;  // the circle's, or the rounded rect's corners
    Rect rect{};

    static CutoutShape Circle(Vector2 center, float radius) {
        CutoutShape s;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static CutoutShape RoundedRect(const Rect& rect, float cornerRadius) {
        CutoutShape s;
        s.kind = Kind::RoundedRect;
        s.rect = rect;
        s.center = rect.Center();
        s.radius = cornerRadius;
        return s;
    }
    CutoutShape Expanded(float by) const;
    bool Contains(Vector2 point) const;
    void Fill(Renderer& renderer, Color color) const;
    void Stroke(Renderer& renderer, float thickness, Color color) const;
};

class CutoutOverlay : public Component, public Drawable {
public:
    CutoutOverlay();
    ~CutoutOverlay() override;

    CutoutShape hole;
    // What it darkens, in the current space; the whole target (in pixels) when empty.
    Rect area{};
    Color dimColor{0.06f, 0.05f, 0.18f, 1.0f};
    float dimAlpha = 0.72f;
    float feather = 14.0f;  // the soft edge, pixels outside the hole
    Color ringColor{1.0f, 1.0f, 1.0f, 0.95f};
    float ringWidth = 5.0f;
    float ringGap = 6.0f;        // between the hole and the ring
    float pulsePeriod = 1.4f;    // seconds per ripple; 0 for none
    float pulseReach = 26.0f;    // how far a ripple travels out
    bool unscaledTime = true;

    // A tap here lands on the overlay, not on what is under it: outside the hole.
    bool Blocks(Vector2 point) const { return !hole.Contains(point); }

    void Advance(float seconds);
    float PulsePhase() const;  // 0..1 through the current ripple

    void Draw(Renderer& renderer) override;
    void ReleaseTexture();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FrameHook hook_;
    std::unique_ptr<Texture> texture_;
    const void* textureOwner_ = nullptr;
    float clock_ = 0;
};

}  // namespace engine
