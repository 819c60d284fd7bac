// The texture rectangle of an image: which part of the texture lands where, with repeats.
#include <SDL.h>

#include <string>

#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// A texture of four stripes, left to right red, green, blue, white in its top row and the other
// way round in its bottom row.
constexpr Uint32 kStripes[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
const char* const kNames[4] = {"red", "green", "blue", "white"};

struct UvCase {
    const char* name;
    Rect uv;
    // The stripe seen at the centres of the image's eight vertical bands, left to right, in
    // the top half and in the bottom half (-1: nothing drawn).
    int top[8];
    int bottom[8];
};

class ImageUv : public ui_test::UiFixture, public ::testing::WithParamInterface<UvCase> {
protected:
    std::unique_ptr<HeadlessRenderer> renderer;
    std::unique_ptr<Texture> stripes;
    void SetUp() override {
        UiFixture::SetUp();
        renderer = HeadlessRenderer::Create(200, 200);
        ASSERT_NE(renderer, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int x = 0; x < 4; ++x) {
            static_cast<Uint32*>(s->pixels)[x] = kStripes[x];
            static_cast<Uint32*>(s->pixels)[s->pitch / 4 + x] = kStripes[3 - x];
        }
        stripes = renderer->CreateTexture(s);
        SDL_FreeSurface(s);
        Ui::SetRenderer(renderer.get());
    }
    void TearDown() override { Ui::SetRenderer(nullptr); }

    // Which stripe a pixel shows: the nearest stripe colour (textures are drawn filtered, so
    // a pixel between texels is a blend); -1 for the black of the empty frame.
    int StripeAt(int x, int y) const {
        const std::uint32_t p = renderer->PixelAt(x, y);
        int best = -1, bestDistance = 3 * 100 * 100;  // farther than this is no stripe
        for (int i = 0; i < 4; ++i) {
            int distance = 0;
            for (int shift : {0, 8, 16}) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((kStripes[i] >> shift) & 0xFF);
                distance += d * d;
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }
};

TEST_P(ImageUv, ShowsThePartOfTheTextureItNames) {
    const UvCase c = GetParam();
    Canvas* canvas = MakeCanvas();
    canvas->referenceResolution = {200, 200};  // canvas units are pixels here
    Image* img = MakeImage(canvas->gameObject(), "image", {0, 0}, {160, 160});  // x and y 20 to 180
    img->texture = stripes.get();
    img->uvRect = c.uv;
    renderer->Clear(Color{0, 0, 0, 1});
    Frames(1);

    for (int band = 0; band < 8; ++band) {
        const int x = 20 + band * 20 + 10;
        auto name = [](int i) { return std::string(i < 0 ? "nothing" : kNames[i]); };
        EXPECT_EQ(name(StripeAt(x, 60)), name(c.top[band])) << "top band " << band;
        EXPECT_EQ(name(StripeAt(x, 140)), name(c.bottom[band])) << "bottom band " << band;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageUv,
    ::testing::Values(
        UvCase{"whole", {0, 0, 1, 1}, {0, 0, 1, 1, 2, 2, 3, 3}, {3, 3, 2, 2, 1, 1, 0, 0}},
        UvCase{"offset_a_half_wraps", {0.5f, 0, 1, 1}, {2, 2, 3, 3, 0, 0, 1, 1}, {1, 1, 0, 0, 3, 3, 2, 2}},
        UvCase{"offset_a_quarter_left", {-0.25f, 0, 1, 1}, {3, 3, 0, 0, 1, 1, 2, 2}, {0, 0, 3, 3, 2, 2, 1, 1}},
        UvCase{"offset_half_down_swaps_the_rows", {0, 0.5f, 1, 1}, {3, 3, 2, 2, 1, 1, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3}},
        UvCase{"offset_past_one_counts_its_fraction", {3.25f, 7, 1, 1}, {1, 1, 2, 2, 3, 3, 0, 0}, {2, 2, 1, 1, 0, 0, 3, 3}},
        UvCase{"scale_two_repeats", {0, 0, 2, 1}, {0, 1, 2, 3, 0, 1, 2, 3}, {3, 2, 1, 0, 3, 2, 1, 0}},
        UvCase{"scale_a_half_magnifies", {0.5f, 0, 0.5f, 1}, {2, 2, 2, 2, 3, 3, 3, 3}, {1, 1, 1, 1, 0, 0, 0, 0}},
        UvCase{"no_area_draws_nothing", {0, 0, 0, 1}, {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<UvCase>& i) { return std::string(i.param.name); });

}  // namespace
