/*
 * Draws a texture, a named drawing or a plain shape into a rect, whole or partly filled. Draw
 * works out the colours and picks the route: straight to DrawContent, through a clip rect for
 * horizontal and vertical fills, or to DrawRadial. DrawRadial gets an outline from ShapeOutline,
 * cuts a wedge out of it around the centre and paints that as a polygon or a textured fan. The
 * wedge, outline and fan buffers are kept between calls to avoid allocating, so their contents
 * last only until the next radial draw.
 */
#include "engine/ui/image.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

// Zero when the two vectors are parallel, which Boundary relies on to skip edges its ray cannot
// cross.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Where a ray from `c` at `degrees` (clockwise on screen from +x) leaves a convex outline around c.
Vector2 Boundary(const std::vector<Vector2>& outline, Vector2 c, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(rad), std::sin(rad)};
    float best = -1;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = outline[i], e = outline[(i + 1) % n] - p;
        const float denom = Cross(d, e);
        if (std::fabs(denom) < 1e-9f) continue;
        // Solves c + t * d = p + u * e: t is the distance along the ray, u the position along the
        // edge from 0 to 1.
        const float t = Cross(p - c, e) / denom;
        const float u = Cross(p - c, d) / denom;
        // The slack on u lets a ray through a corner hit at least one of the two edges meeting
        // there despite rounding.
        if (t >= 0 && u >= -1e-4f && u <= 1.0001f && (best < 0 || t < best)) best = t;
    }
    return best < 0 ? c : c + d * best;
}

float Wrap360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 and has to be lifted to 270.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Textured triangles for the radial fill of a texture, reused from frame to frame.
std::vector<SDL_Vertex>& FanVertices() {
    static std::vector<SDL_Vertex> v = [] {
        std::vector<SDL_Vertex> r;
        r.reserve(256);
        return r;
    }();
    return v;
}
std::vector<int>& FanIndices() {
    static std::vector<int> v = [] {
        std::vector<int> r;
        r.reserve(768);
        return r;
    }();
    return v;
}

// Clamping comes first because a value above 1 would wrap round in eight bits.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Draws `polygon` (a fan around its first point) textured with the part `uv` (0..1) of `texture`
// spread over `rect`.
void TexturedFan(Renderer& renderer, SDL_Texture* texture, const std::vector<Vector2>& polygon, const Rect& rect,
                 Vector2 uv, Color tint) {
    if (polygon.size() < 3 || !texture || rect.Empty()) return;
    auto& verts = FanVertices();
    auto& idx = FanIndices();
    // Clearing keeps the capacity, so a fan that fits the earlier ones allocates nothing. Both
    // buffers are shared by all images.
    verts.clear();
    idx.clear();
    const Affine2& m = renderer.CurrentTransform();
    const SDL_Color col{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    for (const Vector2& p : polygon) {
        // The corners go through the transform here while the texture coordinates below use the
        // untransformed point, so the picture turns and scales with the rect.
        const Vector2 s = m.Apply(p);
        SDL_Vertex v;
        v.position = {s.x, s.y};
        v.color = col;
        v.tex_coord = {(p.x - rect.x) / rect.width * uv.x, (p.y - rect.y) / rect.height * uv.y};
        verts.push_back(v);
    }
    // A polygon of 5 points gives 3 triangles, all sharing point 0. This is why DrawRadial puts
    // the centre first: a wedge wider than half a turn is not convex, yet still fans correctly
    // from there.
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    renderer.DrawTriangles(texture, verts, idx);
}

}  // namespace

void Image::SetGradient(Color from, Color to, GradientDirection direction) {
    color = from;
    gradientColor = to;
    gradientDirection = direction;
    gradient = true;
}

void Image::SetShadow(const Shadow& s) {
    shadow = s;
    hasShadow = true;
}

void Image::SetNativeSize() {
    if (!texture) return;
    if (RectTransform* rt = rectTransform())
        rt->SetSize({static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

Vector2 Image::PreferredSize() const {
    if (!texture) return {-1, -1};
    return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

Rect Image::Fitted(const Rect& rect) const {
    if (!preserveAspect || !texture || texture->Height() == 0 || rect.Empty()) return rect;
    const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    Vector2 size{rect.width, rect.width / aspect};
    // Width is tried first, then height if that is too tall. In a 100 x 100 rect, a 200 x 100
    // texture becomes 100 x 50, and a 100 x 200 one is cut back from 100 x 200 to 50 x 100.
    if (size.y > rect.height) size = {rect.height * aspect, rect.height};
    return Rect::FromCenter(rect.Center(), size);
}

void Image::Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) {
    const Color tint = DrawColor(inheritedAlpha);
    if (tint.a <= 0.0f || rect.Empty()) return;
    Color far = Palette::Multiply(gradientColor, StateTint());
    // The far colour gets the inherited alpha by hand, as DrawColor has already done for the near
    // one.
    far.a *= inheritedAlpha;
    if (type == ImageType::Simple || fillAmount >= 1.0f) {
        DrawContent(renderer, rect, tint, far);
        return;
    }
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(renderer, rect, tint, far, amount);
        return;
    }
    // Only the clip shrinks; the content is still drawn over the full rect, so filling uncovers
    // the picture instead of squeezing it. A 200 wide image at 0.25 from the right shows its last
    // 50 units.
    Rect part = rect;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * amount;
        if (fillOrigin == FillOrigin::Right) part.x = rect.Right() - part.width;
    } else {
        part.height = rect.height * amount;
        // Every origin but Top counts as the bottom here, including Left and Right.
        if (fillOrigin != FillOrigin::Top) part.y = rect.Bottom() - part.height;
    }
    renderer.PushClip(part);
    DrawContent(renderer, rect, tint, far);
    renderer.PopClip();
}

void Image::DrawContent(Renderer& renderer, const Rect& rect, Color tint, Color far) {
    if (texture) {
        if (sliced) renderer.DrawNineSlice(*texture, rect, sliceBorders, tint);
        else if (uvRect.x == 0 && uvRect.y == 0 && uvRect.width == 1 && uvRect.height == 1)
            renderer.DrawTexture(*texture, Fitted(rect), tint);
        else renderer.DrawTextureUv(*texture, Fitted(rect), uvRect, tint);
        return;
    }
    if (!sprite.empty()) {
        // The flag limits the warning to one per image, since a missing drawable would otherwise
        // log at every draw.
        if (!Drawables::Draw(renderer, sprite, rect, tint) && !warnedSprite_) {
            warnedSprite_ = true;
            Log::Warning("Image '" + gameObject()->name + "': no drawable named '" + sprite + "'");
        }
        return;
    }
    const Fill fill = gradient ? Fill::Gradient(rect, tint, far, gradientDirection) : Fill(tint);
    Shadow sh = shadow;
    // Shadow and outline keep their own colours but take the tint's alpha, so they fade together
    // with the shape.
    sh.color.a *= tint.a;
    Color line = outlineColor;
    line.a *= tint.a;
    if (shape == ImageShape::Ellipse) {
        const Vector2 c = rect.Center(), radii = rect.Size() * 0.5f;
        if (hasShadow) renderer.DrawCircleShadow(c, std::min(radii.x, radii.y), sh);
        renderer.FillEllipse(c, radii, fill);
        if (outlineWidth > 0)
            renderer.StrokeCircle(c, std::min(radii.x, radii.y) - outlineWidth * 0.5f, outlineWidth, line);
        return;
    }
    if (hasShadow) renderer.DrawShadow(rect, cornerRadius, sh);
    renderer.FillRoundedRect(rect, cornerRadius, fill);
    if (outlineWidth > 0) renderer.StrokeRoundedRect(rect, cornerRadius, outlineWidth, line);
}

void Image::ShapeOutline(const Rect& rect, std::vector<Vector2>& out) const {
    out.clear();
    if (texture || !sprite.empty()) {
        out.insert(out.end(), {rect.Min(), {rect.Right(), rect.y}, rect.Max(), {rect.x, rect.Bottom()}});
        return;
    }
    if (shape == ImageShape::Ellipse) {
        Geometry::EllipsePath(rect.Center(), rect.Size() * 0.5f, 96, out);
    } else {
        const float radius = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
        Geometry::RoundedRectPath(rect, radius, radius > 0 ? 12 : 1, out);
    }
    // DrawRadial walks the outline by growing angle, which is clockwise on screen with y down, so
    // a path running the other way is reversed.
    if (Geometry::SignedArea2(out) < 0) std::reverse(out.begin(), out.end());
}

void Image::DrawRadial(Renderer& renderer, const Rect& rect, Color tint, Color far, float amount) {
    ShapeOutline(rect, outline_);
    const Vector2 c = rect.Center();
    float start = -90.0f;  // the top: angles run clockwise on screen from +x
    if (fillOrigin == FillOrigin::Right) start = 0.0f;
    if (fillOrigin == FillOrigin::Bottom) start = 90.0f;
    if (fillOrigin == FillOrigin::Left) start = 180.0f;
    const float sweep = amount * 360.0f;
    // The wedge is built by growing angle in either direction, so an anticlockwise fill begins
    // where it would end: a quarter from the top runs from -180 to -90.
    const float a0 = fillClockwise ? start : start - sweep;

    wedge_.clear();
    wedge_.push_back(c);
    wedge_.push_back(Boundary(outline_, c, a0));
    // The outline's corners inside the sweep, in order round from a0.
    const std::size_t n = outline_.size();
    std::size_t first = n;
    // Larger than anything Wrap360 returns, so the first corner that qualifies is taken.
    float firstRel = 361.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = outline_[i] - c;
        const float rel = Wrap360(std::atan2(d.y, d.x) * Mathf::Rad2Deg - a0);
        // A corner right on the starting ray is skipped, as Boundary has already added that point.
        if (rel > 1e-3f && rel < firstRel) {
            firstRel = rel;
            first = i;
        }
    }
    float last = 0.0f;
    // Walks on from the nearest corner until the end ray, or until the angle drops because the
    // walk has passed the start again. For a square filled a quarter clockwise from the top, the
    // corner at 45 degrees is added and the one at 135 stops the loop, leaving centre, top middle,
    // top right and right middle.
    for (std::size_t k = 0; first < n && k < n; ++k) {
        const Vector2 p = outline_[(first + k) % n];
        const Vector2 d = p - c;
        const float rel = Wrap360(std::atan2(d.y, d.x) * Mathf::Rad2Deg - a0);
        if (rel >= sweep - 1e-3f || rel < last) break;
        wedge_.push_back(p);
        last = rel;
    }
    wedge_.push_back(Boundary(outline_, c, a0 + sweep));

    if (texture) {
        TexturedFan(renderer, texture->Sdl(), wedge_, rect, {1, 1}, tint);
        return;
    }
    if (!sprite.empty()) {
        // A drawing cannot be cut along a slanted edge directly: paint it into a texture first.
        const float scale = renderer.CurrentTransform().UniformScale();
        const int w = std::max(1, static_cast<int>(std::ceil(rect.width * scale)));
        const int h = std::max(1, static_cast<int>(std::ceil(rect.height * scale)));
        Texture* target = detail::UiScratchTarget(renderer, w, h);
        if (!target) return;
        renderer.BeginTarget(*target, Color::Clear());
        // Painted with full alpha, because the fade is applied once to the finished picture below;
        // overlapping parts of the drawing would otherwise show through each other.
        Drawables::Draw(renderer, sprite, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                        Color{tint.r, tint.g, tint.b, 1.0f});
        renderer.EndTarget();
        // The target may be larger than asked for, so only the painted part is sampled.
        const Vector2 uv{static_cast<float>(w) / static_cast<float>(target->Width()),
                         static_cast<float>(h) / static_cast<float>(target->Height())};
        // White, since the tint's colour is already in the painted picture.
        TexturedFan(renderer, target->Sdl(), wedge_, rect, uv, Color{1, 1, 1, tint.a});
        return;
    }
    // The gradient spans the whole rect and not the wedge, so its colours stay in place as the
    // fill grows.
    const Fill fill = gradient ? Fill::Gradient(rect, tint, far, gradientDirection) : Fill(tint);
    if (hasShadow) {
        Shadow sh = shadow;
        sh.color.a *= tint.a;
        renderer.DrawPolygonShadow(wedge_, sh);
    }
    renderer.FillPolygon(wedge_, fill);
}

}  // namespace engine
