#include "engine/anim/cutout_overlay.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/tween/ease.hpp"

namespace engine {
namespace {

// Layers of the soft edge; each adds coverage so the edge ramps evenly from dim to clear.
constexpr int kFeatherLayers = 8;

}  // namespace

// ---- shape ----

CutoutShape CutoutShape::Expanded(float by) const {
    CutoutShape s = *this;
    s.radius = std::max(0.0f, radius + by);
    if (kind == Kind::RoundedRect) s.rect = rect.Expanded(by);
    return s;
}

bool CutoutShape::Contains(Vector2 p) const {
    if (kind == Kind::Circle) return Vector2::Distance(p, center) <= radius;
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // Distance from the rect shrunk by the corner radius, against that radius.
    const float dx = std::max({rect.x + r - p.x, 0.0f, p.x - (rect.Right() - r)});
    const float dy = std::max({rect.y + r - p.y, 0.0f, p.y - (rect.Bottom() - r)});
    if (p.x < rect.x || p.x > rect.Right() || p.y < rect.y || p.y > rect.Bottom()) return false;
    return dx * dx + dy * dy <= r * r;
}

void CutoutShape::Fill(Renderer& r, Color color) const {
    if (kind == Kind::Circle) r.FillCircle(center, radius, color);
    else r.FillRoundedRect(rect, radius, color);
}

void CutoutShape::Stroke(Renderer& r, float thickness, Color color) const {
    // Centred on the outline for both shapes (the renderer keeps a rect's border inside it).
    if (kind == Kind::Circle) r.StrokeCircle(center, radius, thickness, color);
    else r.StrokeRoundedRect(rect.Expanded(thickness * 0.5f), radius + thickness * 0.5f, thickness, color);
}

// ---- overlay ----

CutoutOverlay::CutoutOverlay() = default;
CutoutOverlay::~CutoutOverlay() = default;

void CutoutOverlay::OnEnable() {
    hook_.Add([this] { Advance(FrameStep(unscaledTime)); });
}

void CutoutOverlay::OnDisable() { hook_.Remove(); }

void CutoutOverlay::Advance(float seconds) { clock_ += std::max(0.0f, seconds); }

float CutoutOverlay::PulsePhase() const {
    if (pulsePeriod <= 0) return 0;
    return std::fmod(clock_, pulsePeriod) / pulsePeriod;
}

void CutoutOverlay::ReleaseTexture() {
    texture_.reset();
    textureOwner_ = nullptr;
}

void CutoutOverlay::Draw(Renderer& r) {
    const Rect cover = area.Empty() ? Rect{0, 0, static_cast<float>(r.Width()), static_cast<float>(r.Height())} : area;
    const float k = std::max(r.CurrentTransform().UniformScale(), 1e-3f);
    const int w = std::max(1, static_cast<int>(std::ceil(cover.width * k)));
    const int h = std::max(1, static_cast<int>(std::ceil(cover.height * k)));
    if (!texture_ || textureOwner_ != r.Sdl() || texture_->Width() != w || texture_->Height() != h) {
        texture_ = r.CreateTarget(w, h);
        textureOwner_ = r.Sdl();
        if (!texture_) return;
        // Multiplied over the screen: white keeps, the dim grey darkens.
        SDL_SetTextureBlendMode(texture_->Sdl(), SDL_BLENDMODE_MOD);
    }
    // Multiplying by 1 - a * (1 - colour) is the same as laying the colour over at alpha a.
    const float a = Mathf::Clamp01(dimAlpha);
    const Color keep{1 - a * (1 - dimColor.r), 1 - a * (1 - dimColor.g), 1 - a * (1 - dimColor.b), 1};
    r.BeginTarget(*texture_, keep);
    r.PushTransform(Affine2::Scale(k) * Affine2::Translate({-cover.x, -cover.y}));
    // Each layer i of n covers 1 / (n + 2 - i) of what is left, so the edge ramps linearly.
    for (int i = 1; i <= kFeatherLayers && feather > 0; ++i) {
        const float out = feather * static_cast<float>(kFeatherLayers + 1 - i) / static_cast<float>(kFeatherLayers + 1);
        hole.Expanded(out).Fill(r, Color{1, 1, 1, 1.0f / static_cast<float>(kFeatherLayers + 2 - i)});
    }
    hole.Fill(r, Color::White());
    r.PopTransform();
    r.EndTarget();
    r.DrawTexture(*texture_, cover);

    // The ring and its ripple, drawn normally over the dimmed screen.
    if (ringColor.a > 0 && ringWidth > 0) {
        const float lift = ringGap + ringWidth * 0.5f;
        if (pulsePeriod > 0) {
            const float t = PulsePhase();
            const float fade = (1 - t) * (1 - t);
            Color ripple = ringColor;
            ripple.a *= 0.55f * fade;
            hole.Expanded(lift + pulseReach * Easing::Evaluate(Ease::OutCubic, t)).Stroke(r, ringWidth * (1 - 0.5f * t), ripple);
        }
        hole.Expanded(lift).Stroke(r, ringWidth, ringColor);
    }
}

}  // namespace engine
