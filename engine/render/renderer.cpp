/*
 * Turns shapes, shadows, text and images into SDL triangles and texture copies. Shapes are built
 * in local units, mapped through the top of the transform stack and gathered in scratch buffers
 * that the next shape overwrites. Drawing passes through SubmitGeometry, SubmitCopy and
 * SetSdlClip, which either call SDL at once or record into the frame cache. FinishFrame compares a
 * hash per tile with the previous frame and repaints the changed areas of a kept texture, then
 * copies it to the window. Init comes before drawing, and ReleaseResources must run while the SDL
 * renderer still exists.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font_locator.hpp"
#include "engine/render/geometry.hpp"

namespace engine {
namespace {

// Rounds half away from zero exactly as lround does, without its call: this runs four times a vertex.
Uint8 Channel(float v) {
    // 0.5 becomes 127.5: the whole part is 127, the remainder reaches 0.5, and the result is 128.
    const float x = Mathf::Clamp01(v) * 255.0f;
    // Written as a negation so that a NaN reaching this point also gives 0; converting a NaN to
    // int is undefined.
    if (!(x > 0.0f)) return 0;
    const int whole = static_cast<int>(x);
    return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color TimesAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A soft shadow's falloff: a Gaussian edge sampled at five offsets across the blur width.
constexpr float kShadowSteps[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
// Pairs with kShadowSteps index by index: solid at the inner ring, half strength on the shape's
// own edge, clear at the outer ring. The steps are multiplied by half the blur, so a blur of 8
// puts the rings at -4, -2, 0, 2 and 4.
constexpr float kShadowAlphas[5] = {1.0f, 0.84f, 0.5f, 0.16f, 0.0f};

}  // namespace

// The buffers are emptied with clear(), which keeps their capacity, so room reserved here serves
// later frames without new allocations until a shape outgrows it.
Renderer::Renderer() {
    verts_.reserve(4096);
    indices_.reserve(12288);
    path_.reserve(1024);
    line_.reserve(128);
    base_.reserve(256);
    miters_.reserve(256);
    triangles_.reserve(768);
    scratch_.reserve(256);
    transforms_.reserve(16);
    // The bottom entry must exist from the start: Resize writes to front() and the drawing code
    // reads back() without testing for an empty stack.
    transforms_.push_back(Affine2::Identity());
    clips_.reserve(16);
    targets_.reserve(4);
}

Renderer::~Renderer() = default;

// Takes a renderer that the derived class created and later destroys. The text cache is tied to
// it, and Resize then sets up the playfield, the base transform and the clip.
void Renderer::Init(SDL_Renderer* renderer, int width, int height) {
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    text_ = std::make_unique<TextCache>(renderer_);
    Resize(width, height);
}

void Renderer::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    playfield_ = PlayfieldIn(width, height, playfieldAspect_);
    // Replaces the bottom entry alone. Transforms already pushed were multiplied by the old one
    // and keep its offset, so a resize belongs where nothing is pushed.
    transforms_.front() = Affine2::Translate({playfield_.x, playfield_.y});
    Camera::SetScreenSize(static_cast<int>(playfield_.width), static_cast<int>(playfield_.height));
    // While a target is active the clip in force is the target's, so it is left alone; EndTarget
    // applies the frame's clip again.
    if (renderer_ && targets_.empty()) ApplyClip();
}

void Renderer::SetPlayfieldAspect(float aspect) {
    // Zero stands for no fixed shape, and PlayfieldIn then returns the whole frame. Negative
    // values and NaN end up there too.
    playfieldAspect_ = aspect > 0 ? aspect : 0;
    Resize(width_, height_);
}

// Finds the largest centred rect of the given width-to-height ratio. A 1920 by 1080 frame at
// 0.5625 is too wide, so the height stays 1080, the width becomes 607.5 rounded to 608, and x is
// (1920 - 608) / 2 = 656.
Rect Renderer::PlayfieldIn(int frameWidth, int frameHeight, float aspect) {
    // A side of zero, as a minimised window may report, counts as 1, so the division below is
    // defined and the rect is not empty.
    const float w = static_cast<float>(std::max(frameWidth, 1)), h = static_cast<float>(std::max(frameHeight, 1));
    if (aspect <= 0) return {0, 0, w, h};
    float pw = w, ph = h;
    if (w / h > aspect) pw = std::max(1.0f, std::round(h * aspect));
    else ph = std::max(1.0f, std::round(w / aspect));
    // Rounding down keeps the origin on a whole pixel; when the spare space is odd, the right or
    // bottom bar is one pixel wider.
    return {std::floor((w - pw) * 0.5f), std::floor((h - ph) * 0.5f), pw, ph};
}

// Frees what lives in SDL textures. The base destructor does not do it, so a derived class calls
// this first in its own destructor, before SDL_DestroyRenderer.
void Renderer::ReleaseResources() {
    ReleaseFrameCache();
    text_.reset();
}

// The size drawing code should lay out in: the innermost target's while one is active, otherwise
// the playfield's, which can be smaller than the frame.
int Renderer::Width() const {
    return targets_.empty() ? static_cast<int>(playfield_.width) : targets_.back().texture->Width();
}
int Renderer::Height() const {
    return targets_.empty() ? static_cast<int>(playfield_.height) : targets_.back().texture->Height();
}

// ---- frame ----

void Renderer::Clear(Color c) {
    // A recorded clear becomes a Fill draw whose colour travels in mod. It takes its place in the
    // order, so what was drawn before it is covered again on replay.
    if (Recording() && OpenFrame()) {
        Draw d{};
        d.kind = Draw::Kind::Fill;
        d.blend = static_cast<std::uint8_t>(SDL_BLENDMODE_NONE);
        const SDL_Color k = ToSdl(c);
        d.mod[0] = k.r, d.mod[1] = k.g, d.mod[2] = k.b, d.mod[3] = k.a;
        Record(d);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
}

void Renderer::FillVerticalGradient(Color top, Color bottom) {
    transforms_.push_back(Affine2::Identity());  // the whole frame, whatever the current transform
    // With the identity on top, even the playfield's offset is gone and coordinates are raw frame
    // pixels. That is why the size comes from width_ and height_ and not from Width() and
    // Height().
    const bool frame = targets_.empty();
    const Rect all{0, 0, static_cast<float>(frame ? width_ : Width()), static_cast<float>(frame ? height_ : Height())};
    // The letterbox too: lift the playfield's clip while filling.
    if (frame && clips_.empty()) SetSdlClip(nullptr);
    FillRect(all, Fill::Vertical(all, top, bottom));
    // When the caller has pushed a clip, nothing was lifted: the gradient stays inside that clip
    // and there is nothing to put back.
    if (frame && clips_.empty()) ApplyClip();
    PopTransform();
}

bool Renderer::SavePng(const std::string& path) const {
    // Reading the frame shows it first; that changes no drawing, only when it reaches the screen.
    if (targets_.empty()) const_cast<Renderer*>(this)->FinishFrame();
    const int w = targets_.empty() ? width_ : Width(), h = targets_.empty() ? height_ : Height();
    // The surface has the same pixel format as the read below, so the rows land in it without
    // conversion.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0 &&
              detail::SavePng(shot, path.c_str());
    if (!ok) Log::Error("Screenshot to " + path + " failed: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// Fills out with rows from the top down, one 0xAARRGGBB value per pixel and no padding between
// rows. On failure it returns false, but out has already been resized, so its contents must not be
// used.
bool Renderer::ReadPixels(std::vector<std::uint32_t>& out) const {
    if (targets_.empty()) const_cast<Renderer*>(this)->FinishFrame();
    const int w = targets_.empty() ? width_ : Width(), h = targets_.empty() ? height_ : Height();
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) {
        Log::Error(std::string("Reading the frame failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

// ---- transform ----

void Renderer::PushTransform(const Affine2& t) { transforms_.push_back(transforms_.back() * t); }

// The bottom entry, which holds the playfield's offset, stays put; one pop too many is ignored.
void Renderer::PopTransform() {
    if (transforms_.size() > 1) transforms_.pop_back();
}

// The size of one screen pixel in local units: 0.5 under a scale of 2. Edge fades are built from
// it and so stay one pixel wide at any zoom. The lower bound on the scale keeps the result finite
// when something is scaled down to zero.
float Renderer::Pixel() const { return 1.0f / std::max(transforms_.back().UniformScale(), 1e-4f); }

// ---- triangle output ----

void Renderer::AddVertex(Vector2 local, Color c) {
    // The transform is applied here, so SDL receives final pixel positions. Callers sample the
    // fill in local units beforehand, which makes gradients move and turn with the shape.
    const Vector2 p = transforms_.back().Apply(local);
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = ToSdl(c);
    v.tex_coord = {0, 0};
    verts_.push_back(v);
}

// Empties both buffers even when nothing is submitted, so a culled shape cannot leak into the next
// one.
void Renderer::Flush(SDL_Texture* texture) {
    if (!indices_.empty() && !Culled())
        SubmitGeometry(texture, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    verts_.clear();
    indices_.clear();
}

// Draws a shape as nested rings, one per offset from the innermost outward, and lets SDL blend
// alpha between neighbours; a band from alpha 1 to 0 is the soft edge. Ring r starts at vertex r *
// n. With two rings of 4 points, the segment from point 3 back to point 0 gives triangles 3, 0, 4
// and 3, 4, 7.
template <class Outline>
void Renderer::EmitRings(Outline&& outline, const float* offsets, const float* alphas, int rings, const Fill& fill,
                         bool fillInterior, bool convex, bool closed) {
    if (Culled()) return;
    verts_.clear();
    indices_.clear();
    int n = -1;
    Vector2 centroid{};
    for (int r = 0; r < rings; ++r) {
        path_.clear();
        outline(offsets[r], path_);
        const int count = static_cast<int>(path_.size());
        if (n < 0) n = count;
        // The bands join point i of one ring to point i of the next, so all rings need the same
        // number of points. An outline that breaks this is dropped whole.
        if (count != n || n < 2) {
            verts_.clear();
            return;
        }
        for (const Vector2& p : path_) {
            AddVertex(p, TimesAlpha(fill.At(p), alphas[r]));
            if (r == 0) centroid += p;
        }
    }
    centroid = centroid / static_cast<float>(n);
    // An open path has no segment from its last point back to its first.
    const int segs = closed ? n : n - 1;
    for (int r = 0; r + 1 < rings; ++r) {
        // A band that is clear on both sides would cost triangles and show nothing.
        if (alphas[r] <= 0 && alphas[r + 1] <= 0) continue;
        const int b0 = r * n, b1 = (r + 1) * n;
        for (int i = 0; i < segs; ++i) {
            const int j = (i + 1) % n;
            indices_.insert(indices_.end(), {b0 + i, b0 + j, b1 + j, b0 + i, b1 + j, b1 + i});
        }
    }
    if (fillInterior && alphas[0] > 0) {
        if (convex) {
            // A fan around the centroid of ring 0 covers a convex shape, because the centroid lies
            // inside it. The extra vertex also gives the fill a colour sample in the middle.
            const int c = static_cast<int>(verts_.size());
            AddVertex(centroid, TimesAlpha(fill.At(centroid), alphas[0]));
            for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {c, i, (i + 1) % n});
        } else {
            // These indices were made for the original outline. Ring 0 has the same points in the
            // same order starting at vertex 0, so they fit it unchanged.
            indices_.insert(indices_.end(), triangles_.begin(), triangles_.end());
        }
    }
    Flush();
}

// Finds for each point the vector that, times an offset, moves both edges meeting there by that
// offset. At a square's corner with edge normals (0, -1) and (1, 0) it is (1, -1): longer than 1,
// so that the sides move by exactly 1.
void Renderer::ComputeMiters(std::span<const Vector2> p, bool closed) {
    miters_.clear();
    const int n = static_cast<int>(p.size());
    // The sign of the area tells the winding. Flipping the normals by it makes them point outward
    // for either direction, so a positive offset grows the shape.
    const float sign = Geometry::SignedArea2(p) >= 0 ? 1.0f : -1.0f;
    auto normal = [sign](Vector2 e) {
        float len = e.Magnitude();
        return len > 1e-6f ? Vector2{e.y, -e.x} * (sign / len) : Vector2{};
    };
    for (int i = 0; i < n; ++i) {
        const int prev = closed ? (i + n - 1) % n : std::max(i - 1, 0);
        const int next = closed ? (i + 1) % n : std::min(i + 1, n - 1);
        Vector2 n0 = normal(p[i] - p[prev]), n1 = normal(p[next] - p[i]);
        // An open path's ends, and edges too short to have a direction, have no normal on one side
        // and borrow the other side's.
        if (n0 == Vector2{}) n0 = n1;
        if (n1 == Vector2{}) n1 = n0;
        Vector2 m = n0 + n1;
        float len = m.Magnitude();
        // Where the path doubles straight back, the two normals cancel and their sum has no usable
        // direction; one edge's normal is taken instead.
        m = len > 1e-4f ? m / len : n1;
        float dot = m.x * n1.x + m.y * n1.y;
        miters_.push_back(m * (1.0f / std::max(dot, 0.25f)));  // miter limit of 4
    }
}

// Needs miters_ computed for these same points beforehand, since point i is moved along
// miters_[i]. A concave interior is triangulated here into triangles_, which EmitRings then reads.
void Renderer::FillOffsetPath(std::span<const Vector2> points, const float* offsets, const float* alphas, int rings,
                              const Fill& fill, bool fillInterior, bool closed) {
    const bool convex = Geometry::IsConvex(points);
    if (fillInterior && !convex) {
        triangles_.clear();
        Geometry::Triangulate(points, triangles_, scratch_);
    }
    EmitRings(
        [&](float o, std::vector<Vector2>& out) {
            for (std::size_t i = 0; i < points.size(); ++i) out.push_back(points[i] + miters_[i] * o);
        },
        offsets, alphas, rings, fill, fillInterior, convex, closed);
}

// ---- shapes ----

void Renderer::FillRect(const Rect& r, const Fill& fill) {
    if (Culled() || r.Empty()) return;
    verts_.clear();
    indices_.clear();
    // Corners run clockwise from the top left, and the two triangles share the diagonal from
    // corner 0 to corner 2. The edges get no fade, unlike those of the rounded shapes.
    const Vector2 c[4] = {r.Min(), {r.Right(), r.y}, r.Max(), {r.x, r.Bottom()}};
    for (const Vector2& p : c) AddVertex(p, fill.At(p));
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush();
}

void Renderer::FillGradient(const Rect& r, Color from, Color to, GradientDirection direction) {
    FillRect(r, Fill::Gradient(r, from, to, direction));
}

void Renderer::FillRoundedRect(const Rect& r, float radius, const Fill& fill) {
    if (r.Empty()) return;
    const float h = Pixel() * 0.5f;
    // The fade runs from half a pixel inside the edge to half a pixel outside. On a shape thinner
    // than a pixel the inner ring stops at the middle instead of turning inside out.
    const float inset = std::min(h, std::min(r.width, r.height) * 0.5f);
    // A corner can take up at most half the shorter side: radius 50 on a 100 by 40 rect becomes
    // 20.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // Chosen once, for the outer ring, and used for both, because EmitRings needs equal point
    // counts.
    const int segs = Geometry::CornerSegments((radius + h) / Pixel());
    const float offsets[2] = {-inset, h};
    const float alphas[2] = {1.0f, 0.0f};
    EmitRings(
        [&](float o, std::vector<Vector2>& out) {
            Geometry::RoundedRectPath(r.Expanded(o), std::max(0.0f, radius + o), segs, out);
        },
        offsets, alphas, 2, fill, true, true, true);
}

void Renderer::StrokeRoundedRect(const Rect& r, float radius, float thickness, const Fill& fill) {
    if (r.Empty() || thickness <= 0) return;
    const float px = Pixel(), h = px * 0.5f;
    const float limit = std::min(r.width, r.height) * 0.5f;
    // At least one pixel wide, so a hairline does not break up, and at most half the rect, where
    // the borders of opposite sides meet.
    const float t = std::min(std::max(thickness, px), limit);
    // A line thinner than a pixel is drawn one pixel wide but fainter: a quarter of a pixel gives
    // alpha 0.25, the same amount of ink.
    const float a = std::min(1.0f, thickness / px);
    radius = std::clamp(radius, 0.0f, limit);
    const int segs = Geometry::CornerSegments((radius + h) / px);
    // The border lies inside the rect, as a panel's frame does.
    const float offsets[4] = {std::max(-t - h, -limit), -t + h, -h, h};
    // With thickness 4 at one unit per pixel the rings lie at -4.5, -3.5, -0.5 and 0.5: full
    // strength between the middle two and a one-pixel fade on either side.
    const float alphas[4] = {0.0f, a, a, 0.0f};
    EmitRings(
        [&](float o, std::vector<Vector2>& out) {
            Geometry::RoundedRectPath(r.Expanded(o), std::max(0.0f, radius + o), segs, out);
        },
        offsets, alphas, 4, fill, false, true, true);
}

void Renderer::FillCircle(Vector2 center, float radius, const Fill& fill) { FillEllipse(center, {radius, radius}, fill); }

void Renderer::FillEllipse(Vector2 center, Vector2 radii, const Fill& fill) {
    if (radii.x <= 0 || radii.y <= 0) return;
    const float px = Pixel(), h = px * 0.5f;
    // The larger radius sets the segment count, so the longer axis stays as smooth as a circle of
    // that size.
    const int segs = Geometry::CircleSegments(std::max(radii.x, radii.y) / px);
    const float offsets[2] = {-std::min(h, std::min(radii.x, radii.y)), h};
    const float alphas[2] = {1.0f, 0.0f};
    EmitRings([&](float o, std::vector<Vector2>& out) { Geometry::EllipsePath(center, {radii.x + o, radii.y + o}, segs, out); },
              offsets, alphas, 2, fill, true, true, true);
}

void Renderer::StrokeCircle(Vector2 center, float radius, float thickness, const Fill& fill) {
    if (radius <= 0 || thickness <= 0) return;
    const float px = Pixel(), h = px * 0.5f;
    // The stroke is centred on the radius, half to each side, where StrokeRoundedRect keeps its
    // border inside. Thickness 4 at one unit per pixel gives rings at -2.5, -1.5, 1.5 and 2.5.
    const float t = std::max(thickness, px) * 0.5f;
    const float a = std::min(1.0f, thickness / px);
    const int segs = Geometry::CircleSegments((radius + t) / px);
    const float offsets[4] = {std::max(-t - h, -radius), -t + h, t - h, t + h};
    const float alphas[4] = {0.0f, a, a, 0.0f};
    EmitRings([&](float o, std::vector<Vector2>& out) { Geometry::EllipsePath(center, {radius + o, radius + o}, segs, out); },
              offsets, alphas, 4, fill, false, true, true);
}

void Renderer::StrokeArc(Vector2 center, float radius, float thickness, float fromDegrees, float toDegrees,
                         const Fill& fill, bool roundCaps) {
    if (radius <= 0 || thickness <= 0 || fromDegrees == toDegrees) return;
    const float px = Pixel(), h = px * 0.5f;
    const float t = std::max(thickness, px) * 0.5f;
    const float a = std::min(1.0f, thickness / px);
    const float sweep = std::fabs(toDegrees - fromDegrees) / 360.0f;
    // The arc gets its share of a full circle's segments: a quarter turn of a circle worth 64 gets
    // 16. At least two are kept, so a tiny arc still bends.
    const int segs = std::max(2, static_cast<int>(std::ceil(Geometry::CircleSegments((radius + t) / px) * sweep)));
    const float offsets[4] = {std::max(-t - h, -radius), -t + h, t - h, t + h};
    const float alphas[4] = {0.0f, a, a, 0.0f};
    EmitRings(
        [&](float o, std::vector<Vector2>& out) { Geometry::ArcPath(center, radius + o, fromDegrees, toDegrees, segs, out); },
        offsets, alphas, 4, fill, false, true, false);
    // The arc's own ends are cut straight. A circle as wide as the stroke, centred on the arc's
    // middle line at each end, rounds them off.
    if (roundCaps) {
        for (float deg : {fromDegrees, toDegrees}) {
            const float rad = deg * Mathf::Deg2Rad;
            FillCircle(center + Vector2{std::cos(rad), std::sin(rad)} * radius, thickness * 0.5f, fill);
        }
    }
}

// Works on a cleaned copy in base_, so points must not be a view of base_ itself. DrawLine passes
// line_ for that reason.
void Renderer::FillPolygon(std::span<const Vector2> points, const Fill& fill) {
    base_.assign(points.begin(), points.end());
    // Repeated points (and a closing copy of the first) would give zero-length edges.
    base_.erase(std::unique(base_.begin(), base_.end()), base_.end());
    while (base_.size() > 1 && base_.front() == base_.back()) base_.pop_back();
    // Tested after the clean-up: four points of which two repeat leave two, and those enclose no
    // area.
    if (base_.size() < 3 || Culled()) return;
    ComputeMiters(base_, true);
    const float h = Pixel() * 0.5f;
    const float offsets[2] = {-h, h};
    const float alphas[2] = {1.0f, 0.0f};
    FillOffsetPath(base_, offsets, alphas, 2, fill, true, true);
}

void Renderer::StrokePolyline(std::span<const Vector2> points, float thickness, const Fill& fill, bool closed) {
    base_.assign(points.begin(), points.end());
    base_.erase(std::unique(base_.begin(), base_.end()), base_.end());
    // An open line may end where it began, so its last point stays; on a closed one the same point
    // would make an edge of zero length.
    if (closed)
        while (base_.size() > 1 && base_.front() == base_.back()) base_.pop_back();
    if (base_.size() < 2 || thickness <= 0 || Culled()) return;
    ComputeMiters(base_, closed);
    const float px = Pixel(), h = px * 0.5f;
    const float t = std::max(thickness, px) * 0.5f;
    const float a = std::min(1.0f, thickness / px);
    // Thickness 2 at one unit per pixel puts the rings at -1.5, -0.5, 0.5 and 1.5. The offsets are
    // the same on both sides, so it does not matter which way an open line's normals point.
    const float offsets[4] = {-t - h, -t + h, t - h, t + h};
    const float alphas[4] = {0.0f, a, a, 0.0f};
    FillOffsetPath(base_, offsets, alphas, 4, fill, false, closed);
}

// Builds one capsule outline and fills it as a polygon: a half circle around the far end, then one
// around the near end. The straight sides appear where the polygon joins the arcs. For a line to
// the right the first arc runs from -90 to 90 degrees and the second from 90 to 270.
void Renderer::DrawLine(Vector2 from, Vector2 to, float thickness, const Fill& fill) {
    if (thickness <= 0) return;
    const float r = thickness * 0.5f;
    const Vector2 d = to - from;
    // Two points this close give no reliable direction, so the line becomes a dot as wide as the
    // stroke.
    if (d.Magnitude() < 1e-4f) {
        FillCircle(from, r, fill);
        return;
    }
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Each cap is half a circle and gets half its segments, but no fewer than four, so thin lines
    // keep rounded ends.
    const int segs = std::max(4, Geometry::CircleSegments(r / Pixel()) / 2);
    line_.clear();
    Geometry::ArcPath(to, r, angle - 90.0f, angle + 90.0f, segs, line_);
    Geometry::ArcPath(from, r, angle + 90.0f, angle + 270.0f, segs, line_);
    FillPolygon(line_, fill);
}

// ---- shadows ----

void Renderer::DrawShadow(const Rect& rect, float radius, const Shadow& s) {
    // The spread grows the rect on every side, or shrinks it when negative; a rect shrunk to
    // nothing casts no shadow.
    const Rect r = rect.Offset(s.offset).Expanded(s.spread);
    if (r.Empty() || s.color.a <= 0) return;
    // Without blur the edge still fades over one pixel, so a hard shadow is not jagged.
    const float blur = std::max(s.blur, Pixel());
    const float rad = std::clamp(radius + s.spread, 0.0f, std::min(r.width, r.height) * 0.5f);
    // Leaves the innermost ring at least one pixel across on its shorter side. On a shape 4 units
    // high at one unit per pixel the limit is 1.5, so a blur of 8 gives -1.5, -1.5, 0, 2 and 4.
    const float maxInset = std::min(r.width, r.height) * 0.5f - 0.5f * Pixel();
    float offsets[5];
    for (int k = 0; k < 5; ++k) offsets[k] = std::max(kShadowSteps[k] * blur * 0.5f, -maxInset);
    const int segs = Geometry::CornerSegments((rad + blur) / Pixel());
    EmitRings(
        [&](float o, std::vector<Vector2>& out) {
            Geometry::RoundedRectPath(r.Expanded(o), std::max(0.0f, rad + o), segs, out);
        },
        offsets, kShadowAlphas, 5, Fill(s.color), true, true, true);
}

void Renderer::DrawCircleShadow(Vector2 center, float radius, const Shadow& s) {
    const float r = radius + s.spread;
    if (r <= 0 || s.color.a <= 0) return;
    const float blur = std::max(s.blur, Pixel());
    const Vector2 c = center + s.offset;
    float offsets[5];
    // The same limit for a circle: the innermost ring keeps a radius of at least half a pixel.
    for (int k = 0; k < 5; ++k) offsets[k] = std::max(kShadowSteps[k] * blur * 0.5f, -r + 0.5f * Pixel());
    const int segs = Geometry::CircleSegments((r + blur) / Pixel());
    EmitRings([&](float o, std::vector<Vector2>& out) { Geometry::EllipsePath(c, {r + o, r + o}, segs, out); },
              offsets, kShadowAlphas, 5, Fill(s.color), true, true, true);
}

// An arbitrary outline cannot be expanded like a rect, so the shadow is pushed out along the
// miters and the spread is added to each ring's offset. Uses base_ and miters_, as FillPolygon
// does.
void Renderer::DrawPolygonShadow(std::span<const Vector2> points, const Shadow& s) {
    if (points.size() < 3 || s.color.a <= 0 || Culled()) return;
    base_.clear();
    for (const Vector2& p : points) base_.push_back(p + s.offset);
    base_.erase(std::unique(base_.begin(), base_.end()), base_.end());
    while (base_.size() > 1 && base_.front() == base_.back()) base_.pop_back();
    if (base_.size() < 3) return;
    ComputeMiters(base_, true);
    // The bounding box serves only to measure the shape for the inset limit.
    Vector2 lo = base_[0], hi = base_[0];
    for (const Vector2& p : base_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Insetting a concave outline far folds it over itself; a quarter of its size stays safe.
    const float maxInset = std::min(hi.x - lo.x, hi.y - lo.y) * 0.25f;
    const float blur = std::max(s.blur, Pixel());
    float offsets[5];
    for (int k = 0; k < 5; ++k) offsets[k] = std::max(kShadowSteps[k] * blur * 0.5f + s.spread, -maxInset);
    FillOffsetPath(base_, offsets, kShadowAlphas, 5, Fill(s.color), true, true);
}

// ---- text ----

void Renderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty() || Culled() || !text_) return;
    const float scale = std::max(transforms_.back().UniformScale(), 1e-4f);
    // Glyphs are made at their size on screen rather than stretched: size 20 under a scale of 1.5
    // asks for 30 pixels. The entry's sizes are divided by the same scale below to get back to
    // local units.
    const int px = static_cast<int>(std::lround(style.size * scale));
    const int outlinePx = static_cast<int>(std::lround(style.outline * scale));
    const int wrap = static_cast<int>(std::lround(style.wrapWidth * scale));
    const TextCache::Entry* e = text_->Get(text, px, outlinePx, wrap, style.align);
    if (!e) return;
    const float w = static_cast<float>(e->width) / scale, h = static_cast<float>(e->height) / scale;
    float x = box.x, y = box.y;
    if (style.align == TextAlign::Center) x = box.x + (box.width - w) * 0.5f;
    if (style.align == TextAlign::Right) x = box.Right() - w;
    if (style.verticalAlign == VerticalAlign::Middle) y = box.y + (box.height - h) * 0.5f;
    if (style.verticalAlign == VerticalAlign::Bottom) y = box.Bottom() - h;
    const Rect dest{x, y, w, h};
    // The outline image reaches this far beyond the text on each side, so it is placed that much
    // further up and left to line up with the fill.
    const float o = static_cast<float>(e->outlinePx) / scale;
    int ow = 0, oh = 0;
    if (e->outline) SDL_QueryTexture(e->outline, nullptr, nullptr, &ow, &oh);
    const Rect outlineDest{x - o, y - o, static_cast<float>(ow) / scale, static_cast<float>(oh) / scale};
    const Rect whole{0, 0, static_cast<float>(e->width), static_cast<float>(e->height)};
    const Rect outlineWhole{0, 0, static_cast<float>(ow), static_cast<float>(oh)};

    auto draw = [&](SDL_Texture* t, const Rect& d, const Rect& src, Color tint) {
        // The cached texture is white in effect and tinted per use. Shadow and text may share one
        // texture, so the tint must be set right before each submit, where Record reads it back.
        SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
        SDL_SetTextureAlphaMod(t, Channel(tint.a));
        const Affine2& T = transforms_.back();
        // SDL turns a copy around the centre of its destination, so the centre is transformed and
        // an upright rect of the scaled size is built around it.
        const Vector2 c = T.Apply(d.Center());
        const float sx = T.ScaleX(), sy = T.ScaleY(), angle = T.AngleDegrees();
        SDL_FRect fr{c.x - d.width * sx * 0.5f, c.y - d.height * sy * 0.5f, d.width * sx, d.height * sy};
        if (std::fabs(angle) < 0.01f) {
            // Whole pixels keep glyphs sharp.
            fr.x = std::round(fr.x);
            fr.y = std::round(fr.y);
        }
        const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                         static_cast<int>(src.height)};
        SubmitCopy(t, s, fr, angle);
    };

    if (style.shadowColor.a > 0 && (style.shadowOffset.x != 0 || style.shadowOffset.y != 0)) {
        // With an outline, its image is the fuller silhouette, so it casts the shadow. The order
        // of the draws matters: shadow, outline, then the fill on top.
        if (e->outline) draw(e->outline, outlineDest.Offset(style.shadowOffset), outlineWhole, style.shadowColor);
        else draw(e->fill, dest.Offset(style.shadowOffset), whole, style.shadowColor);
    }
    if (e->outline && style.outlineColor.a > 0) draw(e->outline, outlineDest, outlineWhole, style.outlineColor);
    draw(e->fill, dest, whole, style.color);
}

void Renderer::DrawText(std::string_view text, Vector2 anchor, const TextStyle& style) {
    // In a box of no size the alignment works around the point itself: centred text starts at
    // anchor.x - w / 2, and right-aligned text ends at anchor.x.
    DrawText(text, Rect{anchor.x, anchor.y, 0, 0}, style);
}

Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style) {
    if (!text_) return {};
    const float scale = std::max(transforms_.back().UniformScale(), 1e-4f);
    // Rounds size and wrap width the way DrawText does, so that the measure matches what is drawn
    // under the current transform. Measuring under another scale can give a slightly different
    // answer.
    const int px = static_cast<int>(std::lround(style.size * scale));
    const int wrap = static_cast<int>(std::lround(style.wrapWidth * scale));
    Vector2 s = text_->Measure(text, px, wrap) / scale;
    // The outline adds its width on both sides: an outline of 2 makes the result 4 larger each
    // way. Text without width stays at its measured size.
    if (s.x > 0) s = s + Vector2{2 * style.outline, 2 * style.outline};
    return s;
}

// ---- images ----

std::unique_ptr<Texture> Renderer::LoadTexture(const std::string& path) { return Texture::Load(renderer_, path); }
std::unique_ptr<Texture> Renderer::CreateTexture(SDL_Surface* surface) { return Texture::FromSurface(renderer_, surface); }

// The common end of the image calls: sets the tint, places the quad on the screen and submits it.
// Source is in texels, dest in local units.
void Renderer::EmitTexturedQuad(const Texture& texture, const Rect& dest, const Rect& src, Color tint) {
    if (dest.Empty() || src.Empty()) return;
    SDL_Texture* t = texture.Sdl();
    SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(t, Channel(tint.a));
    const Affine2& T = transforms_.back();
    const float angle = T.AngleDegrees();
    SDL_FRect fr;
    if (std::fabs(angle) < 0.01f) {
        // Rounding both edges (not the size) keeps neighbouring slices free of seams.
        const Vector2 lo = T.Apply(dest.Min()), hi = T.Apply(dest.Max());
        // The corners are sorted because a mirroring transform swaps them and would give a
        // negative size. Slices from 10 to 20.4 and from 20.4 to 30 both round the shared edge to
        // 20, so they meet exactly.
        const float x0 = std::round(std::min(lo.x, hi.x)), x1 = std::round(std::max(lo.x, hi.x));
        const float y0 = std::round(std::min(lo.y, hi.y)), y1 = std::round(std::max(lo.y, hi.y));
        fr = {x0, y0, x1 - x0, y1 - y0};
    } else {
        const Vector2 c = T.Apply(dest.Center());
        const float w = dest.width * T.ScaleX(), h = dest.height * T.ScaleY();
        fr = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }
    const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    // Rounding can shrink a thin slice to nothing on the screen or in the texture, so this is
    // tested again after it.
    if (fr.w <= 0 || fr.h <= 0 || s.w <= 0 || s.h <= 0) return;
    SubmitCopy(t, s, fr, angle);
}

// A null source means the whole texture; otherwise it is a part of it in texels.
void Renderer::DrawTexture(const Texture& texture, const Rect& dest, Color tint, const Rect* source) {
    if (Culled()) return;
    const Rect whole{0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    EmitTexturedQuad(texture, dest, source ? *source : whole, tint);
}

// Here uv counts in repeats of the texture. The area is cut wherever u or v crosses a whole
// number, and each piece is a plain copy. With uv.x 0.25 and width 1.5 the pieces are 0.25 to 1
// and 1 to 1.75, each filling half of dest.
void Renderer::DrawTextureUv(const Texture& texture, const Rect& dest, const Rect& uv, Color tint) {
    // The negated tests turn away NaN as well as zero and negative sizes, which the loops and
    // divisions below could not handle.
    if (Culled() || dest.Empty() || !(uv.width > 0) || !(uv.height > 0)) return;
    // More repeats than this are not a picture but noise; they are left out.
    constexpr float kMaxRepeats = 64.0f;
    const float uw = std::min(uv.width, kMaxRepeats), vh = std::min(uv.height, kMaxRepeats);
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // Only the offset's fraction matters, which keeps a long-scrolled offset precise.
    const float u0 = uv.x - std::floor(uv.x), v0 = uv.y - std::floor(uv.y);
    // The small margin stops the loop when rounding leaves a sliver too thin to draw. There is no
    // step in the header: v moves to vEnd at the bottom.
    for (float v = v0; v < v0 + vh - 1e-6f;) {
        const float vEnd = std::min(std::floor(v) + 1.0f, v0 + vh);
        // Both ends are measured from the same whole number, so a piece that reaches the next
        // repeat ends at 1 and not at 0.
        const float fy0 = v - std::floor(v), fy1 = vEnd - std::floor(v);
        const float y0 = dest.y + (v - v0) / vh * dest.height, y1 = dest.y + (vEnd - v0) / vh * dest.height;
        for (float u = u0; u < u0 + uw - 1e-6f;) {
            const float uEnd = std::min(std::floor(u) + 1.0f, u0 + uw);
            const float fx0 = u - std::floor(u), fx1 = uEnd - std::floor(u);
            const float x0 = dest.x + (u - u0) / uw * dest.width, x1 = dest.x + (uEnd - u0) / uw * dest.width;
            EmitTexturedQuad(texture, Rect{x0, y0, x1 - x0, y1 - y0},
                             Rect{fx0 * tw, fy0 * th, (fx1 - fx0) * tw, (fy1 - fy0) * th}, tint);
            u = uEnd;
        }
        v = vEnd;
    }
}

// Cuts the texture into three columns and three rows. Corners keep their scaled size, edges
// stretch along one axis and the centre along both. Pieces without area, such as those of a zero
// border, are dropped by EmitTexturedQuad.
void Renderer::DrawNineSlice(const Texture& texture, const Rect& dest, const SliceBorders& b, Color tint,
                             float borderScale) {
    if (Culled() || dest.Empty()) return;
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // borderScale changes the borders on the screen only; the cuts in the texture stay at the
    // unscaled widths.
    float l = b.left * borderScale, r = b.right * borderScale, t = b.top * borderScale, btm = b.bottom * borderScale;
    // A rect narrower than its borders shrinks them in proportion rather than folding over.
    if (l + r > dest.width && l + r > 0) {
        // Borders of 20 and 20 in a rect 30 wide get k = 0.75 and become 15 each, which leaves the
        // middle column no width.
        const float k = dest.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + btm > dest.height && t + btm > 0) {
        const float k = dest.height / (t + btm);
        t *= k;
        btm *= k;
    }
    const float sx[4] = {0, b.left, tw - b.right, tw};
    const float sy[4] = {0, b.top, th - b.bottom, th};
    const float dx[4] = {dest.x, dest.x + l, dest.Right() - r, dest.Right()};
    const float dy[4] = {dest.y, dest.y + t, dest.Bottom() - btm, dest.Bottom()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EmitTexturedQuad(texture, Rect::MinMax({dx[col], dy[row]}, {dx[col + 1], dy[row + 1]}),
                             Rect::MinMax({sx[col], sy[row]}, {sx[col + 1], sy[row + 1]}), tint);
}

// ---- clipping ----

void Renderer::PushClip(const Rect& r) {
    const Affine2& T = transforms_.back();
    // SDL clips to upright rects, so a rotated rect is clipped to the box around its four corners,
    // which is larger than the rect itself.
    const Vector2 c[4] = {T.Apply(r.Min()), T.Apply({r.Right(), r.y}), T.Apply(r.Max()), T.Apply({r.x, r.Bottom()})};
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect screen = Rect::MinMax(lo, hi);
    // Clips below clipBase were pushed before the current target began and are in another
    // surface's pixels, so they must not limit drawing here.
    const std::size_t base = targets_.empty() ? 0 : targets_.back().clipBase;
    // Each entry already includes the ones beneath it, so ApplyClip needs to look at the top one
    // alone. An empty result is pushed too, which keeps PushClip and PopClip paired.
    if (clips_.size() > base) screen = Rect::Intersect(screen, clips_.back());
    else if (targets_.empty() && HasLetterbox()) screen = Rect::Intersect(screen, playfield_);
    clips_.push_back(screen);
    ApplyClip();
}

void Renderer::PopClip() {
    const std::size_t base = targets_.empty() ? 0 : targets_.back().clipBase;
    // A pop inside a target cannot remove a clip that was pushed outside it.
    if (clips_.size() > base) clips_.pop_back();
    ApplyClip();
}

// Brings the clip in line with the stacks: the top clip of the current surface, else the playfield
// when the frame has bars, else none. Called after each change of clip or target.
void Renderer::ApplyClip() {
    const std::size_t base = targets_.empty() ? 0 : targets_.back().clipBase;
    if (clips_.size() <= base && !(targets_.empty() && HasLetterbox())) {
        clipEmpty_ = false;
        SetSdlClip(nullptr);
        return;
    }
    const Rect& c = clips_.size() > base ? clips_.back() : playfield_;
    // Rounds outward so that partly covered pixels stay visible: 10.3 to 20.2 becomes 10 to 21.
    const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    const int x1 = static_cast<int>(std::ceil(c.Right())), y1 = static_cast<int>(std::ceil(c.Bottom()));
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    const SDL_Rect sr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SetSdlClip(&sr);
}

// ---- render targets ----

std::unique_ptr<Texture> Renderer::CreateTarget(int width, int height) {
    return Texture::CreateTarget(renderer_, width, height);
}

// Redirects drawing into a texture until EndTarget; calls may nest. A texture that is refused
// pushes nothing, so EndTarget must not be called for it, or it would end the enclosing target.
void Renderer::BeginTarget(Texture& target, Color clear) {
    if (!target.IsTarget()) {
        Log::Error("BeginTarget needs a texture made by CreateTarget");
        return;
    }
    // Draws of this frame that showed the target's old content are painted before it changes.
    TextureChanging(target.Sdl());
    detail::MarkTextureChanged(target.Sdl());
    // Remembering the clip depth hides the outer clips while this target is active and tells
    // EndTarget how far to cut back.
    targets_.push_back({&target, clips_.size()});
    // Pushed as it is, not multiplied through PushTransform: inside the target, coordinates start
    // at its own top left corner.
    transforms_.push_back(Affine2::Identity());
    SDL_SetRenderTarget(renderer_, target.Sdl());
    ApplyClip();
    Clear(clear);
}

void Renderer::EndTarget() {
    if (targets_.empty()) return;
    const TargetFrame f = targets_.back();
    targets_.pop_back();
    // Drops any clips still open inside the target. The transform stack has no such mark: one
    // entry is popped, so pushes made inside must have been popped already.
    clips_.resize(f.clipBase);
    PopTransform();
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : targets_.back().texture->Sdl());
    ApplyClip();
}

// ---- what reaches SDL, and the frame cache ----

namespace {

constexpr int kTile = 32;  // pixels of a cache tile's side
// Where each tile's hash starts. A tile that no draw touches in two successive frames holds this
// value both times and counts as unchanged.
constexpr std::uint64_t kSeed = 0x51ED270B27A1C3F5ull;
// Every rect painted sends each draw that touches it to the rasteriser once more; past this many
// rects one rect around them all costs less time and memory.
constexpr std::size_t kMaxDirtyRects = 6;

Renderer* gRecording = nullptr;  // the renderer whose frame is being recorded

// The result depends on the order of the calls, so two overlapping draws that change places alter
// the tile's hash even though the set of draws is the same.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

std::uint64_t HashBytes(const void* data, std::size_t n, std::uint64_t h) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, b += 8) {
        std::uint64_t w;
        std::memcpy(&w, b, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    // n is now the count of bytes left over, 0 to 7. The 20 bytes of one SDL_Vertex go in as two
    // words and a tail of 4. memcpy is used because the data need not be aligned for 64-bit reads.
    std::uint64_t tail = 0;
    std::memcpy(&tail, b, n);
    return Mix(h, tail ^ (static_cast<std::uint64_t>(n) << 56));
}

// Rects here are left, top, right, bottom, with right and bottom just outside. Returns false for
// an empty overlap, though out is written all the same.
bool Intersect(const int* a, const int* b, int* out) {
    out[0] = std::max(a[0], b[0]);
    out[1] = std::max(a[1], b[1]);
    out[2] = std::min(a[2], b[2]);
    out[3] = std::min(a[3], b[3]);
    return out[0] < out[2] && out[1] < out[3];
}

}  // namespace

// Draws at once, or copies the triangles into the cache. The copy is needed because verts_ and
// indices_ are reused by the next shape. Indices stay relative to the draw's own first vertex, and
// positions in the cache are kept as numbers since its vectors may move when they grow.
void Renderer::SubmitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // OpenFrame can fail and turn the cache off, and then the draw goes straight to SDL instead of
    // being lost.
    if (!Recording() || !OpenFrame()) {
        SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    Draw d{};
    d.kind = Draw::Kind::Geometry;
    d.texture = texture;
    d.firstVertex = static_cast<int>(cache_.vertices.size());
    d.vertexCount = vertexCount;
    d.firstIndex = static_cast<int>(cache_.indices.size());
    d.indexCount = indexCount;
    cache_.vertices.insert(cache_.vertices.end(), vertices, vertices + vertexCount);
    cache_.indices.insert(cache_.indices.end(), indices, indices + indexCount);
    Record(d);
}

void Renderer::SubmitCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, double angle) {
    if (!Recording() || !OpenFrame()) {
        SDL_RenderCopyExF(renderer_, texture, &source, &dest, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    Draw d{};
    d.kind = Draw::Kind::Copy;
    d.texture = texture;
    d.source[0] = static_cast<float>(source.x), d.source[1] = static_cast<float>(source.y);
    d.source[2] = static_cast<float>(source.w), d.source[3] = static_cast<float>(source.h);
    d.dest[0] = dest.x, d.dest[1] = dest.y, d.dest[2] = dest.w, d.dest[3] = dest.h;
    d.angle = angle;
    Record(d);
}

// While recording, the clip is just remembered, as edges rather than a size, and Record attaches
// it to each draw. SDL's own clip is set during replay.
void Renderer::SetSdlClip(const SDL_Rect* clip) {
    if (!Recording()) {
        SDL_RenderSetClipRect(renderer_, clip);
        return;
    }
    cache_.clipped = clip != nullptr;
    if (clip) {
        cache_.clip[0] = clip->x, cache_.clip[1] = clip->y;
        cache_.clip[2] = clip->x + clip->w, cache_.clip[3] = clip->y + clip->h;
    }
}

// Vertices are passed on without AddVertex, so they must already be in the surface's pixels; the
// transform stack does not touch them, while the clip does.
void Renderer::DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (Culled() || vertices.empty() || indices.empty()) return;
    SubmitGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                   static_cast<int>(indices.size()));
}

void Renderer::SetFrameCache(bool on) {
    if (on == cache_.enabled) return;
    // Draws already recorded must reach the window first, since releasing the cache throws them
    // away.
    if (!on) FinishFrame();
    ReleaseFrameCache();
    // Only where the frame can be kept in a texture.
    cache_.enabled = on && renderer_ && SDL_RenderTargetSupported(renderer_);
    // The clip in force now is recorded from here on (or goes to SDL again).
    if (targets_.empty()) ApplyClip();
}

// Drops the texture and any recorded draws without painting them. The enabled flag is left as it
// is, so with the cache on the next recorded draw makes a new texture, which allDirty has painted
// whole.
void Renderer::ReleaseFrameCache() {
    if (gRecording == this) gRecording = nullptr;
    if (cache_.frame) SDL_DestroyTexture(cache_.frame);
    cache_.frame = nullptr;
    cache_.open = false;
    cache_.allDirty = true;
    cache_.painted = 0;
    cache_.draws.clear();
    cache_.vertices.clear();
    cache_.indices.clear();
}

// Begins a recorded frame on its first draw; later calls return at once. Makes the texture anew
// when the frame size has changed, and resets the tile hashes. False means that the cache is now
// off and the caller must draw directly.
bool Renderer::OpenFrame() {
    if (cache_.open) return true;
    if (!cache_.frame || cache_.width != width_ || cache_.height != height_) {
        if (cache_.frame) SDL_DestroyTexture(cache_.frame);
        cache_.frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         std::max(width_, 1), std::max(height_, 1));
        if (!cache_.frame) {
            Log::Warning(std::string("Frame cache off, its texture not made: ") + SDL_GetError());
            cache_.enabled = false;
            ApplyClip();  // the clip goes to SDL itself again
            return false;
        }
        // The copy to the window must replace what is there, so the texture's alpha is not to be
        // blended.
        SDL_SetTextureBlendMode(cache_.frame, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(cache_.frame, SDL_ScaleModeNearest);
        cache_.width = width_;
        cache_.height = height_;
        // Rounds up so that the last column covers the rest: a width of 100 gives 4 columns, the
        // last one 4 pixels wide.
        cache_.columns = (width_ + kTile - 1) / kTile;
        cache_.rows = (height_ + kTile - 1) / kTile;
        // Room for the most rects a frame can mark, so a busy frame never grows the lists.
        const std::size_t most = 4 * static_cast<std::size_t>(cache_.columns) * static_cast<std::size_t>(cache_.rows);
        // Each rect takes four ints, and there cannot be more separate runs than tiles.
        cache_.runs.reserve(most);
        cache_.dirty.reserve(most);
        cache_.allDirty = true;
    }
    const std::size_t tiles = static_cast<std::size_t>(cache_.columns) * static_cast<std::size_t>(cache_.rows);
    cache_.tiles.assign(tiles, kSeed);
    // After a change in the number of tiles the old hashes belong to other places and cannot be
    // compared, so the whole frame is painted.
    if (cache_.lastTiles.size() != tiles) {
        cache_.lastTiles.assign(tiles, 0);
        cache_.allDirty = true;
    }
    ++cache_.frameNumber;
    cache_.open = true;
    cache_.painted = 0;
    gRecording = this;
    return true;
}

// Finds which pixels a draw can touch, captures the SDL state it depends on, hashes all of it and
// mixes the hash into each tile under it. Geometry must already be at the end of the cache's
// vertex and index lists.
void Renderer::Record(Draw& d) {
    const int frame[4] = {0, 0, cache_.width, cache_.height};
    d.clipped = cache_.clipped && d.kind != Draw::Kind::Fill;  // a clear ignores the clip
    if (d.clipped) std::copy(cache_.clip, cache_.clip + 4, d.clip);
    else std::copy(frame, frame + 4, d.clip);
    int box[4] = {0, 0, cache_.width, cache_.height};
    if (d.kind == Draw::Kind::Geometry) {
        const SDL_Vertex* v = cache_.vertices.data() + d.firstVertex;
        float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < d.vertexCount; ++i) {
            x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
        }
        if (!(x1 >= x0) || !(y1 >= y0)) x0 = y0 = -1e9f, x1 = y1 = 1e9f;  // NaN: anywhere
        // One pixel of margin allows for pixels the rasteriser touches at the edge: 10.2 to 20.7
        // becomes 9 to 22. The bounds are capped first, because converting a huge float to int is
        // undefined.
        box[0] = static_cast<int>(std::floor(std::max(x0, -1e6f))) - 1;
        box[1] = static_cast<int>(std::floor(std::max(y0, -1e6f))) - 1;
        box[2] = static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 1;
        box[3] = static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 1;
    } else if (d.kind == Draw::Kind::Copy) {
        float x0 = d.dest[0], y0 = d.dest[1], x1 = d.dest[0] + d.dest[2], y1 = d.dest[1] + d.dest[3];
        if (d.angle != 0) {
            const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            // Half the diagonal reaches every corner at any angle: a 30 by 40 copy stays within 25
            // of its centre.
            const float r = 0.5f * std::sqrt(d.dest[2] * d.dest[2] + d.dest[3] * d.dest[3]);
            x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
        }
        if (!(x1 >= x0) || !(y1 >= y0)) x0 = y0 = -1e9f, x1 = y1 = 1e9f;
        box[0] = static_cast<int>(std::floor(std::max(x0, -1e6f))) - 1;
        box[1] = static_cast<int>(std::floor(std::max(y0, -1e6f))) - 1;
        box[2] = static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 1;
        box[3] = static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 1;
    }
    if (!Intersect(box, d.clip, d.box)) {
        // Paints nothing: not kept.
        if (d.kind == Draw::Kind::Geometry) {
            // This draw's data was added last, so cutting the lists back to its start removes
            // nothing else.
            cache_.vertices.resize(static_cast<std::size_t>(d.firstVertex));
            cache_.indices.resize(static_cast<std::size_t>(d.firstIndex));
        }
        return;
    }
    // Blend mode and tint are read now, because the same texture may be tinted differently for the
    // next draw long before this one is replayed.
    if (d.texture) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(d.texture, &mode);
        d.blend = static_cast<std::uint8_t>(mode);
        SDL_GetTextureColorMod(d.texture, &d.mod[0], &d.mod[1], &d.mod[2]);
        SDL_GetTextureAlphaMod(d.texture, &d.mod[3]);
    } else if (d.kind == Draw::Kind::Geometry) {
        // Triangles without a texture blend by the renderer's own draw mode, so that is the one to
        // keep.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        d.blend = static_cast<std::uint8_t>(mode);
    }
    std::uint64_t h = Mix(kSeed, static_cast<std::uint64_t>(d.kind));
    h = Mix(h, d.blend);
    h = Mix(h, (std::uint64_t{d.mod[0]} << 24) | (std::uint64_t{d.mod[1]} << 16) | (std::uint64_t{d.mod[2]} << 8) | d.mod[3]);
    // d began zeroed and clip is filled in either case above, so the same draw hashes the same
    // bytes in each frame.
    h = HashBytes(d.clip, sizeof d.clip, h);
    if (d.texture) {
        const std::uint64_t serial = detail::TextureSerial(d.texture);
        // A texture of unknown origin may change unseen: its draw is painted every frame.
        h = Mix(h, serial ? serial : ~cache_.frameNumber);
    }
    if (d.kind == Draw::Kind::Geometry) {
        h = HashBytes(cache_.vertices.data() + d.firstVertex, sizeof(SDL_Vertex) * static_cast<std::size_t>(d.vertexCount), h);
        h = HashBytes(cache_.indices.data() + d.firstIndex, sizeof(int) * static_cast<std::size_t>(d.indexCount), h);
    } else if (d.kind == Draw::Kind::Copy) {
        h = HashBytes(d.source, sizeof d.source, h);
        h = HashBytes(d.dest, sizeof d.dest, h);
        h = HashBytes(&d.angle, sizeof d.angle, h);
    }
    d.hash = h;
    // The box's right edge is exclusive, hence the minus one: 10 to 64 covers tiles 0 and 1, not
    // 2. The limits are needed because a clip, and so the box, can reach past the frame.
    const int c0 = std::max(0, d.box[0] / kTile), c1 = std::min(cache_.columns - 1, (d.box[2] - 1) / kTile);
    const int r0 = std::max(0, d.box[1] / kTile), r1 = std::min(cache_.rows - 1, (d.box[3] - 1) / kTile);
    for (int r = r0; r <= r1; ++r) {
        std::uint64_t* row = cache_.tiles.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cache_.columns);
        // A draw that moves changes both the tiles it enters and those it leaves, whose hash now
        // lacks it, so its old place is repainted too.
        for (int c = c0; c <= c1; ++c) row[c] = Mix(row[c], h);
    }
    cache_.draws.push_back(d);
}

void Renderer::TextureChanging(SDL_Texture* texture) {
    Renderer* r = gRecording;
    if (!r || !texture || !r->cache_.open) return;
    // Starts at painted, as earlier draws have already been replayed with the old content. One
    // flush paints all that is waiting, so the first match is enough.
    for (std::size_t i = r->cache_.painted; i < r->cache_.draws.size(); ++i)
        if (r->cache_.draws[i].texture == texture) {
            r->FlushRecorded();
            return;
        }
}

// Replays one draw within a rect given as left, top, right, bottom. The state captured by Record
// is put back first, since the texture may carry another tint by now.
void Renderer::PaintDraw(const Draw& d, const int* rect) {
    int clip[4];
    if (!Intersect(d.box, rect, clip)) return;
    // The draw's own clip inside the rect, not its box: draws in a row then share one scissor,
    // and a change of scissor costs the rasteriser time and memory.
    Intersect(d.clip, rect, clip);
    const SDL_Rect sr{clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]};
    SDL_RenderSetClipRect(renderer_, &sr);
    ++cache_.stats.drawsReplayed;
    if (d.texture) {
        SDL_SetTextureBlendMode(d.texture, static_cast<SDL_BlendMode>(d.blend));
        SDL_SetTextureColorMod(d.texture, d.mod[0], d.mod[1], d.mod[2]);
        SDL_SetTextureAlphaMod(d.texture, d.mod[3]);
    }
    switch (d.kind) {
        case Draw::Kind::Geometry:
            if (!d.texture) SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(d.blend));
            SDL_RenderGeometry(renderer_, d.texture, cache_.vertices.data() + d.firstVertex, d.vertexCount,
                               cache_.indices.data() + d.firstIndex, d.indexCount);
            break;
        case Draw::Kind::Copy: {
            const SDL_Rect src{static_cast<int>(d.source[0]), static_cast<int>(d.source[1]), static_cast<int>(d.source[2]),
                               static_cast<int>(d.source[3])};
            const SDL_FRect dst{d.dest[0], d.dest[1], d.dest[2], d.dest[3]};
            SDL_RenderCopyExF(renderer_, d.texture, &src, &dst, d.angle, nullptr, SDL_FLIP_NONE);
            break;
        }
        case Draw::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, d.mod[0], d.mod[1], d.mod[2], d.mod[3]);
            SDL_RenderFillRect(renderer_, &sr);
            break;
    }
}

// Replays draws in their recorded order, starting at an index and confined to one rect of the
// current render target.
void Renderer::Replay(std::size_t from, const int* rect) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    // Starting at 0 means that the rect is painted from nothing. A later start continues on what
    // FlushRecorded already painted, which must not be erased.
    if (from == 0) {
        // What no draw covers is black, not what the tile held before.
        const SDL_Rect sr{rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]};
        SDL_RenderSetClipRect(renderer_, &sr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &sr);
    }
    for (std::size_t i = from; i < cache_.draws.size(); ++i) PaintDraw(cache_.draws[i], rect);
    // PaintDraw changes the renderer's blend mode, and Record reads that mode for later shapes, so
    // it has to be restored.
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void Renderer::FlushRecorded() {
    // The rest of the frame is painted whole: what was recorded so far goes out now.
    SDL_SetRenderTarget(renderer_, cache_.frame);
    const int all[4] = {0, 0, cache_.width, cache_.height};
    Replay(cache_.painted, all);
    // A count above zero tells FinishFrame that part of this frame is already on the texture, so
    // it replays the remainder over the full area instead of comparing tiles.
    cache_.painted = cache_.draws.size();
    // Goes back to the surface that was being drawn to, which may be a target when a nested one is
    // about to begin; ApplyClip then undoes the clip that replay left behind.
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : targets_.back().texture->Sdl());
    ApplyClip();
}

// Turns the tiles whose hash differs from the last frame into pixel rects. runs holds four ints
// per rect in tile units, dirty the same in pixels.
void Renderer::ComputeDirty() {
    cache_.dirty.clear();
    cache_.runs.clear();
    int dirtyTiles = 0;
    const int cols = cache_.columns;
    for (int r = 0; r < cache_.rows; ++r) {
        const std::size_t base = static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        for (int c = 0; c < cols;) {
            if (cache_.tiles[base + static_cast<std::size_t>(c)] == cache_.lastTiles[base + static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < cols && cache_.tiles[base + static_cast<std::size_t>(e)] != cache_.lastTiles[base + static_cast<std::size_t>(e)]) ++e;
            dirtyTiles += e - c;
            // The same columns as a rect ending on the row above: that rect grows down.
            bool grown = false;
            // Columns 2 to 4 changed on rows 1 and 2 give {2, 1, 5, 2} first, which the second row
            // extends to {2, 1, 5, 3}. The ends are exclusive.
            for (std::size_t k = 0; k < cache_.runs.size(); k += 4)
                if (cache_.runs[k] == c && cache_.runs[k + 2] == e && cache_.runs[k + 3] == r) {
                    cache_.runs[k + 3] = r + 1;
                    grown = true;
                    break;
                }
            if (!grown) cache_.runs.insert(cache_.runs.end(), {c, r, e, r + 1});
            c = e;
        }
    }
    cache_.stats.tilesPainted = dirtyTiles;
    // Nothing changed: dirty stays empty, and the kept texture is shown again as it is.
    if (cache_.runs.empty()) return;
    // Many small rects, or more than half of the tiles changed, are replaced by the one rect
    // around them all.
    if (cache_.runs.size() / 4 > kMaxDirtyRects || 2 * dirtyTiles > cols * cache_.rows) {
        int lo[2] = {cols, cache_.rows}, hi[2] = {0, 0};
        for (std::size_t k = 0; k < cache_.runs.size(); k += 4) {
            lo[0] = std::min(lo[0], cache_.runs[k]), lo[1] = std::min(lo[1], cache_.runs[k + 1]);
            hi[0] = std::max(hi[0], cache_.runs[k + 2]), hi[1] = std::max(hi[1], cache_.runs[k + 3]);
        }
        cache_.runs.assign({lo[0], lo[1], hi[0], hi[1]});
    }
    // Counted again because the joined rect also takes in tiles that had not changed.
    cache_.stats.tilesPainted = 0;
    for (std::size_t k = 0; k < cache_.runs.size(); k += 4)
        cache_.stats.tilesPainted += (cache_.runs[k + 2] - cache_.runs[k]) * (cache_.runs[k + 3] - cache_.runs[k + 1]);
    for (std::size_t k = 0; k < cache_.runs.size(); k += 4)
        cache_.dirty.insert(cache_.dirty.end(), {cache_.runs[k] * kTile, cache_.runs[k + 1] * kTile,
                                                 std::min(cache_.runs[k + 2] * kTile, cache_.width),
                                                 std::min(cache_.runs[k + 3] * kTile, cache_.height)});
}

// Paints the recorded frame into the kept texture and copies that to the window. Does nothing when
// no draw was recorded or while a target is active, since the frame is not complete then.
void Renderer::FinishFrame() {
    if (!cache_.open || !targets_.empty()) return;
    cache_.stats.tiles = cache_.columns * cache_.rows;
    cache_.stats.draws = static_cast<int>(cache_.draws.size());
    cache_.stats.drawsReplayed = 0;
    SDL_SetRenderTarget(renderer_, cache_.frame);
    if (cache_.allDirty || cache_.painted > 0) {
        const int all[4] = {0, 0, cache_.width, cache_.height};
        cache_.stats.tilesPainted = cache_.stats.tiles;
        Replay(cache_.painted, all);
    } else {
        ComputeDirty();
        // Each rect replays the draw list from the start, and PaintDraw skips the draws whose box
        // lies outside it.
        for (std::size_t k = 0; k < cache_.dirty.size(); k += 4) Replay(0, cache_.dirty.data() + k);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The whole texture is copied even when little changed, because SDL does not promise that the
    // window's contents survive a present. The clip is lifted first so that the copy reaches the
    // bars.
    SDL_RenderCopy(renderer_, cache_.frame, nullptr, nullptr);
    // This frame's hashes become the ones to compare with next time. The old list is kept for its
    // storage, and OpenFrame fills it afresh.
    std::swap(cache_.tiles, cache_.lastTiles);
    cache_.allDirty = false;
    cache_.open = false;
    cache_.painted = 0;
    cache_.draws.clear();
    cache_.vertices.clear();
    cache_.indices.clear();
    if (gRecording == this) gRecording = nullptr;
}

// ---- window backend ----

std::unique_ptr<WindowRenderer> WindowRenderer::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No display: ") + SDL_GetError());
        return nullptr;
    }
    // From here on an early return destroys r, whose destructor closes the window if there is one
    // and shuts the video subsystem down again.
    auto r = std::unique_ptr<WindowRenderer>(new WindowRenderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Error(std::string("Window not opened: ") + SDL_GetError());
        return nullptr;
    }
    // The font is looked up (fontconfig runs as a process) while the GL driver loads, rather than
    // after it, on the way to the first frame.
    std::thread fontLookup([] { FontLocator::Find(); });
    // Presents wait for the display's refresh where the driver offers it, rather than drawing
    // frames nobody sees; the loop's own pacing covers drivers without it.
    SDL_Renderer* sdl = SDL_CreateRenderer(r->window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    // Tried in turn: accelerated with vsync, accelerated without, then software, so a weak driver
    // still gets a picture.
    if (!sdl) sdl = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) sdl = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    // Joined before any return, since destroying a running std::thread ends the program.
    fontLookup.join();
    if (!sdl) {
        Log::Error(std::string("Renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    // The output size is in pixels and can exceed the window size asked for: on a display at twice
    // the density, 800 becomes 1600.
    SDL_GetRendererOutputSize(sdl, &w, &h);
    r->Init(sdl, w, h);
    // Must follow Init, because the cache is switched on only when renderer_ is set.
    r->SetFrameCache(true);
    return r;
}

// The order matters: textures go before the renderer that made them, the renderer before its
// window, and the video subsystem last.
WindowRenderer::~WindowRenderer() {
    ReleaseResources();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::Present() {
    FinishFrame();
    SDL_RenderPresent(renderer_);
}

// To be called after the window changed size. The next recorded frame then finds that the cache's
// size no longer matches, makes a new texture and paints it whole.
void WindowRenderer::SyncSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Resize(w, h);
}

// ---- headless backend ----

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height) {
    auto r = std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log::Error(std::string("Headless surface not created: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer draws into surface_'s own memory, which is how PixelAt can read the
    // result. Failing here returns null, and r's destructor frees the surface.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(r->surface_);
    if (!sdl) {
        Log::Error(std::string("Headless renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    r->Init(sdl, width, height);
    return r;
}

HeadlessRenderer::~HeadlessRenderer() {
    ReleaseResources();
    // Destroyed before the surface, because the renderer still points at it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::uint32_t HeadlessRenderer::PixelAt(int x, int y) const {
    // A position outside the picture gives 0, which is also what a fully transparent black pixel
    // gives.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // A row may be padded beyond its pixels, so rows are stepped by pitch, in bytes, before the
    // address is read as 0xAARRGGBB values.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace engine
