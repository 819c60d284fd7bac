// Paints every drawable and every kind of primitive on one sheet, headless, writes it as
// render_sheet.png next to the test and checks that each part of it shows something.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2730;  // room for every icon row above the panel

// An area of the sheet in frame pixels that must show something; the name goes into the failure
// message.
struct Cell {
    std::string name;
    Rect rect;
};

TextStyle Label(float size, Color color = Color::White()) {
    TextStyle s;
    s.size = size;
    s.color = color;
    return s;
}

// A white panel with a soft shadow, in the guide's style.
void PanelAt(Renderer& r, const Rect& rect) {
    Drawables::Draw(r, "panel", rect);
}

// The name picks both the artwork and the outline colour, and a name other than "button_green"
// gets the blue outline. The text box covers the upper 91% of the button, which lifts the label a
// little above the middle.
void Button(Renderer& r, const Rect& rect, const char* name, const char* text) {
    Drawables::Draw(r, name, rect);
    TextStyle s = Label(rect.height * 0.42f);
    s.outline = 3;
    s.outlineColor = Palette::Darker(std::string(name) == "button_green" ? Palette::ButtonGreen : Palette::ButtonBlue, 0.35f);
    r.DrawText(text, Rect{rect.x, rect.y, rect.width, rect.height * 0.91f}, s);
}

// Paints the sheet from top to bottom and returns one Cell per part for the test to examine. Later
// draws cover earlier ones, so backgrounds and shadows come first in each block. The layout
// assumes a frame of kWidth by kHeight.
std::vector<Cell> PaintSheet(Renderer& r) {
    std::vector<Cell> cells;
    r.FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);

    // Header with the title and the player's purse.
    const Rect header{60, 40, 960, 120};
    Drawables::Draw(r, "header", header);
    TextStyle title = Label(64);
    title.outline = 4;
    title.outlineColor = Palette::Darker(Palette::Header, 0.45f);
    title.shadowOffset = {0, 4};
    title.shadowColor = {0.3f, 0.1f, 0.0f, 0.35f};
    r.DrawText("Glasspin", Rect{header.x, header.y, header.width, header.height - 10}, title);
    cells.push_back({"header", header});

    const char* purse[][2] = {{"coin", "1,250"}, {"heart", "5"}, {"ticket", "12"}};
    for (int i = 0; i < 3; ++i) {
        // Pills of 300 at steps of 330 start at 60, 390 and 720. The last one ends at 1020, in
        // line with the header's right edge.
        const Rect pill{60.0f + i * 330.0f, 190, 300, 70};
        r.FillRoundedRect(pill, 35, Color{0.05f, 0.04f, 0.2f, 0.35f});
        r.StrokeRoundedRect(pill, 35, 2, Color{1, 1, 1, 0.12f});
        // The icon is 86 high on a pill of 70, so it stands out 8 pixels above and below. It ends
        // at pill.x + 80, which leaves 16 before the text.
        Drawables::Draw(r, purse[i][0], Rect{pill.x - 6, pill.y - 8, 86, 86});
        TextStyle s = Label(38);
        s.align = TextAlign::Left;
        s.shadowOffset = {0, 3};
        r.DrawText(purse[i][1], Rect{pill.x + 96, pill.y, 190, pill.height}, s);
        cells.push_back({std::string("purse ") + purse[i][0], pill});
    }

    // Every drawable in a slot, with its name.
    const auto names = Drawables::Names();
    const int columns = 4;
    const float cellW = 240, cellH = 205, top = 300;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Fills the grid row by row: index 5 is column 1, row 1, so its slot starts at x 60 + 240
        // + 8 = 308 and y 300 + 205 + 8 = 513.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const Rect slot{60 + col * cellW + 8, top + row * cellH + 8, cellW - 16, cellH - 16};
        r.FillRoundedRect(slot, 28, Fill::Vertical(slot, Color{1, 1, 1, 0.10f}, Color{1, 1, 1, 0.04f}));
        // rfind with position 0 tests for a prefix, so new buttons named button_... get the wide
        // shape without a change here. Square art would distort panels, buttons and headers.
        const bool wide = names[i] == "panel" || names[i].rfind("button_", 0) == 0 || names[i] == "header";
        const Rect art = wide ? Rect::FromCenter(slot.At(0.5f, 0.42f), {170, names[i] == "panel" ? 110.0f : 70.0f})
                              : Rect::FromCenter(slot.At(0.5f, 0.4f), {128, 128});
        Drawables::Draw(r, names[i], art);
        // Long names shrink to fit their slot.
        TextStyle s = Label(22, Color{1, 1, 1, 0.85f});
        const float width = r.MeasureText(names[i], s).x;
        // Scales the size by the ratio of room to measured width: the slot leaves 224 - 16 = 208,
        // so a name of 260 goes from 22 to 17.6.
        if (width > slot.width - 16) s.size *= (slot.width - 16) / width;
        r.DrawText(names[i], Rect{slot.x, slot.Bottom() - 44, slot.width, 36}, s);
        cells.push_back({names[i], slot});
    }

    // The primitives, on a white panel.
    const float py = top + static_cast<float>((names.size() + columns - 1) / columns) * cellH + 30;
    // The panel gets whatever height the icon rows leave, while its contents reach 910 pixels
    // below its top. With 7 rows py is 1765 and the panel is 2730 - 1765 - 50 = 915 high, just
    // enough; an eighth row, from the 29th name on, needs a larger kHeight.
    const Rect panel{60, py, 960, kHeight - py - 50};
    PanelAt(r, panel);
    // Starts 34 pixels above the panel so that it straddles the top edge, and therefore has to be
    // drawn after the panel.
    const Rect banner{panel.x + 180, panel.y - 34, panel.width - 360, 76};
    Drawables::Draw(r, "header", banner);
    TextStyle bannerText = Label(40);
    bannerText.outline = 3;
    bannerText.outlineColor = Palette::Darker(Palette::Header, 0.45f);
    r.DrawText("Shapes & Text", Rect{banner.x, banner.y, banner.width, banner.height - 6}, bannerText);

    // Running top of the current section. Each section first advances it past the one before, so
    // changing one step moves everything below it.
    float y = panel.y + 70;
    const Rect play{panel.x + 60, y, 400, 110}, later{panel.x + 500, y, 400, 110};
    Button(r, play, "button_green", "PLAY");
    Button(r, later, "button_blue", "Later");
    cells.push_back({"green button", play});
    cells.push_back({"blue button", later});

    // Screw colours a to j.
    y += 150;
    // Palette::Screws is indexed from 0 to 9 here and must hold at least ten colours.
    for (int i = 0; i < 10; ++i) {
        const Vector2 c{panel.x + 75 + i * 90.0f, y + 40};
        r.DrawCircleShadow(c, 34, Shadow{{0, 5}, 12, 0, {0.1f, 0.05f, 0.25f, 0.3f}});
        // The darker disc sits 4 pixels lower and shows as a rim under the face. The face is drawn
        // over it, with its gradient centred up and to the left like a highlight.
        r.FillCircle(c + Vector2{0, 4}, 34, Palette::Darker(Palette::Screws[i], 0.3f));
        r.FillCircle(c, 34, Fill::Radial(c + Vector2{-10, -12}, 48, Palette::Lighter(Palette::Screws[i], 0.35f), Palette::Screws[i]));
        r.DrawLine(c + Vector2{-15, 0}, c + Vector2{15, 0}, 8, Palette::Darker(Palette::Screws[i], 0.35f));
        r.DrawLine(c + Vector2{0, -15}, c + Vector2{0, 15}, 8, Palette::Darker(Palette::Screws[i], 0.35f));
    }
    cells.push_back({"screws", Rect{panel.x + 40, y, 880, 85}});

    // Rings, arcs, outlines, polygons and polylines.
    y += 120;
    const Color ink = Palette::Ink;
    {
        const Vector2 c{panel.x + 110, y + 75};
        r.StrokeCircle(c, 58, 14, Color::Hex(0xE4E2F2));
        // With y pointing down, -90 is the top. From there to 160 is 250 degrees, and 250 / 360 is
        // the 69% of the label.
        r.StrokeArc(c, 58, 14, -90, 160, Fill::Linear(c + Vector2{-60, 0}, c + Vector2{60, 0}, Palette::ScrewCyan, Palette::ScrewBlue), true);
        r.DrawText("69%", c, Label(30, ink));
        cells.push_back({"ring and arc", Rect::FromCenter(c, {130, 130})});
    }
    {
        const Rect box{panel.x + 210, y + 15, 170, 120};
        r.FillRoundedRect(box, 24, Color::Hex(0xF3F1FB));
        r.StrokeRoundedRect(box, 24, 5, Palette::ScrewPurple);
        cells.push_back({"outlined rect", box});
    }
    {
        // A concave arrow and an L, ear-clipped.
        const Vector2 o{panel.x + 410, y + 20};
        const Vector2 arrow[] = {o + Vector2{0, 40}, o + Vector2{80, 40}, o + Vector2{80, 0}, o + Vector2{150, 60},
                                 o + Vector2{80, 120}, o + Vector2{80, 80}, o + Vector2{0, 80}};
        // Drawn before the fill, which then hides the part of the shadow under the arrow.
        r.DrawPolygonShadow(arrow, Shadow{{0, 6}, 14, 0, {0.1f, 0.05f, 0.25f, 0.3f}});
        r.FillPolygon(arrow, Fill::Horizontal(Rect{o.x, o.y, 150, 120}, Palette::ScrewOrange, Palette::ScrewRed));
        const Vector2 p{panel.x + 590, y + 15};
        const Vector2 ell[] = {p, p + Vector2{45, 0}, p + Vector2{45, 80}, p + Vector2{110, 80}, p + Vector2{110, 125},
                               p + Vector2{0, 125}};
        r.FillPolygon(ell, Palette::ScrewGreen);
        // One cell for both polygons: it runs from panel.x + 410 to 710, and the L ends at 700.
        cells.push_back({"polygons", Rect{o.x, o.y, 300, 130}});
    }
    {
        const Vector2 zig[] = {{panel.x + 740, y + 110}, {panel.x + 780, y + 30}, {panel.x + 820, y + 110},
                               {panel.x + 860, y + 30}, {panel.x + 900, y + 110}};
        r.StrokePolyline(zig, 12, Palette::ScrewPink, false);
        cells.push_back({"polyline", Rect{panel.x + 730, y + 20, 180, 100}});
    }

    // Gradients, a 9-slice image, render to texture and clipping.
    y += 170;
    {
        const Rect h{panel.x + 60, y, 260, 50}, v{panel.x + 60, y + 70, 260, 50};
        r.PushClip(h);
        r.FillGradient(h, Palette::ScrewYellow, Palette::ScrewOrange, GradientDirection::Horizontal);
        r.PopClip();
        r.FillRoundedRect(v, 25, Fill::Vertical(v, Palette::ScrewCyan, Palette::ScrewBlue));
        cells.push_back({"gradients", Rect{h.x, h.y, 260, 120}});
    }
    {
        // A small framed tile drawn once into a texture, then stretched as a 9-slice.
        auto tile = r.CreateTarget(48, 48);
        // ASSERT_NE returns from the function without a value and does not compile in one that
        // returns cells, hence EXPECT_NE together with the if.
        EXPECT_NE(tile, nullptr);
        if (tile) {
            // Transparent, but in the tile's own blue, so that soft corners do not pick up another
            // hue when the texture is stretched.
            r.BeginTarget(*tile, Palette::WithAlpha(Palette::ScrewBlue, 0));
            r.FillRoundedRect(Rect{0, 0, 48, 48}, 16, Palette::ScrewBlue);
            r.FillRoundedRect(Rect{6, 6, 36, 36}, 11, Color::Hex(0xDDE8FF));
            r.EndTarget();
            // The borders equal the corner radius of 16, so the corners keep their shape and only
            // the 16 pixel middle stretches, to 208 by 88.
            r.DrawNineSlice(*tile, Rect{panel.x + 360, y, 240, 120}, SliceBorders{16, 16, 16, 16});
            TextStyle s = Label(28, Palette::ScrewBlue);
            r.DrawText("9-slice", Rect{panel.x + 360, y, 240, 120}, s);
        }
        cells.push_back({"nine slice", Rect{panel.x + 360, y, 240, 120}});
    }
    {
        auto badge = r.CreateTarget(128, 128);
        if (badge) {
            r.BeginTarget(*badge, Palette::WithAlpha(Palette::ScrewYellow, 0));
            Drawables::Draw(r, "star", Rect{0, 0, 128, 128});
            r.EndTarget();
            const Vector2 c{panel.x + 720, y + 60};
            // Turns about the centre of the rect drawn next, so the badge tilts in place. The pop
            // comes before the second badge, which stays upright.
            r.PushTransform(Affine2::Rotate(-12, c));
            r.DrawTexture(*badge, Rect::FromCenter(c, {120, 120}));
            r.PopTransform();
            r.DrawTexture(*badge, Rect::FromCenter(c + Vector2{130, 20}, {70, 70}), Palette::WithAlpha(Palette::ScrewPink, 0.9f));
        }
        cells.push_back({"render target", Rect{panel.x + 650, y, 260, 130}});
    }

    // Text: alignment, outline, wrapping and clipping.
    y += 170;
    {
        const Rect box{panel.x + 60, y, 840, 60};
        r.FillRoundedRect(box, 16, Color::Hex(0xF3F1FB));
        TextStyle s = Label(32, ink);
        // The three words share one box and differ only in alignment and colour. The spaces in the
        // first and last keep them off the box's edges.
        s.align = TextAlign::Left;
        r.DrawText("  Left", box, s);
        s.align = TextAlign::Center;
        s.color = Palette::ScrewPurple;
        r.DrawText("Centre", box, s);
        s.align = TextAlign::Right;
        s.color = Palette::ScrewGreen;
        r.DrawText("Right  ", box, s);
        cells.push_back({"text alignment", box});
    }
    y += 80;
    {
        const Rect box{panel.x + 60, y, 400, 150};
        TextStyle s = Label(30, ink);
        // Matches the width of the box, and top alignment lets the lines grow downward from its
        // upper edge.
        s.wrapWidth = 400;
        s.verticalAlign = VerticalAlign::Top;
        r.DrawText("Tap the screws off the glass plates into their colour boxes.", box, s);
        cells.push_back({"wrapped text", box});

        const Rect clip{panel.x + 500, y + 10, 400, 70};
        r.FillRoundedRect(clip, 20, Palette::Header);
        r.PushClip(clip);
        TextStyle big = Label(66);
        big.outline = 4;
        big.outlineColor = Palette::Darker(Palette::Header, 0.45f);
        big.align = TextAlign::Left;
        // The text box is 800 wide and the clip 400, and it also starts 20 pixels above the clip,
        // so an ignored clip would let the text spill over the panel.
        r.DrawText("LEVEL 42 COMPLETE", Rect{clip.x + 20, clip.y - 20, 800, 110}, big);
        r.PopClip();
        cells.push_back({"clipped text", clip});
    }
    return cells;
}

std::string SheetPath() { return "render_sheet.png"; }

}  // namespace

TEST(RenderSheet, EveryDrawableAndPrimitiveShowsOnTheSheet) {
    auto renderer = HeadlessRenderer::Create(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    auto blank = HeadlessRenderer::Create(kWidth, kHeight);
    ASSERT_NE(blank, nullptr);
    // The same gradient and frame size as the start of PaintSheet, so a pixel that differs from
    // this frame was changed by a later draw. A change to the gradient there has to be made here
    // too.
    blank->FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);

    const auto cells = PaintSheet(*renderer);
    // Saved before the checks, so that the picture is there to look at when one of them fails.
    ASSERT_TRUE(renderer->SavePng(SheetPath()));
    std::printf("sheet written to %s\n", SheetPath().c_str());

    std::unordered_set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) colours.insert(renderer->PixelAt(x, y));
    // Gradients, soft edges and shadows give thousands of shades; a broken pass gives a few.
    EXPECT_GT(colours.size(), 5000u);

    for (const Cell& c : cells) {
        int changed = 0, total = 0;
        for (int y = static_cast<int>(c.rect.y); y < static_cast<int>(c.rect.Bottom()); ++y)
            for (int x = static_cast<int>(c.rect.x); x < static_cast<int>(c.rect.Right()); ++x) {
                ++total;
                if (renderer->PixelAt(x, y) != blank->PixelAt(x, y)) ++changed;
            }
        ASSERT_GT(total, 0) << c.name;
        // More than a tenth of the cell must differ from the background: the ring's cell of 130 by
        // 130 has 16900 pixels, so over 1690 of them.
        EXPECT_GT(changed, total / 10) << c.name << " left its cell nearly empty";
    }
}

TEST(RenderSheet, EveryIconTheGameNeedsIsRegistered) {
    // Drawables are looked up by string, so the compiler cannot notice a renamed or missing icon;
    // this list does.
    const char* required[] = {"coin", "heart", "ticket", "booster_extra_hole", "booster_hammer",
                              "booster_double_toolbox", "booster_magnet", "booster_freeze_time", "chest_1", "chest_2",
                              "chest_3", "chest_4", "chest_5", "chest_6", "gift", "lock", "gear", "close", "play"};
    for (const char* name : required) EXPECT_TRUE(Drawables::Has(name)) << name;
    auto r = HeadlessRenderer::Create(64, 64);
    ASSERT_NE(r, nullptr);
    // An unknown name must come back as false, so a caller can tell that nothing was drawn.
    EXPECT_FALSE(Drawables::Draw(*r, "no_such_icon", Rect{0, 0, 64, 64}));
}
