/*
 * Draws text on a headless renderer and judges it by reading pixels back, next to checks of how
 * the font file is chosen. Most drawing tests start from a canvas cleared to black, so a pixel
 * that is not black counts as ink and its bounding box shows where the text landed. Measured sizes
 * are compared with that ink, and a render counter shows when a cached text was reused. The bounds
 * are a few pixels wide because glyph shapes depend on the installed font.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/font_locator.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

struct Ink {
    // The minimums start at 2^30 and the maximums at -1, so the first inked pixel replaces all
    // four. While count is 0 the box means nothing, so check count before using the edges.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    Vector2 Center() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
};

// Bounding box of every pixel that is no longer black.
Ink InkOf(const HeadlessRenderer& r, const Rect& area) {
    // The right and bottom edges are left out of the scan: a 400 by 300 area at the origin reads x
    // 0 to 399 and y 0 to 299. The area must lie inside the canvas.
    Ink ink;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.Bottom()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.Right()); ++x) {
            // The mask drops the top byte, so opaque black counts as empty whatever its alpha.
            if ((r.PixelAt(x, y) & 0xFFFFFF) == 0) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

struct TextCanvas : ::testing::Test {
    std::unique_ptr<HeadlessRenderer> r;
    void SetUp() override {
        r = HeadlessRenderer::Create(400, 300);
        ASSERT_NE(r, nullptr);
        r->Clear(Color::Black());
        // Without a font the drawing tests would fail on missing ink, so setup stops here with a
        // message that says what to install.
        ASSERT_TRUE(r->HasFont()) << "install fonts-comfortaa or fonts-dejavu-core";
    }
};

}  // namespace

TEST(FontLocator, FindsAnInstalledFontAndPrefersComfortaa) {
    const std::string& font = FontLocator::Find();
    ASSERT_FALSE(font.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(font));
    const auto candidates = FontLocator::Candidates();
    ASSERT_FALSE(candidates.empty());
    const auto firstDejaVu = std::find_if(candidates.begin(), candidates.end(),
                                          [](const std::string& c) { return c.find("DejaVu") != std::string::npos; });
    // Leaving off the first letter lets the search match both "Comfortaa" and "comfortaa".
    const auto firstComfortaa = std::find_if(candidates.begin(), candidates.end(), [](const std::string& c) {
        return c.find("omfortaa") != std::string::npos;
    });
    // find_if gives end() when nothing matches. A list without DejaVu therefore still passes,
    // while one without Comfortaa fails, because end() is not less than any position.
    EXPECT_LT(firstComfortaa, firstDejaVu);
}

TEST(FontLocator, AnOverrideComesFirstAndAMissingOneFallsThrough) {
    ::setenv("GLASSPIN_FONT", "no-such-font.ttf", 1);
    // The variable is set just for this call and removed before the first assertion, so a failure
    // here cannot leak the override into later tests.
    const auto candidates = FontLocator::Candidates();
    ::unsetenv("GLASSPIN_FONT");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates.front(), "no-such-font.ttf");
    // The search skips the first entry, so the existing file has to come from the fallbacks and
    // not from the override.
    EXPECT_TRUE(std::any_of(candidates.begin() + 1, candidates.end(),
                            [](const std::string& c) { return std::filesystem::is_regular_file(c); }));
}

TEST_F(TextCanvas, AlignsInsideItsBox) {
    const Rect box{50, 50, 300, 200};
    struct Case {
        TextAlign h;
        VerticalAlign v;
    };
    const Case cases[] = {{TextAlign::Left, VerticalAlign::Top},      {TextAlign::Center, VerticalAlign::Middle},
                          {TextAlign::Right, VerticalAlign::Bottom},  {TextAlign::Left, VerticalAlign::Bottom},
                          {TextAlign::Right, VerticalAlign::Top},     {TextAlign::Center, VerticalAlign::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.h)) + "/" + std::to_string(static_cast<int>(c.v)));
        r->Clear(Color::Black());
        TextStyle s;
        s.size = 40;
        s.align = c.h;
        s.verticalAlign = c.v;
        r->DrawText("Hello", box, s);
        const Ink ink = InkOf(*r, Rect{0, 0, 400, 300});
        // This also guards the checks below: with no ink the edges would still hold their starting
        // values.
        ASSERT_GT(ink.count, 100);
        // The left and top edges allow one pixel of spill. On the other two sides maxX and maxY
        // name the last inked pixel, so they may reach the edge but not pass it.
        EXPECT_GE(ink.minX, box.x - 1);
        EXPECT_LE(ink.maxX, box.Right());
        EXPECT_GE(ink.minY, box.y - 1);
        EXPECT_LE(ink.maxY, box.Bottom());
        if (c.h == TextAlign::Left) {
            EXPECT_LT(ink.minX - box.x, 8);
        }
        if (c.h == TextAlign::Right) {
            EXPECT_LT(box.Right() - ink.maxX, 8);
        }
        if (c.h == TextAlign::Center) {
            // The box runs from x 50 to 350, so its centre is 200 and the ink's centre may lie
            // between 196 and 204.
            EXPECT_NEAR(ink.Center().x, box.Center().x, 4);
        }
        // Glyphs sit inside the font's line box, so vertical checks leave room for ascent and descent.
        if (c.v == VerticalAlign::Top) {
            EXPECT_LT(ink.minY - box.y, 16);
        }
        if (c.v == VerticalAlign::Bottom) {
            EXPECT_LT(box.Bottom() - ink.maxY, 16);
        }
        if (c.v == VerticalAlign::Middle) {
            EXPECT_NEAR(ink.Center().y, box.Center().y, 8);
        }
    }
}

TEST_F(TextCanvas, MeasuresWhatItDraws) {
    TextStyle s;
    s.size = 40;
    s.align = TextAlign::Left;
    s.verticalAlign = VerticalAlign::Top;
    const Vector2 size = r->MeasureText("Screws 123", s);
    r->DrawText("Screws 123", Vector2{20, 20}, s);
    const Ink ink = InkOf(*r, Rect{0, 0, 400, 300});
    // Both ends are inked columns, hence the added 1: ink from column 20 to column 29 is 10 pixels
    // wide.
    EXPECT_NEAR(static_cast<float>(ink.maxX - ink.minX + 1), size.x, 8);
    EXPECT_GE(size.y, 40 * 0.9f);
    EXPECT_LT(r->MeasureText("iiii", s).x, r->MeasureText("WWWW", s).x);
    EXPECT_EQ(r->MeasureText("", s).x, 0);

    // Wrapped text stays within its width and takes more lines.
    s.wrapWidth = 150;
    const Vector2 wrapped = r->MeasureText("Tap the screws off the glass plates", s);
    EXPECT_LE(wrapped.x, 150);
    // More than twice the one-line height means the text broke into more than two lines, if lines
    // are spaced by about that height.
    EXPECT_GT(wrapped.y, size.y * 2);
}

TEST_F(TextCanvas, OutlinesAndShadowsSurroundTheGlyphs) {
    TextStyle s;
    s.size = 60;
    // Fill, outline and shadow each get one pure colour channel, so the pixel counts below can
    // tell them apart.
    s.color = {1, 0, 0, 1};
    s.outline = 4;
    s.outlineColor = {0, 1, 0, 1};
    s.shadowOffset = {0, 6};
    s.shadowColor = {0, 0, 1, 1};
    r->DrawText("OK", Rect{0, 0, 400, 300}, s);
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The thresholds of
            // 200 and 50 leave out blended edge pixels that belong to two layers.
            const std::uint32_t p = r->PixelAt(x, y);
            red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 50;
            green += ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 50;
            blue += (p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 50;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
    // The shadow needs fewer pixels because the glyphs and their outline cover much of it. It
    // reaches 6 pixels down against an outline of 4, so a thin strip stays visible.
    EXPECT_GT(blue, 30);
}

TEST_F(TextCanvas, RepeatedStringsComeFromTheCache) {
    TextStyle s;
    s.size = 32;
    r->DrawText("Coins 250", Vector2{200, 150}, s);
    // The count is taken after the first draw, so the render that fills the cache is not part of
    // the comparison.
    const auto renders = r->Text().Renders();
    for (int i = 0; i < 5; ++i) {
        s.color = {1, 1, static_cast<float>(i) / 5, 1};  // a new colour is a tint, not a new texture
        r->DrawText("Coins 250", Vector2{200, 150}, s);
    }
    EXPECT_EQ(r->Text().Renders(), renders);
    r->DrawText("Coins 251", Vector2{200, 150}, s);
    s.size = 33;
    r->DrawText("Coins 250", Vector2{200, 150}, s);
    // The two extra renders are "Coins 251" at size 32 and "Coins 250" at size 33: text and size
    // are both part of what the cache matches on.
    EXPECT_EQ(r->Text().Renders(), renders + 2);
}

TEST(TextWithoutFont, LogsOnceAndDrawsNothing) {
    auto r = HeadlessRenderer::Create(200, 100);
    ASSERT_NE(r, nullptr);
    r->Clear(Color::Black());
    int errors = 0;
    std::string message;
    const int id = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) {
            ++errors;
            message = text;
        }
    });
    r->Text().SetFontFile("no-such-font.ttf");
    TextStyle s;
    for (int i = 0; i < 3; ++i) r->DrawText("Hello", Rect{0, 0, 200, 100}, s);
    // The listener refers to locals of this test, so it has to be removed before they go out of
    // scope.
    Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(message.find("no-such-font.ttf"), std::string::npos);
    EXPECT_FALSE(r->HasFont());
    EXPECT_EQ(InkOf(*r, Rect{0, 0, 200, 100}).count, 0);
    // Layouts still get a size to work with.
    EXPECT_GT(r->MeasureText("Hello", s).x, 0);
}

// Every size and outline opens on the font's bytes read once, never on the file again: a file
// that goes away after the first text leaves the other sizes drawing.
TEST_F(TextCanvas, EverySizeOpensOnTheFontReadOnce) {
    const std::string found = FontLocator::Find();
    ASSERT_FALSE(found.empty());
    // The test works on a copy because it deletes the font file later, and the installed font must
    // survive that.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "glasspin_text_test_font.ttf";
    std::filesystem::copy_file(found, copy, std::filesystem::copy_options::overwrite_existing);
    r->Text().SetFontFile(copy.string());
    TextStyle small;
    small.size = 18;
    r->DrawText("Hi", Rect{0, 0, 400, 100}, small);
    // The file goes away after size 18 is open and before size 48 is asked for, so the second draw
    // cannot succeed by reading it again.
    std::filesystem::remove(copy);

    TextStyle large;
    large.size = 48;
    large.outline = 3;
    r->DrawText("Hi", Rect{0, 100, 400, 200}, large);
    const Ink top = InkOf(*r, Rect{0, 0, 400, 100}), bottom = InkOf(*r, Rect{0, 100, 400, 200});
    EXPECT_GT(top.count, 0);
    EXPECT_GT(bottom.count, top.count) << "the larger, outlined size drew too";
    EXPECT_TRUE(r->HasFont());
}
