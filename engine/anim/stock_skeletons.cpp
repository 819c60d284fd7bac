/*
 * Builds three ready-made animated pictures (a treasure chest, a gift box and an aeroplane) out of
 * vector drawings and named drawables, and hands them out as shared, read-only skeletons. Each
 * public accessor runs its builder on the first call and keeps the result in a function static. A
 * builder declares parts first, then skins if it has any, then animations, because timelines and
 * Hide refer to parts by name and every builder call extends whatever was begun last. The drawing
 * functions keep no state: they work around the part's pivot, with colours that come through the
 * PartDrawContext, so a part's fade and skin reach every shape. Animations meant to follow one
 * another agree on their end and start values by hand-written numbers.
 */
#include "engine/anim/stock_skeletons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

using Palette::Darker;
using Palette::Lighter;

constexpr Color kWarm{1.0f, 0.86f, 0.42f, 1.0f};
constexpr Color kPale{1.0f, 0.97f, 0.82f, 1.0f};
// The same red, green and blue are written out in the shadow colours of DrawBoxBody and ChestLock,
// which need their own alphas; a change of hue here has to be repeated there.
constexpr Color kInk{0.07f, 0.05f, 0.2f, 1.0f};

// `c` with its alpha scaled (the part's fade is already in it).
Color A(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// White at an alpha, faded with the part.
Color W(const PartDrawContext& c, float a) { return c.Tinted({1, 1, 1, a}); }

// Fixed outline storage, so drawing allocates nothing.
struct Points {
    // Room for the largest outline built here, the dome with 33 arc points and 2 corners, or 35 in
    // all.
    std::array<Vector2, 64> p;
    int n = 0;
    // A point past the 64th is dropped silently, so an outline with too many steps loses its end
    // instead of writing out of bounds.
    void Add(Vector2 v) {
        if (n < static_cast<int>(p.size())) p[static_cast<std::size_t>(n++)] = v;
    }
    // The span points into this object, so it may be used only while the Points is alive and
    // unmoved.
    std::span<const Vector2> Span() const { return {p.data(), static_cast<std::size_t>(n)}; }
};

// Adds an eight-point outline whose even points lie at `outer` and odd ones at `inner`, which
// makes a four-pointed star. The -90 puts the first tip straight up, as y runs down; a rotation of
// 45 moves the tips onto the diagonals.
void SparkleOutline(Points& o, Vector2 c, float outer, float inner, float rotation = 0) {
    for (int k = 0; k < 8; ++k) {
        const float a = (rotation - 90.0f + 45.0f * static_cast<float>(k)) * Mathf::Deg2Rad;
        const float r = k % 2 == 0 ? outer : inner;
        o.Add({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
}

// ---- shared pieces ----

// A disc fading from `inner` at its centre to `outer` at its rim. Its rim is clear, so a coarse
// polygon looks as round as a circle and costs far fewer triangles on the software renderer.
void SoftDisc(Renderer& r, Vector2 c, Vector2 radii, Color inner, Color outer) {
    // Must not exceed the 64 points that Points can hold, or the disc would lose a slice.
    constexpr int kSides = 40;
    Points o;
    for (int k = 0; k < kSides; ++k) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(k) / kSides;
        o.Add({c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y});
    }
    // The gradient is a circle with the larger of the two radii. Glow passes equal radii, so
    // `outer` is reached right at the rim.
    r.FillPolygon(o.Span(), Fill::Radial(c, std::max(radii.x, radii.y), inner, outer));
}

// Three stacked ellipses imitate a blur: the overlaps darken towards the middle. With ordinary
// alpha blending the ink covers 0.10 at the rim, about 0.23 in the middle ring (1 - 0.9 * 0.86)
// and about 0.35 at the centre.
void GroundShadow(Renderer& r, const PartDrawContext& c) {
    r.FillEllipse({0, 0}, {150, 24}, c.Tinted(A(kInk, 0.1f)));
    r.FillEllipse({0, 0}, {118, 17}, c.Tinted(A(kInk, 0.14f)));
    r.FillEllipse({0, 0}, {84, 11}, c.Tinted(A(kInk, 0.16f)));
}

void Rays(Renderer& r, const PartDrawContext& c) {
    constexpr int kRays = 12;
    constexpr float kReach = 280;
    // Fades to nothing at kReach, the same distance at which the wedges end, so their straight
    // outer edges do not show as a cut. Changing one without the other would bring the edges out.
    const Fill light = Fill::Radial({0, 0}, kReach, c.Tinted(A(kWarm, 0.6f)), c.Tinted(A(kWarm, 0.0f)));
    for (int k = 0; k < kRays; ++k) {
        const float mid = 360.0f / kRays * static_cast<float>(k);
        // Half the wedge's angle, so the rays are 14 and 8 degrees wide in turn.
        const float half = k % 2 == 0 ? 7.0f : 4.0f;
        const float a0 = (mid - half) * Mathf::Deg2Rad, a1 = (mid + half) * Mathf::Deg2Rad;
        const Vector2 wedge[3] = {{0, 0}, {std::cos(a0) * kReach, std::sin(a0) * kReach},
                                  {std::cos(a1) * kReach, std::sin(a1) * kReach}};
        r.FillPolygon(wedge, light);
    }
}

// A wide warm halo with a smaller, paler core over it. Both end in a zero alpha of their own
// colour rather than in another colour, so the rims melt into whatever is behind.
void Glow(Renderer& r, const PartDrawContext& c) {
    SoftDisc(r, {0, 0}, {210, 210}, c.Tinted(A(kWarm, 0.7f)), c.Tinted(A(kWarm, 0.0f)));
    SoftDisc(r, {0, 0}, {100, 100}, c.Tinted(A(kPale, 0.75f)), c.Tinted(A(kPale, 0.0f)));
}

// Two stars make an eight-pointed burst. The small one is turned by 45 degrees, so its 70-pixel
// tips come out between the arms of the big one, whose outline is only 15 pixels from the centre
// there; drawn first, it stays underneath.
void Flash(Renderer& r, const PartDrawContext& c) {
    Points big, small;
    SparkleOutline(big, {0, 0}, 120, 15);
    SparkleOutline(small, {0, 0}, 70, 11, 45);
    r.FillPolygon(small.Span(), c.Tinted(A(kWarm, 0.8f)));
    r.FillPolygon(big.Span(), c.Tinted(kPale));
    r.FillCircle({0, 0}, 26, Fill::Radial({0, 0}, 26, c.Tinted(Color::White()), c.Tinted(A(kPale, 0.0f))));
}

// ---- chest ----
// Skin colour slots: 0 body, 1 bands, 2 lock, 3 jewel.

constexpr float kChestHalf = 118;
// The chest stands on its pivot, from y = -124 up at the rim to 0 at the ground. The lid, the
// inside and the sparkles take their setup height from this value, and the lid's resting keys do
// too.
constexpr float kChestHeight = 124;
// Distance of each metal band from the middle. Body, studs and both lids use it, which keeps the
// bands in one line from lid to floor.
constexpr float kBandX = 62;

// These helpers return colours that are already tinted, so callers must not tint them again or the
// part's fade would count twice. The fallbacks are used when there is no skin or when it has no
// colour in that slot; they equal the "wood" skin.
Color ChestBodyColor(const PartDrawContext& c) { return c.SkinColor(0, Color::Hex(0xB07A4A)); }
Color ChestBandColor(const PartDrawContext& c) { return c.SkinColor(1, Color::Hex(0x7D889E)); }
Color ChestTrimColor(const PartDrawContext& c) { return c.SkinColor(2, Color::Hex(0xC9CED8)); }

void Band(Renderer& r, const Rect& band, Color color) {
    r.FillRoundedRect(band, 6, Fill::Vertical(band, Lighter(color, 0.28f), Darker(color, 0.12f)));
    r.FillRoundedRect({band.x + 4, band.y + 5, 4, band.height - 10}, 2, A(Color::White(), 0.28f * color.a));
}

// The two darken amounts serve different shapes: edgeDarken colours the lip that shows below the
// face, and bottomDarken the lower end of the face's own gradient.
struct BoxLook {
    float radius, shadowBlur, edgeDarken, bottomDarken;
};

// A rounded box with its soft shadow, a darker bottom edge and a top-lit face.
void DrawBoxBody(Renderer& r, const PartDrawContext& c, const Rect& box, BoxLook look, Color color) {
    // The shadow is tinted like the box, otherwise it would stay at full strength while the box
    // fades out.
    Shadow sh;
    sh.offset = {0, 8};
    sh.blur = look.shadowBlur;
    sh.color = c.Tinted({0.07f, 0.05f, 0.2f, 0.32f});
    r.DrawShadow(box, look.radius, sh);
    // The same box, 7 pixels taller and drawn before the face, so only a dark strip at the bottom
    // stays visible and reads as thickness.
    r.FillRoundedRect({box.x, box.y, box.width, box.height + 7}, look.radius, Darker(color, look.edgeDarken));
    r.FillRoundedRect(box, look.radius, Fill::Vertical(box, Lighter(color, 0.05f), Darker(color, look.bottomDarken)));
}

// Paints from back to front: box, plank lines, kick strip, then the bands, which have to come last
// of these so that they cover the lines crossing them.
void ChestBody(Renderer& r, const PartDrawContext& c) {
    const Color body = ChestBodyColor(c), band = ChestBandColor(c);
    const Rect box{-kChestHalf, -kChestHeight, 2 * kChestHalf, kChestHeight};
    DrawBoxBody(r, c, box, {20, 26, 0.38f, 0.15f}, body);
    // Planks and a kick strip along the bottom.
    for (float y : {-86.0f, -50.0f}) r.FillRoundedRect({-108, y, 216, 3}, 1.5f, A(Darker(body, 0.35f), 0.4f));
    r.FillRoundedRect({-112, -24, 224, 7}, 3.5f, A(Darker(body, 0.32f), 0.55f));
    // Each band is 28 wide and centred on its x, so the right one spans 48 to 76.
    for (float x : {-kBandX, kBandX}) Band(r, {x - 14, -kChestHeight, 28, kChestHeight}, band);
    r.FillRoundedRect({-106, -116, 28, 6}, 3, W(c, 0.22f));
}

// A part of its own rather than a piece of ChestBody, so that a skin can hide the studs and leave
// the body alone.
void ChestStuds(Renderer& r, const PartDrawContext& c) {
    const Color band = ChestBandColor(c);
    for (float x : {-kBandX, kBandX})
        for (float y : {-100.0f, -64.0f, -28.0f}) {
            // The dark disc sits 1.5 pixels lower than the light one and shows as a thin shaded
            // rim under the stud.
            r.FillCircle({x, y + 1.5f}, 5, Darker(band, 0.35f));
            r.FillCircle({x, y}, 5, Lighter(band, 0.55f));
        }
}

// The lit opening, pivoted on the chest's rim. It starts at alpha 0 and "open" fades it in between
// 0.16 and 0.24 seconds, just as the lid lifts off.
void ChestInside(Renderer& r, const PartDrawContext& c) {
    const Color body = ChestBodyColor(c);
    r.FillEllipse({0, 2}, {112, 18}, Darker(body, 0.65f));
    // The gradient's radius matches the ellipse's half width of 100. Up and down the ellipse is
    // only 13 deep, so the fade is seen mainly from side to side.
    r.FillEllipse({0, 0}, {100, 13},
                  Fill::Radial({0, 0}, 100, c.Tinted(kPale), c.Tinted(A(kWarm, 0.15f))));
}

// A dark strip across the lid's pivot line, from y = -7 to 6, that hides where lid and body meet.
// Both lids call it after their bands, so that it runs over them.
void LidSeam(Renderer& r, Color body) { r.FillRoundedRect({-124, -7, 248, 13}, 5, Darker(body, 0.45f)); }

void FlatLid(Renderer& r, const PartDrawContext& c) {
    const Color body = ChestBodyColor(c), band = ChestBandColor(c);
    // Six pixels wider than the body on each side (124 against 118), and it reaches 2 below the
    // pivot so no gap opens between a resting lid and the box.
    const Rect lid{-124, -80, 248, 82};
    r.FillRoundedRect(lid.Offset({0, 6}), 22, Darker(body, 0.3f));
    r.FillRoundedRect(lid, 22, Fill::Vertical(lid, Lighter(body, 0.24f), body));
    for (float x : {-kBandX, kBandX}) Band(r, {x - 14, lid.y, 28, lid.height}, band);
    LidSeam(r, body);
    r.FillRoundedRect({-104, -70, 74, 8}, 4, W(c, 0.4f));
}

// The dome is the upper half of this ellipse: its crown is at -26 - 60 = -86 and its sides begin
// at y = -26, from where DomeLid goes straight down.
constexpr Vector2 kDomeCenter{0, -26};
constexpr Vector2 kDomeRadii{124, 60};

// The height of the dome's surface at `x`, from the ellipse equation. At x = 62, u is 0.5 and the
// result is -26 - 60 * 0.866, about -78. The clamp keeps the square root from going negative:
// beyond the sides the answer stays at -26.
float DomeTop(float x) {
    const float u = Mathf::Clamp(x / kDomeRadii.x, -1.0f, 1.0f);
    return kDomeCenter.y - kDomeRadii.y * std::sqrt(1 - u * u);
}

void DomeLid(Renderer& r, const PartDrawContext& c) {
    const Color body = ChestBodyColor(c), band = ChestBandColor(c);
    Points dome;
    // Runs from 180 to 360 degrees, which with y down goes from the left side over the top to the
    // right side. The corners that follow are added right first, then left, to carry on round the
    // outline without crossing it.
    for (int k = 0; k <= 32; ++k) {
        const float a = (180.0f + 180.0f * static_cast<float>(k) / 32.0f) * Mathf::Deg2Rad;
        dome.Add({kDomeCenter.x + std::cos(a) * kDomeRadii.x, kDomeCenter.y + std::sin(a) * kDomeRadii.y});
    }
    dome.Add({124, 2});
    dome.Add({-124, 2});
    // Points holds its array by value, so this is a full copy, and shifting it by 6 leaves `dome`
    // untouched for the face drawn on top.
    Points edge = dome;
    for (int i = 0; i < edge.n; ++i) edge.p[static_cast<std::size_t>(i)].y += 6;
    r.FillPolygon(edge.Span(), Darker(body, 0.3f));
    r.FillPolygon(dome.Span(), Fill::Linear({0, kDomeCenter.y - kDomeRadii.y}, {0, 2}, Lighter(body, 0.3f), body));
    r.FillRoundedRect({-124, -31, 248, 5}, 2.5f, A(Darker(body, 0.3f), 0.5f));
    // Bands follow the curve of the dome.
    for (float x : {-kBandX, kBandX}) {
        // The top edge samples DomeTop at seven places and the bottom is flat. The 3 added pixels
        // keep the band just inside the dome, whose straight segments cut slightly below the true
        // curve.
        Points b;
        for (int k = 0; k <= 6; ++k) {
            const float bx = x - 14 + 28.0f * static_cast<float>(k) / 6.0f;
            b.Add({bx, DomeTop(bx) + 3});
        }
        b.Add({x + 14, 2});
        b.Add({x - 14, 2});
        // Shaded over the dome's whole height of -86 to 2, not the band's own.
        r.FillPolygon(b.Span(), Fill::Linear({0, -86}, {0, 2}, Lighter(band, 0.3f), Darker(band, 0.08f)));
    }
    LidSeam(r, body);
    // A gloss streak following the dome's upper left, inside its outline.
    Points gloss;
    // An arc from 200 to 248 degrees on an ellipse 20 narrower and 14 lower than the dome's, which
    // runs from about (-98, -42) to (-39, -69).
    for (int k = 0; k <= 10; ++k) {
        const float a = (200.0f + 48.0f * static_cast<float>(k) / 10.0f) * Mathf::Deg2Rad;
        gloss.Add({kDomeCenter.x + std::cos(a) * (kDomeRadii.x - 20), kDomeCenter.y + std::sin(a) * (kDomeRadii.y - 14)});
    }
    const Color shine = W(c, 0.45f);
    r.StrokePolyline(gloss.Span(), 8, shine, false);
    // Discs of radius 4, half the stroke's width of 8, round off both ends of the streak.
    r.FillCircle(gloss.p[0], 4, shine);
    r.FillCircle(gloss.p[static_cast<std::size_t>(gloss.n - 1)], 4, shine);
}

void ChestLock(Renderer& r, const PartDrawContext& c) {
    const Color trim = ChestTrimColor(c);
    // With the lock's pivot at -100 on the body, the plate spans -130 to -72 and so pokes 6 pixels
    // above the rim at -124, across the seam of a closed lid.
    const Rect plate{-26, -30, 52, 58};
    Shadow sh;
    sh.offset = {0, 3};
    sh.blur = 8;
    sh.color = c.Tinted({0.07f, 0.05f, 0.2f, 0.3f});
    r.DrawShadow(plate, 12, sh);
    r.FillRoundedRect(plate, 12, Fill::Vertical(plate, Lighter(trim, 0.35f), trim));
    r.StrokeRoundedRect(plate, 12, 3, A(Darker(trim, 0.25f), 0.7f));
    const Color hole = Darker(trim, 0.62f);
    r.FillCircle({0, -6}, 7, hole);
    const Vector2 slot[4] = {{-3.5f, -3}, {3.5f, -3}, {6, 14}, {-6, 14}};
    r.FillPolygon(slot, hole);
}

void ChestGem(Renderer& r, const PartDrawContext& c) {
    // Slot 3 is given only by the skins that show the gem. The three-colour skins hide this part,
    // so they never need the fallback.
    const Color gem = c.SkinColor(3, Palette::ScrewCyan);
    const Vector2 stone[4] = {{0, -21}, {17, 0}, {0, 21}, {-17, 0}};
    r.FillPolygon(stone, Fill::Linear({0, -21}, {0, 21}, Lighter(gem, 0.45f), Darker(gem, 0.1f)));
    const Vector2 facet[3] = {{0, -21}, {17, 0}, {0, 0}};
    // A pale wash over the upper right quarter only, which makes the flat stone look cut.
    r.FillPolygon(facet, W(c, 0.25f));
    r.FillCircle({-5, -8}, 3.5f, W(c, 0.9f));
}

// Twinkles from the running clock instead of keys, so it goes on in every animation and needs no
// timeline. One cycle lasts 2 * pi / 3.2, about 2 seconds.
void ChestSparkles(Renderer& r, const PartDrawContext& c) {
    // Each entry is x, y and full size, measured from the pivot on the chest's rim.
    constexpr std::array<std::array<float, 3>, 3> kAt = {{{-138, -96, 18}, {132, -40, 12}, {104, -150, 10}}};
    for (std::size_t i = 0; i < kAt.size(); ++i) {
        // Moves between 0 and 1. The offset of 2.1 radians per star, about a third of a turn,
        // keeps the three from blinking together. Size follows it from 65% to 100%, so the first
        // star swings between 11.7 and 18, and alpha from 0.35 to 1.
        const float wave = 0.5f + 0.5f * std::sin(c.time * 3.2f + static_cast<float>(i) * 2.1f);
        Points s;
        const float size = kAt[i][2] * (0.65f + 0.35f * wave);
        SparkleOutline(s, {kAt[i][0], kAt[i][1]}, size, size * 0.28f);
        r.FillPolygon(s.Span(), c.Tinted(A(kPale, 0.35f + 0.65f * wave)));
    }
}

// "chest" and "lid" draw nothing: they are pivots for the keys to move. Squashing "chest" carries
// body, lid and coins along while shadow, rays, glow and flash, which have no parent, keep their
// shape. The two lid drawings are children of "lid", so one set of keys serves whichever the skin
// shows.
std::shared_ptr<const SkeletonData> BuildChest() {
    // Setup pose without rotation and with an even scale.
    auto at = [](Vector2 p, float scale = 1, float alpha = 1) { return PartPose{p, 0, {scale, scale}, alpha}; };
    SkeletonData::Builder b("chest");
    // Rays, glow, inside, coins and flash are set up at alpha 0 and stay out of sight until an
    // animation keys them. Their setup scales, such as 0.4 for the rays, are the values from which
    // "open" starts.
    b.Part("shadow", "", at({0, 2})).Draw(GroundShadow)
        .Part("rays", "", at({0, -200}, 0.4f, 0)).Draw(Rays)
        .Part("glow", "", at({0, -190}, 0.3f, 0)).Draw(Glow)
        .Part("chest")
        .Part("body", "chest").Draw(ChestBody)
        .Part("studs", "body").Draw(ChestStuds)
        .Part("inside", "chest", at({0, -kChestHeight}, 1, 0)).Draw(ChestInside)
        .Part("lid", "chest", at({0, -kChestHeight}))
        .Part("lid_flat", "lid").Draw(FlatLid)
        .Part("lid_dome", "lid").Draw(DomeLid)
        .Part("lock", "body", at({0, -100})).Draw(ChestLock)
        .Part("gem", "lock", at({0, -2})).Draw(ChestGem)
        .Part("coin_left", "chest", at({0, -130}, 0.4f, 0)).Drawable("coin", {72, 72})
        .Part("coin_middle", "chest", at({0, -130}, 0.4f, 0)).Drawable("coin", {72, 72})
        .Part("coin_right", "chest", at({0, -130}, 0.4f, 0)).Drawable("coin", {72, 72})
        .Part("flash", "", at({0, -160}, 0.2f, 0)).Draw(Flash)
        .Part("sparkles", "chest", at({0, -kChestHeight})).Draw(ChestSparkles);

    // The six chest skins, in the colours of the chest icons.
    b.Skin("wood", {Color::Hex(0xB07A4A), Color::Hex(0x7D889E), Color::Hex(0xC9CED8)})
        .Hide("lid_dome").Hide("gem").Hide("studs").Hide("sparkles");
    // Each chest skin must hide one of the two lids, as both would be drawn otherwise: "wood" and
    // this one hide the dome, the others the flat lid.
    b.Skin("emerald", {Color::Hex(0x39B54A), Color::Hex(0xC3CCDC), Color::Hex(0xF6C532)})
        .Hide("lid_dome").Hide("gem").Hide("sparkles");
    b.Skin("sapphire", {Color::Hex(0x3C7BE8), Color::Hex(0xF6C532), Color::Hex(0xF6C532)})
        .Hide("lid_flat").Hide("gem").Hide("studs").Hide("sparkles");
    // The gem shows from here on, so these skins need a fourth colour.
    b.Skin("amethyst", {Color::Hex(0x9B51E0), Color::Hex(0xF6C532), Color::Hex(0xF6C532), Color::Hex(0xF06EAA)})
        .Hide("lid_flat").Hide("sparkles");
    b.Skin("ruby", {Color::Hex(0xE8423F), Color::Hex(0xF6C532), Color::Hex(0xFFE27A), Color::Hex(0x2CC4D6)})
        .Hide("lid_flat");
    b.Skin("gold", {Color::Hex(0xF6C532), Color::Hex(0xFFF1B8), Color::Hex(0xE39A17), Color::Hex(0x9B51E0)})
        .Hide("lid_flat");

    // Position keys hold the full place in the parent's space, not an offset from the setup pose,
    // so each resting key has to repeat the lid's setup position.
    const Vector2 lidRest{0, -kChestHeight};
    // Width and height change in opposite directions (1.018 * 0.982 is almost exactly 1), so the
    // chest seems to breathe without growing. The last key of each timeline equals its first,
    // which closes the loop.
    b.Animation("idle", 2.0f, true)
        .Timeline("chest", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(1.0f, Vector2{1.018f, 0.982f}, Ease::InOutSine).Key(2.0f, Vector2{1, 1}, Ease::InOutSine)
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidRest).Key(1.0f, lidRest + Vector2{0, -3}, Ease::InOutSine).Key(2.0f, lidRest, Ease::InOutSine);

    // The swings shrink from 6 degrees to 1 and everything ends on the resting pose with which
    // "idle" begins. The lid hops up with an ease-out and falls with an ease-in, like something
    // thrown; the two "rattle" events fall on the tops of its first two hops.
    b.Animation("shake", 0.7f, false)
        .Timeline("chest", PartProperty::Rotation)
        .Key(0, 0.0f).Key(0.07f, -6.0f, Ease::OutQuad).Key(0.17f, 6.0f, Ease::InOutSine).Key(0.27f, -5.0f, Ease::InOutSine)
        .Key(0.37f, 4.0f, Ease::InOutSine).Key(0.47f, -2.5f, Ease::InOutSine).Key(0.58f, 1.0f, Ease::InOutSine)
        .Key(0.7f, 0.0f, Ease::InOutSine)
        .Timeline("chest", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(0.07f, Vector2{1.03f, 0.97f}, Ease::OutQuad).Key(0.7f, Vector2{1, 1}, Ease::InOutSine)
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidRest).Key(0.07f, lidRest + Vector2{0, -8}, Ease::OutQuad).Key(0.17f, lidRest, Ease::InQuad)
        .Key(0.27f, lidRest + Vector2{0, -7}, Ease::OutQuad).Key(0.37f, lidRest, Ease::InQuad)
        .Key(0.47f, lidRest + Vector2{0, -4}, Ease::OutQuad).Key(0.58f, lidRest, Ease::InQuad)
        .Event(0.07f, "rattle").Event(0.27f, "rattle");

    // Written as plain numbers, so unlike lidRest these do not follow a change of kChestHeight.
    // The lid overshoots to -222 and then settles 8 lower.
    const Vector2 lidOpen{0, -222}, lidFloat{0, -214};
    const Vector2 coinLeft{-96, -292}, coinMiddle{0, -338}, coinRight{96, -300};
    // The chest crouches until 0.16, when the "lid" event fires and the lid leaves; "reward" comes
    // at 0.44, as the lid reaches lidOpen. The coins start 0.04 seconds apart, at 0.22, 0.26 and
    // 0.30. The final values (rays at 24 degrees and 0.85 alpha, lid at lidFloat and -10 degrees,
    // middle coin at 1.12) are the ones "opened" starts with; change both together or the picture
    // jumps at the handover.
    b.Animation("open", 1.1f, false)
        .Timeline("chest", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(0.16f, Vector2{1.13f, 0.86f}, Ease::OutQuad).Key(0.3f, Vector2{0.93f, 1.09f}, Ease::OutQuad)
        .Key(0.46f, Vector2{1.03f, 0.97f}, Ease::InOutSine).Key(0.62f, Vector2{1, 1}, Ease::InOutSine)
        .Timeline("chest", PartProperty::Rotation).Key(0, 0.0f)
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidRest).Key(0.16f, lidRest).Key(0.44f, lidOpen, Ease::OutBack).Key(1.1f, lidFloat, Ease::InOutSine)
        .Timeline("lid", PartProperty::Rotation)
        .Key(0.16f, 0.0f).Key(0.44f, -12.0f, Ease::OutBack).Key(1.1f, -10.0f, Ease::InOutSine)
        .Timeline("inside", PartProperty::Alpha).Key(0.16f, 0.0f).Key(0.24f, 1.0f)
        .Timeline("glow", PartProperty::Alpha).Key(0.16f, 0.0f).Key(0.42f, 1.0f, Ease::OutQuad)
        .Timeline("glow", PartProperty::Scale).Key(0.16f, 0.3f).Key(0.56f, 1.0f, Ease::OutBack)
        .Timeline("rays", PartProperty::Alpha).Key(0.2f, 0.0f).Key(0.6f, 0.85f)
        .Timeline("rays", PartProperty::Scale).Key(0.2f, 0.4f).Key(0.7f, 1.0f, Ease::OutCubic)
        .Timeline("rays", PartProperty::Rotation).Key(0, 0.0f).Key(1.1f, 24.0f)
        .Timeline("flash", PartProperty::Alpha).Key(0.14f, 0.0f).Key(0.22f, 1.0f, Ease::OutQuad).Key(0.62f, 0.0f, Ease::InQuad)
        .Timeline("flash", PartProperty::Scale).Key(0.14f, 0.2f).Key(0.62f, 1.7f, Ease::OutCubic)
        .Timeline("flash", PartProperty::Rotation).Key(0.14f, 0.0f).Key(0.62f, 30.0f)
        .Timeline("coin_left", PartProperty::Alpha).Key(0.22f, 0.0f).Key(0.3f, 1.0f)
        .Timeline("coin_left", PartProperty::Position)
        .Key(0.22f, Vector2{0, -130}).Key(0.62f, coinLeft, Ease::OutCubic).Key(1.1f, coinLeft + Vector2{4, 8}, Ease::InOutSine)
        .Timeline("coin_left", PartProperty::Scale).Key(0.22f, 0.4f).Key(0.56f, 1.0f, Ease::OutBack)
        .Timeline("coin_left", PartProperty::Rotation).Key(0.22f, 0.0f).Key(0.62f, -18.0f, Ease::OutCubic)
        .Timeline("coin_middle", PartProperty::Alpha).Key(0.26f, 0.0f).Key(0.34f, 1.0f)
        .Timeline("coin_middle", PartProperty::Position)
        .Key(0.26f, Vector2{0, -130}).Key(0.66f, coinMiddle, Ease::OutCubic).Key(1.1f, coinMiddle + Vector2{0, 8}, Ease::InOutSine)
        .Timeline("coin_middle", PartProperty::Scale).Key(0.26f, 0.4f).Key(0.6f, 1.12f, Ease::OutBack)
        .Timeline("coin_right", PartProperty::Alpha).Key(0.3f, 0.0f).Key(0.38f, 1.0f)
        .Timeline("coin_right", PartProperty::Position)
        .Key(0.3f, Vector2{0, -130}).Key(0.7f, coinRight, Ease::OutCubic).Key(1.1f, coinRight + Vector2{-4, 8}, Ease::InOutSine)
        .Timeline("coin_right", PartProperty::Scale).Key(0.3f, 0.4f).Key(0.64f, 1.0f, Ease::OutBack)
        .Timeline("coin_right", PartProperty::Rotation).Key(0.3f, 0.0f).Key(0.7f, 16.0f, Ease::OutCubic)
        .Event(0.16f, "lid").Event(0.44f, "reward");

    // Twelve rays repeat every 30 degrees, so turning 30 per loop never jumps.
    b.Animation("opened", 2.4f, true)
        .Timeline("rays", PartProperty::Rotation).Key(0, 24.0f).Key(2.4f, 54.0f)
        .Timeline("rays", PartProperty::Alpha).Key(0, 0.85f)
        .Timeline("rays", PartProperty::Scale).Key(0, 1.0f)
        .Timeline("glow", PartProperty::Alpha).Key(0, 1.0f)
        .Timeline("glow", PartProperty::Scale)
        .Key(0, 1.0f).Key(1.2f, 1.06f, Ease::InOutSine).Key(2.4f, 1.0f, Ease::InOutSine)
        .Timeline("inside", PartProperty::Alpha).Key(0, 1.0f)
        .Timeline("flash", PartProperty::Alpha).Key(0, 0.0f)
        .Timeline("chest", PartProperty::Scale).Key(0, Vector2{1, 1})
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidFloat).Key(1.2f, lidFloat + Vector2{0, -10}, Ease::InOutSine).Key(2.4f, lidFloat, Ease::InOutSine)
        .Timeline("lid", PartProperty::Rotation)
        .Key(0, -10.0f).Key(1.2f, -8.0f, Ease::InOutSine).Key(2.4f, -10.0f, Ease::InOutSine);
    // The places where "open" leaves the coins: the left one ends at (-96, -292) + (4, 8) = (-92,
    // -284). The offsets are repeated by hand and have to match.
    const std::pair<const char*, Vector2> coins[3] = {
        {"coin_left", coinLeft + Vector2{4, 8}}, {"coin_middle", coinMiddle + Vector2{0, 8}}, {"coin_right", coinRight + Vector2{-4, 8}}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The coins rise by 8, 11 and 14 pixels, so they do not bob as one block.
        const float lift = 8.0f + 3.0f * static_cast<float>(i);
        // Still adds to "opened", the animation begun last, so this loop has to stay ahead of any
        // further Animation call.
        b.Timeline(coins[i].first, PartProperty::Alpha).Key(0, 1.0f)
            .Timeline(coins[i].first, PartProperty::Scale).Key(0, i == 1 ? 1.12f : 1.0f)
            .Timeline(coins[i].first, PartProperty::Position)
            .Key(0, coins[i].second).Key(1.2f, coins[i].second + Vector2{0, -lift}, Ease::InOutSine)
            .Key(2.4f, coins[i].second, Ease::InOutSine);
    }
    return b.Build();
}

// ---- gift box ----
// Skin colour slots: 0 box, 1 ribbon.

Color GiftColor(const PartDrawContext& c) { return c.SkinColor(0, Palette::ScrewPink); }
// Tinted already, like the chest's colours.
Color RibbonColor(const PartDrawContext& c) { return c.SkinColor(1, Palette::ScrewYellow); }

// The box stands on its pivot like the chest. The lid is 118 to each side, so it overhangs by 14.
constexpr float kGiftHalf = 104;
constexpr float kGiftHeight = 136;

void GiftBody(Renderer& r, const PartDrawContext& c) {
    const Color box = GiftColor(c), ribbon = RibbonColor(c);
    const Rect body{-kGiftHalf, -kGiftHeight, 2 * kGiftHalf, kGiftHeight};
    DrawBoxBody(r, c, body, {18, 24, 0.32f, 0.12f}, box);
    // Its x and width are repeated in GiftLid, so that the ribbon runs on from box to lid.
    const Rect band{-17, -kGiftHeight, 34, kGiftHeight};
    r.FillRect(band, Fill::Vertical(band, Lighter(ribbon, 0.2f), Darker(ribbon, 0.1f)));
    r.FillRect({-11, -kGiftHeight + 6, 4, kGiftHeight - 14}, W(c, 0.3f));
    // The lid's shade on the box.
    r.FillRect({-kGiftHalf + 6, -kGiftHeight, 2 * kGiftHalf - 12, 9}, A(Darker(box, 0.5f), 0.3f));
    r.FillRoundedRect({-90, -118, 34, 6}, 3, W(c, 0.25f));
}

// Reaches from 50 above the pivot to 4 below it and so overlaps the top of the box. The bow's
// pivot at -50 is this lid's upper edge.
void GiftLid(Renderer& r, const PartDrawContext& c) {
    const Color box = GiftColor(c), ribbon = RibbonColor(c);
    const Rect lid{-118, -50, 236, 54};
    r.FillRoundedRect(lid.Offset({0, 6}), 16, Darker(box, 0.25f));
    r.FillRoundedRect(lid, 16, Fill::Vertical(lid, Lighter(box, 0.26f), box));
    const Rect band{-17, lid.y, 34, lid.height};
    r.FillRect(band, Fill::Vertical(band, Lighter(ribbon, 0.25f), ribbon));
    r.FillRoundedRect({-100, -42, 64, 7}, 3.5f, W(c, 0.42f));
}

void GiftBow(Renderer& r, const PartDrawContext& c) {
    const Color ribbon = RibbonColor(c);
    // `side` mirrors every x, so one set of numbers draws left and right. Tails and loops have
    // separate passes; in a single pass the second tail would be painted over the first loop.
    for (float side : {-1.0f, 1.0f}) {
        // Tails first, hanging over the lid.
        const Vector2 tail[4] = {{side * 6, -6}, {side * 40, 30}, {side * 30, 40}, {side * 2, 4}};
        r.FillPolygon(tail, Darker(ribbon, 0.15f));
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 c0{side * 36, -20};
        // Tilts the loop around its own centre, by opposite angles left and right. The push must
        // be matched by the pop at the end of each pass, or the second loop and the knot would be
        // tilted as well.
        r.PushTransform(Affine2::Rotate(side * 26.0f, c0));
        r.FillEllipse(c0, {46, 25}, Darker(ribbon, 0.12f));
        // The dark hollow is shifted outwards and the highlight after it inwards, towards the
        // knot.
        r.FillEllipse(c0 + Vector2{side * 4, 1}, {28, 11}, Darker(ribbon, 0.45f));
        r.FillEllipse(c0 + Vector2{-side * 10, -11}, {18, 5}, W(c, 0.35f));
        r.PopTransform();
    }
    // The gradient's rectangle is the circle's bounding box: -12 - 19 = -31 at the top, 38 on a
    // side.
    r.FillCircle({0, -12}, 19, Fill::Vertical({-19, -31, 38, 38}, Lighter(ribbon, 0.25f), Darker(ribbon, 0.05f)));
    r.FillEllipse({-6, -20}, {7, 4}, W(c, 0.6f));
}

// The draw context does not say which part is being drawn, so the piece's number is compiled into
// a function of its own. It picks the colour and the shape: 0, 3, 6 and 9 are discs, the rest are
// strips.
template <int N>
void Confetti(Renderer& r, const PartDrawContext& c) {
    const Color color = c.Tinted(Palette::Screws[N % 10]);
    if (N % 3 == 0) r.FillCircle({0, 0}, 8, color);
    else r.FillRoundedRect({-11, -6, 22, 12}, 3, Fill::Vertical({-11, -6, 22, 12}, Lighter(color, 0.2f), color));
}

constexpr int kConfetti = 10;
// Has to grow along with kConfetti: entries left out of the list would be null function pointers.
constexpr std::array<void (*)(Renderer&, const PartDrawContext&), kConfetti> kConfettiDraw = {
    Confetti<0>, Confetti<1>, Confetti<2>, Confetti<3>, Confetti<4>,
    Confetti<5>, Confetti<6>, Confetti<7>, Confetti<8>, Confetti<9>};

// Laid out like the chest: "box" and "lid" are pivots without a drawing, and moving or fading them
// is meant for the art hung below. The confetti hangs from no parent, so the squash of the box
// does not bend its flight.
std::shared_ptr<const SkeletonData> BuildGiftBox() {
    auto at = [](Vector2 p, float scale = 1, float alpha = 1) { return PartPose{p, 0, {scale, scale}, alpha}; };
    // Just above the top of the box at -136, behind the closed lid.
    const Vector2 burstFrom{0, -150};
    SkeletonData::Builder b("gift_box");
    b.Part("shadow", "", at({0, 2})).Draw(GroundShadow)
        .Part("rays", "", at({0, -170}, 0.4f, 0)).Draw(Rays)
        .Part("glow", "", at({0, -160}, 0.3f, 0)).Draw(Glow)
        .Part("box")
        .Part("body", "box").Draw(GiftBody)
        .Part("lid", "box", at({0, -kGiftHeight}))
        .Part("lid_art", "lid").Draw(GiftLid)
        .Part("bow", "lid", at({0, -50})).Draw(GiftBow);
    // Kept for the whole function because "burst" looks the same parts up again by name.
    std::array<std::string, kConfetti> names;
    for (int i = 0; i < kConfetti; ++i) {
        names[static_cast<std::size_t>(i)] = "confetti_" + std::to_string(i);
        b.Part(names[static_cast<std::size_t>(i)], "", at(burstFrom, 1, 0)).Draw(kConfettiDraw[static_cast<std::size_t>(i)]);
    }
    b.Part("flash", "", at({0, -160}, 0.2f, 0)).Draw(Flash);

    // Two colours are enough, box and ribbon, and no gift skin hides a part.
    b.Skin("pink", {Palette::ScrewPink, Palette::ScrewYellow});
    b.Skin("blue", {Palette::ScrewBlue, Color::Hex(0xFFFFFF)});
    b.Skin("green", {Palette::ScrewGreen, Palette::ScrewRed});

    const Vector2 lidRest{0, -kGiftHeight};
    // The lid rocks to -2.5 degrees at 0.4 and to 2.5 at 1.2, passing level at 0.8, the moment
    // when the box is squashed most and the bow is largest.
    b.Animation("idle", 1.6f, true)
        .Timeline("box", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(0.8f, Vector2{1.035f, 0.965f}, Ease::InOutSine).Key(1.6f, Vector2{1, 1}, Ease::InOutSine)
        .Timeline("lid", PartProperty::Rotation)
        .Key(0, 0.0f).Key(0.4f, -2.5f, Ease::InOutSine).Key(1.2f, 2.5f, Ease::InOutSine).Key(1.6f, 0.0f, Ease::InOutSine)
        .Timeline("bow", PartProperty::Scale)
        .Key(0, 1.0f).Key(0.8f, 1.06f, Ease::InOutSine).Key(1.6f, 1.0f, Ease::InOutSine);

    // Lighter than the chest's version: two lid hops instead of three, and one "rattle" at the top
    // of the first. Both timelines end at rest.
    b.Animation("shake", 0.6f, false)
        .Timeline("box", PartProperty::Rotation)
        .Key(0, 0.0f).Key(0.07f, -7.0f, Ease::OutQuad).Key(0.17f, 7.0f, Ease::InOutSine).Key(0.27f, -5.0f, Ease::InOutSine)
        .Key(0.37f, 4.0f, Ease::InOutSine).Key(0.48f, -2.0f, Ease::InOutSine).Key(0.6f, 0.0f, Ease::InOutSine)
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidRest).Key(0.07f, lidRest + Vector2{0, -9}, Ease::OutQuad).Key(0.17f, lidRest, Ease::InQuad)
        .Key(0.27f, lidRest + Vector2{0, -6}, Ease::OutQuad).Key(0.37f, lidRest, Ease::InQuad)
        .Event(0.07f, "rattle");

    // The box crouches until 0.18, when lid and confetti leave. It stretches, settles by 0.56, and
    // from 0.64 swells to 1.25 while fading to nothing at 1.0, leaving only light for the reward.
    b.Animation("burst", 1.2f, false)
        .Timeline("box", PartProperty::Rotation).Key(0, 0.0f)
        .Timeline("box", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(0.18f, Vector2{1.16f, 0.82f}, Ease::OutQuad).Key(0.3f, Vector2{0.9f, 1.14f}, Ease::OutQuad)
        .Key(0.42f, Vector2{1.05f, 0.96f}, Ease::InOutSine).Key(0.56f, Vector2{1, 1}, Ease::InOutSine)
        .Key(0.64f, Vector2{1, 1}).Key(1.0f, Vector2{1.25f, 1.25f}, Ease::OutCubic)
        .Timeline("box", PartProperty::Alpha).Key(0.64f, 1.0f).Key(1.0f, 0.0f, Ease::OutQuad)
        .Timeline("lid", PartProperty::Position)
        .Key(0, lidRest).Key(0.18f, lidRest).Key(0.6f, Vector2{70, -440}, Ease::OutCubic)
        .Timeline("lid", PartProperty::Rotation).Key(0.18f, 0.0f).Key(0.7f, 38.0f, Ease::OutQuad)
        .Timeline("lid", PartProperty::Alpha).Key(0.5f, 1.0f).Key(0.8f, 0.0f)
        .Timeline("flash", PartProperty::Alpha).Key(0.16f, 0.0f).Key(0.24f, 1.0f, Ease::OutQuad).Key(0.66f, 0.0f, Ease::InQuad)
        .Timeline("flash", PartProperty::Scale).Key(0.16f, 0.2f).Key(0.66f, 1.9f, Ease::OutCubic)
        .Timeline("glow", PartProperty::Alpha).Key(0.2f, 0.0f).Key(0.6f, 1.0f, Ease::OutQuad)
        .Timeline("glow", PartProperty::Scale).Key(0.2f, 0.3f).Key(0.7f, 1.0f, Ease::OutBack)
        .Timeline("rays", PartProperty::Alpha).Key(0.3f, 0.0f).Key(0.8f, 0.85f)
        .Timeline("rays", PartProperty::Scale).Key(0.3f, 0.4f).Key(0.9f, 1.0f, Ease::OutCubic)
        .Timeline("rays", PartProperty::Rotation).Key(0, 0.0f).Key(1.2f, 20.0f);
    for (int i = 0; i < kConfetti; ++i) {
        // Thrown up and out in a fan, then drifting down as they fade.
        const float a = (-172.0f + 164.0f * static_cast<float>(i) / (kConfetti - 1)) * Mathf::Deg2Rad;
        // (i * 7) % 3 runs 0, 1, 2 and over again, so neighbours fly 190, 260 and 330 pixels and
        // the fan does not end in a neat arc.
        const float reach = 190.0f + 70.0f * static_cast<float>((i * 7) % 3);
        // The angles go from -172 to -8 degrees, all upwards as y points down, and the height is
        // flattened to 0.9. Piece 0 ends near (-188, -174).
        const Vector2 out = burstFrom + Vector2{std::cos(a) * reach, std::sin(a) * reach * 0.9f};
        // Even and odd pieces turn opposite ways by 240 to 360 degrees; piece 3 gets -(240 + 120)
        // = -360.
        const float spin = (i % 2 == 0 ? 1.0f : -1.0f) * (240.0f + 40.0f * static_cast<float>(i % 4));
        const std::string& n = names[static_cast<std::size_t>(i)];
        // Invisible until the pop at 0.18, fully shown from 0.22 to 0.95, and gone at 1.2 when the
        // animation ends.
        b.Timeline(n, PartProperty::Alpha).Key(0.18f, 0.0f).Key(0.22f, 1.0f).Key(0.95f, 1.0f).Key(1.2f, 0.0f)
            .Timeline(n, PartProperty::Position)
            .Key(0.18f, burstFrom).Key(0.7f, out, Ease::OutCubic).Key(1.2f, out + Vector2{0, 70}, Ease::InQuad)
            .Timeline(n, PartProperty::Rotation).Key(0.18f, 0.0f).Key(1.2f, spin);
    }
    // These go to "burst", which is still the current animation, so they must come before the next
    // Animation call. "pop" falls on the launch and "reward" on the lid's highest point.
    b.Event(0.18f, "pop").Event(0.6f, "reward");

    // Picks up where "burst" ends, with the rays at 20 degrees and 0.85 alpha and the glow at full
    // size. Box, lid and flash are keyed to alpha 0 outright, so none of them shows here even if
    // "burst" was not played first.
    b.Animation("revealed", 2.4f, true)
        .Timeline("rays", PartProperty::Rotation).Key(0, 20.0f).Key(2.4f, 50.0f)
        .Timeline("rays", PartProperty::Alpha).Key(0, 0.85f)
        .Timeline("rays", PartProperty::Scale).Key(0, 1.0f)
        .Timeline("glow", PartProperty::Alpha).Key(0, 1.0f)
        .Timeline("glow", PartProperty::Scale)
        .Key(0, 1.0f).Key(1.2f, 1.06f, Ease::InOutSine).Key(2.4f, 1.0f, Ease::InOutSine)
        .Timeline("box", PartProperty::Alpha).Key(0, 0.0f)
        .Timeline("lid", PartProperty::Alpha).Key(0, 0.0f)
        .Timeline("flash", PartProperty::Alpha).Key(0, 0.0f);
    return b.Build();
}

}  // namespace

// The static is initialised once, on the first call, and C++ makes other threads wait for it.
// Callers share that one skeleton, and the static's own reference keeps it alive after they let go
// of theirs.
std::shared_ptr<const SkeletonData> StockSkeletons::Chest() {
    static const std::shared_ptr<const SkeletonData> chest = BuildChest();
    return chest;
}

// ---- aeroplane ----

// Speed lines behind the tail.
void Trail(Renderer& r, const PartDrawContext& c) {
    // Each entry is the front end's x, its y and the length. The first line runs from -76 to -6,
    // clear at the far end and 0.8 white next to the plane.
    constexpr std::array<std::array<float, 3>, 3> kLines = {{{-6, 0, 70}, {-22, 18, 52}, {-14, -16, 44}}};
    for (const auto& l : kLines)
        r.DrawLine({l[0] - l[2], l[1]}, {l[0], l[1]}, 7, Fill::Linear({l[0] - l[2], 0}, {l[0], 0}, W(c, 0.0f), W(c, 0.8f)));
}

// The propeller's blur over the nose.
void Spin(Renderer& r, const PartDrawContext& c) { r.FillEllipse({0, 0}, {7, 46}, W(c, 0.55f)); }

// Its two animations touch separate parts: "fly" keys the plane, the propeller and the trail,
// "clouds" only the clouds. Neither overwrites the other's values, and their lengths of 1.6 and 4
// seconds need not match.
std::shared_ptr<const SkeletonData> BuildAeroplane() {
    auto at = [](Vector2 p, float scale = 1, float alpha = 1) { return PartPose{p, 0, {scale, scale}, alpha}; };
    SkeletonData::Builder b("aeroplane");
    // The y values and the alphas set below are repeated in the drift table, which has to agree
    // with them.
    const Vector2 far1{60, -50}, far2{-80, 44}, near1{120, 56};
    b.Part("cloud_far_1", "", at(far1, 0.7f, 0.8f)).Drawable("cloud", {120, 120})
        .Part("cloud_far_2", "", at(far2, 0.55f, 0.7f)).Drawable("cloud", {120, 120})
        .Part("plane")
        .Part("trail", "plane", at({-92, 4}, 1, 0.6f)).Draw(Trail)
        .Part("body", "plane").Drawable("aeroplane", {220, 220})
        .Part("spin", "body", at({92, 11})).Draw(Spin)
        .Part("cloud_near", "", at(near1, 0.8f, 1)).Drawable("cloud", {120, 120});

    // The plane bobs and rocks on the air, its propeller whirring.
    b.Animation("fly", 1.6f, true)
        .Timeline("plane", PartProperty::Position)
        .Key(0, Vector2{0, 0}).Key(0.8f, Vector2{0, -9}, Ease::InOutSine).Key(1.6f, Vector2{0, 0}, Ease::InOutSine)
        .Timeline("plane", PartProperty::Rotation)
        .Key(0, -2.0f).Key(0.8f, 3.0f, Ease::InOutSine).Key(1.6f, -2.0f, Ease::InOutSine)
        .Timeline("spin", PartProperty::Scale)
        .Key(0, Vector2{1, 1}).Key(0.1f, Vector2{1, 0.25f}).Key(0.2f, Vector2{1, 1}).Key(0.3f, Vector2{1, 0.25f})
        .Key(0.4f, Vector2{1, 1}).Key(0.5f, Vector2{1, 0.25f}).Key(0.6f, Vector2{1, 1}).Key(0.7f, Vector2{1, 0.25f})
        .Key(0.8f, Vector2{1, 1}).Key(0.9f, Vector2{1, 0.25f}).Key(1.0f, Vector2{1, 1}).Key(1.1f, Vector2{1, 0.25f})
        .Key(1.2f, Vector2{1, 1}).Key(1.3f, Vector2{1, 0.25f}).Key(1.4f, Vector2{1, 1}).Key(1.5f, Vector2{1, 0.25f})
        .Key(1.6f, Vector2{1, 1})
        .Timeline("trail", PartProperty::Alpha)
        .Key(0, 0.35f).Key(0.4f, 0.8f, Ease::InOutSine).Key(0.8f, 0.35f, Ease::InOutSine).Key(1.2f, 0.8f, Ease::InOutSine)
        .Key(1.6f, 0.35f, Ease::InOutSine);

    // Clouds drift past from the nose to the tail, each fading in and out at the ends of its way,
    // so the loop never shows a jump.
    struct Drift {
        const char* part;
        // `phase` is how much of its way the cloud has covered when the loop starts, 0 at the nose
        // and 1 at the tail; `alpha` is its strength in mid-course.
        float y, phase, alpha;
    };
    // 340 pixels in 4 seconds, or 85 a second for each cloud.
    constexpr float kLoop = 4.0f, kFrom = 170, kTo = -170;
    const Drift drifts[] = {{"cloud_far_1", -50, 0.0f, 0.8f}, {"cloud_far_2", 44, 0.5f, 0.7f}, {"cloud_near", 56, 0.25f, 1.0f}};
    b.Animation("clouds", kLoop, true);
    for (const Drift& d : drifts) {
        // Where the cloud is at the loop's start, and when it wraps round to the nose again.
        const float wrap = (1.0f - d.phase) * kLoop;
        // For a phase of 0.25 the cloud starts at 170 - 85 = 85 and wraps at 0.75 * 4 = 3 seconds;
        // in the last second it goes from 170 back to 85, where the loop began.
        const float startX = kFrom + (kTo - kFrom) * d.phase;
        b.Timeline(d.part, PartProperty::Position).Key(0, Vector2{startX, d.y});
        // Two keys a millisecond apart throw the cloud from tail to nose almost at once, while its
        // alpha is 0. With phase 0 the wrap falls on the loop's end, so no jump is needed inside
        // it.
        if (wrap < kLoop) b.Key(wrap, Vector2{kTo, d.y}).Key(wrap + 0.001f, Vector2{kFrom, d.y});
        // A cloud that starts at the nose reaches the tail as the loop ends.
        b.Key(kLoop, Vector2{wrap < kLoop ? startX : kTo, d.y});
        // Faded near both ends of its way, clear at the wrap.
        auto alphaAt = [&](float along) {
            // Share of the way spent fading at either end, about 41 pixels or 0.48 seconds. The
            // 0.12 and 0.88 in the key loop below are this edge and its mirror, and must change
            // with it.
            const float edge = 0.12f;
            return d.alpha * std::clamp(std::min(along, 1.0f - along) / edge, 0.0f, 1.0f);
        };
        b.Timeline(d.part, PartProperty::Alpha).Key(0, alphaAt(d.phase));
        // Keys in time order: the points of the way the cloud reaches within this loop.
        std::array<std::pair<float, float>, 6> keys{};
        // At most four of the six places are used: three points of the way and the restart.
        int n = 0;
        for (float along : {0.12f, 0.88f, 1.0f}) {
            float t = (along - d.phase) * kLoop;
            // A point the cloud had already passed at the start is reached after the wrap, so it
            // moves one loop later. For phase 0.25 the points 0.12, 0.88 and 1.0 come at 3.48,
            // 2.52 and 3.0 seconds, which is why sorting is needed.
            if (t <= 0) t += kLoop;
            // A time equal to the loop's length is left out, because the closing key below covers
            // it; this happens for phase 0 at the tail.
            if (t < kLoop) keys[static_cast<std::size_t>(n++)] = {t, along >= 1.0f ? 0.0f : alphaAt(along)};
        }
        // Holds the cloud clear through the jump, so the fade-in begins at the nose.
        if (wrap < kLoop) keys[static_cast<std::size_t>(n++)] = {wrap + 0.001f, 0.0f};
        // Sorts the filled places only; the unused ones are zeros and would otherwise move to the
        // front. Pairs compare by time first.
        std::sort(keys.begin(), keys.begin() + n);
        for (int i = 0; i < n; ++i) b.Key(keys[static_cast<std::size_t>(i)].first, keys[static_cast<std::size_t>(i)].second);
        // The same value as the key at 0, so the loop closes without a flicker.
        b.Key(kLoop, alphaAt(d.phase));
    }
    return b.Build();
}

std::shared_ptr<const SkeletonData> StockSkeletons::Aeroplane() {
    static const std::shared_ptr<const SkeletonData> plane = BuildAeroplane();
    return plane;
}

std::shared_ptr<const SkeletonData> StockSkeletons::GiftBox() {
    static const std::shared_ptr<const SkeletonData> box = BuildGiftBox();
    return box;
}

}  // namespace engine
