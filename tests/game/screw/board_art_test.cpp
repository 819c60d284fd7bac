/*
 * Draws the pieces of the screw board with a headless renderer and judges them by the colour of
 * chosen pixels. SampleBoard holds a fixed layout in window pixels and paints it from back to
 * front; the tests read points of that picture, or draw single pieces on a plain ground, and
 * compare brightness and colour distance with thresholds. The probe points are worked out from the
 * layout and from the proportions of the pieces, so moving a piece or changing the painting order
 * also changes what the tests look at.
 */
#include "game/screw/board_art.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/geometry.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/temp_folder.hpp"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using namespace glasspin;
namespace art = glasspin::board_art;

namespace {

// The sample layout is written in pixels for this size: its board, for example, ends at x 518 and
// y 930.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Rgb {
    float r, g, b;
};
// The top byte, alpha, is dropped. 0xFF336699 gives 0.2, 0.4, 0.6.
Rgb ToRgb(std::uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f};
}
Rgb ToRgb(Color c) { return {c.r, c.g, c.b}; }
// The weights add up to 1, so black gives 0 and white gives 1. Green counts most and blue least.
float Luma(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// Straight-line distance between two colours: 0 when they are equal, about 1.73 between black and
// white. The tests' distance thresholds are on this scale.
float Distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

std::vector<Vector2> RoundedRect(const Rect& r, float radius) {
    std::vector<Vector2> out;
    engine::Geometry::RoundedRectPath(r, radius, 8, out);
    return out;
}

// A bar with round ends from `a` to `b`.
std::vector<Vector2> Capsule(Vector2 a, Vector2 b, float halfWidth) {
    std::vector<Vector2> out;
    // Each end is a half circle turned to the bar's direction, and the straight sides arise where
    // one arc's last point meets the other's first. For the sample bar from (150, 612) to (400,
    // 780) the direction is about 34 degrees, so the arc at b runs from -56 to 124 and the arc at
    // a goes on from 124 to 304.
    const float deg = std::atan2(b.y - a.y, b.x - a.x) * engine::Mathf::Rad2Deg;
    engine::Geometry::ArcPath(b, halfWidth, deg - 90, deg + 90, 12, out);
    engine::Geometry::ArcPath(a, halfWidth, deg + 90, deg + 270, 12, out);
    return out;
}

// Layer 0 is the nearest plate and higher numbers lie deeper.
struct Plate {
    std::vector<Vector2> outline;
    std::vector<Vector2> holes;
    int layer;
};

struct SeatedScrew {
    Vector2 at;
    ScrewColor color;
    ScrewType type = ScrewType::Normal;
    // Angle of the slot in degrees; the tray test adds a quarter turn to it to find a point beside
    // the slot.
    float slot = 0;
};

// A sample board laid out as the game would project it at the window size.
struct SampleBoard {
    Rect conveyor{0, 150, 540, 40};
    // The last value is how far the lid is shut: 0 for the open box, 1 for the closed one.
    art::BoxLook openBox{Rect{60, 96, 200, 84}, ScrewColor::a, 0};
    art::BoxLook closedBox{Rect{280, 96, 200, 84}, ScrewColor::b, 1};
    std::array<Vector2, 3> openBoxHoles{{{100, 134}, {160, 134}, {220, 134}}};
    std::array<Vector2, 3> closedBoxHoles{{{320, 134}, {380, 134}, {440, 134}}};
    Rect tray{34, 226, 472, 76};
    std::array<Vector2, 7> traySlots{
        {{84, 262}, {146, 262}, {208, 262}, {270, 262}, {332, 262}, {394, 262}, {456, 262}}};
    Rect board{22, 330, 496, 600};
    std::vector<Plate> plates;  // deepest first
    // Entry i holds the screws of plates[i]. Draw walks both lists with one index, so the
    // constructor must add to them in pairs.
    std::vector<std::vector<SeatedScrew>> plateScrews;
    // Kept out of plateScrews so that Draw can paint it last, above every plate. It hovers 16
    // pixels above its hole at (150, 612).
    SeatedScrew lifted{{150, 596}, ScrewColor::g, ScrewType::Normal, 30};
    float screwRadius = 18;
    float holeRadius = 21;

    SampleBoard() {
        // Layer 2 (deepest): a wide panel with a screw near each corner.
        plates.push_back(
            {RoundedRect(Rect{56, 372, 380, 236}, 36), {{104, 420}, {388, 420}, {104, 560}, {388, 560}}, 2});
        // The order matters: the second entry is the red screw under the tilted square, and a test
        // picks it by its index.
        plateScrews.push_back({{{104, 420}, ScrewColor::a, ScrewType::Heart, 20},
                               {{388, 420}, ScrewColor::a},
                               {{104, 560}, ScrewColor::c, ScrewType::Normal, 70},
                               {{388, 560}, ScrewColor::b, ScrewType::Normal, 120}});
        // Layer 1: a diagonal bar; its upper-left screw is being lifted out.
        plates.push_back({Capsule({150, 612}, {400, 780}, 46), {{150, 612}, {400, 780}}, 1});
        plateScrews.push_back({{{400, 780}, ScrewColor::f, ScrewType::Normal, 45}});
        // Layer 0 (nearest): a tilted square over the deep panel's upper-right screw.
        std::vector<Vector2> square = RoundedRect(Rect::FromCenter({432, 466}, {160, 160}), 30);
        // Turned about its own centre, so it stays in place and still covers the deep panel's
        // screw at (388, 420).
        engine::Geometry::Rotate(square, {432, 466}, 12);
        plates.push_back({square, {{466, 424}, {462, 512}}, 0});
        plateScrews.push_back({{{466, 424}, ScrewColor::h}, {{462, 512}, ScrewColor::e, ScrewType::Normal, 100}});
    }

    // The three screws seated in the tray.
    SeatedScrew TrayScrew(int i) const {
        static constexpr ScrewColor kColors[3] = {ScrewColor::c, ScrewColor::d, ScrewColor::e};
        return {traySlots[static_cast<std::size_t>(i)], kColors[i], ScrewType::Normal, 15.0f * static_cast<float>(i)};
    }

    void DrawScrew(engine::Renderer& r, const SeatedScrew& s, float lift = 0, float radiusScale = 1) const {
        art::ScrewLook look;
        look.center = s.at;
        look.radius = screwRadius * radiusScale;
        look.color = s.color;
        look.type = s.type;
        look.slotDegrees = s.slot;
        look.lift = lift;
        art::DrawScrew(r, look);
    }

    void Draw(engine::Renderer& r, const std::vector<std::vector<Vector2>>* shards = nullptr) const {
        r.FillVerticalGradient(engine::Palette::BackgroundTop, engine::Palette::BackgroundBottom);

        art::DrawConveyor(r, conveyor, 12);
        art::DrawBox(r, openBox);
        art::DrawBox(r, closedBox);
        art::DrawHole(r, {openBoxHoles[0], holeRadius, ScrewType::Normal, std::nullopt});
        art::DrawHole(r, {openBoxHoles[1], holeRadius, ScrewType::Heart, ScrewColor::a});
        art::DrawHole(r, {openBoxHoles[2], holeRadius, ScrewType::Normal, std::nullopt});
        for (Vector2 h : closedBoxHoles) art::DrawHole(r, {h, holeRadius, ScrewType::Normal, std::nullopt});
        DrawScrew(r, {openBoxHoles[0], ScrewColor::a, ScrewType::Normal, 80});
        for (Vector2 h : closedBoxHoles) DrawScrew(r, {h, ScrewColor::b});
        // Lids come after the holes and screws, so that the shut one hides them. Painted earlier,
        // the wells would show on top of it.
        art::DrawBoxLid(r, openBox);
        art::DrawBoxLid(r, closedBox);

        art::DrawBoard(r, board, tray);
        for (int i = 0; i < 5; ++i)
            art::DrawHole(r, {traySlots[static_cast<std::size_t>(i)], holeRadius, ScrewType::Normal, std::nullopt});
        // The first five slots are open and these last two are closed. The flag picks the mark:
        // false for the lock, true for the play badge.
        art::DrawClosedHole(r, traySlots[5], holeRadius, false);
        art::DrawClosedHole(r, traySlots[6], holeRadius, true);
        for (int i = 0; i < 3; ++i) DrawScrew(r, TrayScrew(i));

        // Each plate is followed at once by its own screws, so a nearer plate is painted over the
        // screws of deeper ones and tints them. Painting all screws after all plates would lose
        // that.
        for (std::size_t p = 0; p < plates.size(); ++p) {
            art::PlateLook look;
            look.outline = plates[p].outline;
            look.holes = plates[p].holes;
            look.holeRadius = holeRadius;
            look.layer = plates[p].layer;
            look.color = art::PlateColorForLayer(plates[p].layer);
            art::DrawPlate(r, look);
            for (const SeatedScrew& s : plateScrews[p]) DrawScrew(r, s);
        }
        // The lifted screw floats above everything, a little larger, its hole left empty.
        DrawScrew(r, lifted, 1, 1.12f);

        // Shards are optional, and null skips them. Opacity drops by 0.2 with each one, so the
        // four sample shards get 1.0, 0.8, 0.6 and 0.4; a sixth would come to 0.
        if (shards) {
            for (std::size_t i = 0; i < shards->size(); ++i)
                art::DrawShard(r, (*shards)[i], art::PlateColorForLayer(static_cast<int>(i % 2)),
                               1.0f - 0.2f * static_cast<float>(i));
        }
        art::DrawImpact(r, {150, 840}, 90, 0.35f);
        art::DrawHammer(r, {118, 800}, 96, -32);
    }
};

std::vector<std::vector<Vector2>> SampleShards() {
    return {{{190, 820}, {232, 806}, {222, 852}},
            {{246, 864}, {290, 850}, {280, 892}, {250, 896}},
            {{92, 880}, {128, 868}, {134, 906}},
            {{200, 890}, {226, 876}, {236, 910}, {206, 914}}};
}

struct BoardArtFixture : ::testing::Test {
    std::unique_ptr<engine::HeadlessRenderer> r = engine::HeadlessRenderer::Create(kWidth, kHeight);
    // Creation can yield null. A fatal failure here keeps the test body from running, so the tests
    // use the renderer without checking it again.
    void SetUp() override { ASSERT_NE(r, nullptr); }
    // Fractions are cut off, so a probe at (137.3, 127.3) reads pixel (137, 127).
    Rgb At(Vector2 p) const { return ToRgb(r->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y))); }
};

}  // namespace

TEST(BoardArtPalette, ScrewColoursAreTheGuidesAndPlatesDarkenWithDepth) {
    // Listed in the order of the ScrewColor values, because the loop turns each index into a
    // colour by a cast.
    const std::uint32_t hex[kScrewColorCount] = {0xE8423F, 0x3C7BE8, 0x39B54A, 0xF6C532, 0x9B51E0,
                                                 0xF2852E, 0xF06EAA, 0x2CC4D6, 0x9A6B46, 0x8E9AAF};
    for (int i = 0; i < kScrewColorCount; ++i)
        EXPECT_EQ(art::ScrewColorValue(static_cast<ScrewColor>(i)), Color::Hex(hex[i])) << "colour " << i;
    for (int layer = 1; layer <= 12; ++layer)
        EXPECT_LT(Luma(ToRgb(art::PlateColorForLayer(layer))), Luma(ToRgb(art::PlateColorForLayer(layer - 1))))
            << "layer " << layer;
    // Neighbouring layers are told apart by hue too, not only by brightness.
    for (int layer = 1; layer <= 9; ++layer)
        EXPECT_GT(Distance(ToRgb(art::PlateColorForLayer(layer)), ToRgb(art::PlateColorForLayer(layer - 1))), 0.12f);
}

TEST_F(BoardArtFixture, SampleBoardReadsAsDrawn) {
    const SampleBoard board;
    const auto shards = SampleShards();
    board.Draw(*r, &shards);

    const test_support::TempFolder folder("glasspin_board_art");
    const auto png = folder.path / "board.png";
    ASSERT_TRUE(r->SavePng(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    // When the variable names a path, a second copy of the picture goes there to be looked at. The
    // result of that save does not affect the test.
    if (const char* keep = std::getenv("GLASSPIN_BOARD_PNG"); keep && *keep) r->SavePng(keep);

    const float R = board.screwRadius;
    // A seated screw's head, beside its slot, shows its own colour.
    for (int i = 0; i < 3; ++i) {
        const SeatedScrew s = board.TrayScrew(i);
        // A quarter turn from the slot leads off the groove, and 0.36 of the radius, about 6.5
        // pixels, stays well inside the head. For the second tray screw the slot is at 15 degrees,
        // so the probe goes to 105 degrees, about 1.7 pixels left and 6.3 down.
        const float rad = (s.slot + 90) * engine::Mathf::Deg2Rad;
        const Vector2 beside = s.at + Vector2{std::cos(rad), std::sin(rad)} * (R * 0.36f);
        EXPECT_LT(Distance(At(beside), ToRgb(art::ScrewColorValue(s.color))), 0.2f) << "tray screw " << i;
    }

    // The red screw under the nearest plate: tinted by the glass, yet still showing through.
    const SeatedScrew& covered = board.plateScrews[0][1];
    // This screw's slot is at 0 degrees, so a quarter turn points straight down and the probe
    // lands at about (388, 426).
    const Vector2 coveredPoint = covered.at + Vector2{0, R * 0.36f};
    const Rgb under = At(coveredPoint);
    const Rgb red = ToRgb(art::ScrewColorValue(ScrewColor::a));
    // 1.9 radii is about 34 pixels, beyond both the head (18) and the hole (21) yet still under
    // the tilted square and above the deep panel. Only the screw differs between the two probes.
    const Rgb glassOnly = At(covered.at + Vector2{0, R * 1.9f});  // the same glass beside the screw
    EXPECT_GT(Distance(under, glassOnly), 0.15f) << "the screw still shows through";
    EXPECT_GT(under.r, glassOnly.r + 0.15f) << "and pulls the glass towards its red";
    EXPECT_LT(Distance(under, red), Distance(glassOnly, red));
    // Drawn alone, the same screw shows there a colour the glass has clearly shifted.
    auto plain = engine::HeadlessRenderer::Create(kWidth, kHeight);
    // The same gradient as in the full picture, so that the missing plates are what changes the
    // colour at the probe.
    plain->FillVerticalGradient(engine::Palette::BackgroundTop, engine::Palette::BackgroundBottom);
    board.DrawScrew(*plain, covered);
    const Rgb uncovered = ToRgb(plain->PixelAt(static_cast<int>(coveredPoint.x), static_cast<int>(coveredPoint.y)));
    EXPECT_LT(Distance(uncovered, red), 0.2f);
    EXPECT_GT(Distance(under, uncovered), 0.1f) << "the glass tints what lies under it";

    // The closed lid covers its box's holes and screws; the open box still shows its dark wells.
    for (Vector2 h : board.closedBoxHoles) {
        const Rgb lid = At(h + Vector2{0, 4});
        EXPECT_GT(Luma(lid), 0.3f) << "no dark well shows through the lid at x " << h.x;
        EXPECT_GT(lid.b, lid.r + 0.15f) << "the lid is the box's blue at x " << h.x;
    }
    EXPECT_LT(Luma(At(board.openBoxHoles[2])), 0.16f) << "an open box's free hole is a dark well";

    // A heart hole shows its rim in the box's colour inside a white edge, around a dark well.
    const Vector2 heart = board.openBoxHoles[1];
    const float outer = board.holeRadius * 2.6f, inner = board.holeRadius * 1.72f;
    // Outer and inner are full widths, so a quarter of their sum is the mean of the two half
    // widths. With a hole radius of 21 they are 54.6 and 36.12, which puts the probe 22.68 pixels
    // left of the centre, between the half widths 27.3 and 18.06. The next line also lifts it by
    // about 6.7 pixels.
    const float mid = (outer + inner) * 0.25f;  // halfway across the rim at the heart's widest
    const Rgb rim = At({heart.x - mid, heart.y - 0.55f * (2 * mid) / 3.7f});  // level with the lobes' centres
    EXPECT_GT(rim.r, rim.g + 0.3f) << "the rim is red";
    EXPECT_LT(Luma(At(heart)), 0.16f);
    // A closed spare hole is marked: its centre carries the lock's gold or the play badge's green.
    const Rgb lock = At(board.traySlots[5] + Vector2{0, 3});
    const Rgb play = At(board.traySlots[6] + Vector2{-6, -5});
    EXPECT_GT(lock.r, lock.b + 0.3f);
    EXPECT_GT(play.g, play.r + 0.2f);
}

TEST_F(BoardArtFixture, DeeperPlatesDrawDarkerOverTheSameGround) {
    r->FillVerticalGradient(engine::Palette::BackgroundTop, engine::Palette::BackgroundBottom);
    // The same outline and place in the frame, one layer after another, read at the same point.
    float previous = 2;
    // The starting value of 2 lies above any brightness a pixel can have, so layer 0 passes and
    // only sets the mark for the next one.
    for (int layer = 0; layer <= 4; ++layer) {
        // The boxes stand side by side at one height, 16 pixels apart, and the last ends at x 504.
        // The ground is a vertical gradient, so each plate has the same colours behind it and only
        // the layer differs.
        const Rect box{40.0f + 96.0f * static_cast<float>(layer), 400, 80, 160};
        const auto outline = RoundedRect(box, 16);
        art::PlateLook look;
        look.outline = outline;
        look.layer = layer;
        look.color = art::PlateColorForLayer(layer);
        art::DrawPlate(*r, look);
        const float here = Luma(At(box.At(0.5f, 0.75f)));
        EXPECT_LT(here, previous - 0.02f) << "layer " << layer;
        previous = here;
    }
}

TEST_F(BoardArtFixture, ALiftedScrewCastsALargerShadowFurtherOut) {
    // On white, whatever darkens a probe outside the head is shadow.
    r->Clear(Color::White());
    const SampleBoard board;
    board.DrawScrew(*r, {{150, 300}, ScrewColor::c}, 1);
    board.DrawScrew(*r, {{350, 300}, ScrewColor::c}, 0);
    // About 29 pixels from the centre, so the probe clears the head's radius of 18.
    const int dx = 8, dy = 28;  // below-right of the head's edge
    const float lifted = Luma(ToRgb(r->PixelAt(150 + dx, 300 + dy)));
    const float seated = Luma(ToRgb(r->PixelAt(350 + dx, 300 + dy)));
    EXPECT_LT(lifted, seated - 0.03f);
    // The comparison above is only relative; this one demands a visible shadow against white's
    // brightness of 1.
    EXPECT_LT(lifted, 0.97f);
}

TEST_F(BoardArtFixture, FadedAndOpenPiecesDrawNothing) {
    r->Clear(Color::Hex(0x336699));
    std::vector<std::uint32_t> before, after;
    // The whole picture is kept, so the comparison further down catches even one changed pixel
    // anywhere.
    ASSERT_TRUE(r->ReadPixels(before));
    const auto outline = RoundedRect(Rect{100, 100, 200, 120}, 20);
    art::PlateLook plate;
    plate.outline = outline;
    plate.color = art::PlateColorForLayer(0);
    plate.fade = 0;
    art::DrawPlate(*r, plate);
    art::DrawBoxLid(*r, {Rect{100, 300, 200, 80}, ScrewColor::c, 0});
    art::DrawShard(*r, outline, Color::White(), 0);
    // The other pieces get a fade or lid value of 0; the impact is instead given 1.5, past the end
    // of its course.
    art::DrawImpact(*r, {270, 600}, 80, 1.5f);
    ASSERT_TRUE(r->ReadPixels(after));
    EXPECT_EQ(before, after);

    // Half faded, the plate lets more of what lies under it through than fully shown.
    plate.fade = 1;
    art::DrawPlate(*r, plate);
    const Rgb full = ToRgb(r->PixelAt(200, 160));
    // Wiped before the second drawing, or the half-faded plate would lie on top of the full one
    // and the two readings could not be compared.
    r->Clear(Color::Hex(0x336699));
    plate.fade = 0.5f;
    art::DrawPlate(*r, plate);
    const Rgb half = ToRgb(r->PixelAt(200, 160));
    const Rgb ground = ToRgb(Color::Hex(0x336699));
    EXPECT_LT(Distance(half, ground), Distance(full, ground));
    // The lower bound keeps a plate that vanishes completely at half fade from passing.
    EXPECT_GT(Distance(half, ground), 0.03f);
}
