#include "engine/anim/shine_effect.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

// Across the band, in half-widths: a soft bell made of flat strips.
constexpr float kProfileAt[7] = {-1.0f, -0.6f, -0.25f, 0.0f, 0.25f, 0.6f, 1.0f};
constexpr float kProfileAlpha[7] = {0.0f, 0.28f, 0.78f, 1.0f, 0.78f, 0.28f, 0.0f};
// The trailing band sits this many half-widths behind the main one, at this size and strength.
constexpr float kTrailGap = 1.9f;
constexpr float kTrailSize = 0.35f;
constexpr float kTrailStrength = 0.55f;
// Spare pixels round the mask texture, so the widget's anti-aliased rim is not cut.
constexpr int kPad = 2;

void Band(Renderer& r, float centerX, float centerY, float halfWidth, float halfHeight, float strength, Color color) {
    for (int i = 0; i < 6; ++i) {
        const float x0 = centerX + kProfileAt[i] * halfWidth, x1 = centerX + kProfileAt[i + 1] * halfWidth;
        const Rect strip = Rect::MinMax({x0, centerY - halfHeight}, {x1, centerY + halfHeight});
        const Color c0{color.r, color.g, color.b, kProfileAlpha[i] * strength};
        const Color c1{color.r, color.g, color.b, kProfileAlpha[i + 1] * strength};
        r.FillRect(strip, Fill::Horizontal(strip, c0, c1));
    }
}

}  // namespace

ShineEffect::ShineEffect() = default;
ShineEffect::~ShineEffect() = default;

void ShineEffect::OnEnable() {
    hook_.Add([this] { Advance(FrameStep(unscaledTime)); });
}

void ShineEffect::OnDisable() { hook_.Remove(); }

void ShineEffect::Restart() {
    clock_ = 0;
    sweeps_ = 0;
}

void ShineEffect::Advance(float seconds) {
    const float before = clock_;
    clock_ += std::max(0.0f, seconds);
    const float period = settings.sweepDuration + std::max(0.0f, settings.interval);
    if (period <= 0) return;
    // Sweeps that ended in this step, however long it was.
    auto endedBy = [&](float t) {
        const float since = t - settings.startDelay - settings.sweepDuration;
        if (since < 0) return 0;
        const int n = static_cast<int>(std::floor(since / period)) + 1;
        return settings.loop ? n : std::min(n, 1);
    };
    sweeps_ += endedBy(clock_) - endedBy(before);
}

bool ShineEffect::IsSweeping() const { return Progress() >= 0; }

float ShineEffect::Progress() const {
    const float t = clock_ - settings.startDelay;
    if (t < 0 || settings.sweepDuration <= 0) return -1;
    const float period = settings.sweepDuration + std::max(0.0f, settings.interval);
    if (!settings.loop && t >= settings.sweepDuration) return -1;
    const float inPeriod = settings.loop ? std::fmod(t, period) : t;
    if (inPeriod >= settings.sweepDuration) return -1;
    return Easing::Evaluate(settings.ease, inPeriod / settings.sweepDuration);
}

void ShineEffect::DrawBand(Renderer& r, const Rect& at, float progress, const ShineSettings& s) {
    if (at.Empty() || progress < 0) return;
    const float lean = Mathf::Clamp(s.angle, -75.0f, 75.0f);
    const float halfWidth = std::max(1.0f, at.width * s.width * 0.5f);
    const float tanLean = std::tan(lean * Mathf::Deg2Rad);
    // Far enough out on both sides that the band (and its trail) is wholly off the widget.
    const float reach = halfWidth * (1.0f + kTrailGap) / std::cos(lean * Mathf::Deg2Rad) +
                        at.height * 0.5f * std::fabs(tanLean);
    const float cx = at.x - reach + (at.width + 2 * reach) * progress;
    const float cy = at.Center().y;
    const float halfHeight = std::hypot(at.width, at.height);
    r.PushTransform(Affine2::Rotate(lean, {cx, cy}));
    Band(r, cx, cy, halfWidth, halfHeight, Mathf::Clamp01(s.intensity), s.color);
    if (s.trailingBand)
        Band(r, cx - halfWidth * kTrailGap, cy, halfWidth * kTrailSize, halfHeight,
             Mathf::Clamp01(s.intensity) * kTrailStrength, s.color);
    r.PopTransform();
}

void ShineEffect::ReleaseTexture() {
    texture_.reset();
    textureOwner_ = nullptr;
}

bool ShineEffect::EnsureTexture(Renderer& r, int width, int height) {
    if (texture_ && textureOwner_ == r.Sdl() && texture_->Width() == width && texture_->Height() == height) return true;
    texture_ = r.CreateTarget(width, height);
    textureOwner_ = r.Sdl();
    if (!texture_) return false;
    // Added over the widget: only light, weighted by the shape's coverage in the alpha.
    SDL_SetTextureBlendMode(texture_->Sdl(), SDL_BLENDMODE_ADD);
    return true;
}

void ShineEffect::DrawWith(Renderer& r, const Rect& at, const DrawFn& drawWidget, const DrawFn& drawMask,
                           float progress) {
    if (drawWidget) drawWidget(r, at);
    if (progress < 0 || at.Empty() || (!drawWidget && !drawMask)) return;
    const float k = std::max(r.CurrentTransform().UniformScale(), 1e-3f);
    const int w = static_cast<int>(std::ceil(at.width * k)) + 2 * kPad;
    const int h = static_cast<int>(std::ceil(at.height * k)) + 2 * kPad;
    if (!EnsureTexture(r, w, h)) return;

    SDL_Renderer* sdl = r.Sdl();
    r.BeginTarget(*texture_, Color::Clear());
    r.PushTransform(Affine2::Translate({static_cast<float>(kPad), static_cast<float>(kPad)}) * Affine2::Scale(k) *
                    Affine2::Translate({-at.x, -at.y}));
    (drawMask ? drawMask : drawWidget)(r, at);
    const Rect all = at.Expanded(static_cast<float>(kPad) / k);
    // Multiplying by black drops the colour and leaves the coverage in the alpha.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_MOD);
    r.FillRect(all, Color::Black());
    // Added light keeps the alpha, so the band stays exactly where the shape is.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_ADD);
    DrawBand(r, at, progress, settings);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    r.PopTransform();
    r.EndTarget();
    r.DrawTexture(*texture_, Rect{all.x, all.y, static_cast<float>(w) / k, static_cast<float>(h) / k});
}

void ShineEffect::Draw(Renderer& r) { DrawWith(r, rect, widget, mask, Progress()); }

}  // namespace engine
