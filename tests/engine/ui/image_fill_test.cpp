// Filled images: which parts of the rect a horizontal, vertical or radial fill covers, for plain
// shapes, drawings from the registry and textures.
#include <SDL.h>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Draws one filled image per table row into an off-screen 200 by 200 renderer and reads back four
// pixels, one in each quarter around the centre. A row picks what is drawn, how the fill runs and
// which quarters should come out covered. The fixture owns the renderer and a plain white texture,
// and hands the renderer to the UI before the test makes its canvas. The test then sets up the
// image, runs one frame and compares the pixels with the row.
enum class Source { Shape, Sprite, Texture };

struct FillCase {
    const char* name;
    Source source;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    // Covered or not: top-right, bottom-right, bottom-left, top-left on the screen.
    bool tr, br, bl, tl;
};

class FilledImage : public ui_test::UiFixture, public ::testing::WithParamInterface<FillCase> {
protected:
    std::unique_ptr<HeadlessRenderer> renderer;
    // Declared after the renderer so that it is destroyed first, while the renderer that made it
    // still exists.
    std::unique_ptr<Texture> white;
    void SetUp() override {
        UiFixture::SetUp();
        renderer = HeadlessRenderer::Create(200, 200);
        ASSERT_NE(renderer, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
        white = renderer->CreateTexture(s);
        SDL_FreeSurface(s);
        Ui::SetRenderer(renderer.get());
    }
    // The fixture's members are destroyed after this call, so the UI has to let go of the renderer
    // here.
    void TearDown() override { Ui::SetRenderer(nullptr); }
    // Looks at one colour channel, bits 16 to 23, so what is drawn must be bright in it and the
    // background dark.
    bool Covered(int x, int y) const { return ((renderer->PixelAt(x, y) >> 16) & 0xFF) > 128; }
};

TEST_P(FilledImage, CoversTheExpectedQuarters) {
    const FillCase c = GetParam();
    Canvas* canvas = MakeCanvas();
    canvas->referenceResolution = {200, 200};  // canvas units are pixels here
    Image* img = MakeImage(canvas->gameObject(), "image", {0, 0}, {160, 160});
    if (c.source == Source::Shape) img->shape = ImageShape::Ellipse;
    if (c.source == Source::Sprite) img->sprite = "coin";
    if (c.source == Source::Texture) img->texture = white.get();
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    Frames(1);

    // Points 40 pixels out from the centre along each diagonal.
    EXPECT_EQ(Covered(128, 72), c.tr) << "top-right";
    EXPECT_EQ(Covered(128, 128), c.br) << "bottom-right";
    EXPECT_EQ(Covered(72, 128), c.bl) << "bottom-left";
    EXPECT_EQ(Covered(72, 72), c.tl) << "top-left";
}

using FM = FillMethod;
using FO = FillOrigin;
// Amounts are multiples of a quarter, so the fill edges run along the axes, well away from the
// sample points. For example, 0.75 counter-clockwise from the left sweeps bottom-left,
// bottom-right and top-right and leaves top-left bare. The last row also shows that the coin
// drawing reads as covered at all four points.
INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImage,
    ::testing::Values(FillCase{"radial_top_clockwise", Source::Shape, FM::Radial360, FO::Top, true, 0.25f, 1, 0, 0, 0},
                      FillCase{"radial_top_counter", Source::Shape, FM::Radial360, FO::Top, false, 0.25f, 0, 0, 0, 1},
                      FillCase{"radial_bottom_half", Source::Shape, FM::Radial360, FO::Bottom, true, 0.5f, 0, 0, 1, 1},
                      FillCase{"radial_right_quarter", Source::Shape, FM::Radial360, FO::Right, true, 0.25f, 0, 1, 0, 0},
                      FillCase{"radial_left_counter", Source::Shape, FM::Radial360, FO::Left, false, 0.75f, 1, 1, 1, 0},
                      FillCase{"radial_empty", Source::Shape, FM::Radial360, FO::Top, true, 0.0f, 0, 0, 0, 0},
                      FillCase{"radial_sprite", Source::Sprite, FM::Radial360, FO::Top, true, 0.25f, 1, 0, 0, 0},
                      FillCase{"radial_texture", Source::Texture, FM::Radial360, FO::Bottom, false, 0.5f, 1, 1, 0, 0},
                      FillCase{"horizontal_left", Source::Shape, FM::Horizontal, FO::Default, true, 0.5f, 0, 0, 1, 1},
                      FillCase{"horizontal_right", Source::Texture, FM::Horizontal, FO::Right, true, 0.5f, 1, 1, 0, 0},
                      FillCase{"vertical_bottom", Source::Sprite, FM::Vertical, FO::Default, true, 0.5f, 0, 1, 1, 0},
                      FillCase{"vertical_top", Source::Shape, FM::Vertical, FO::Top, true, 0.5f, 1, 0, 0, 1},
                      FillCase{"full", Source::Sprite, FM::Radial360, FO::Top, true, 1.0f, 1, 1, 1, 1}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

}  // namespace
