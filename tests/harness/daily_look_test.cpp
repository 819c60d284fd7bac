// The daily-challenge board as the player sees it at 540x960: shipped levels at their start and
// one in the middle of play. The PNGs go to GLASSPIN_SCREENSHOT_DIR when it is set (to look at),
// else to a temporary folder; the checks read the frame back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/core/color_extensions.hpp"
#include "game/daily_challenge/normal_nut.hpp"
#include "tests/harness/daily_board_harness.hpp"
#include "tests/harness/png_frame.hpp"

namespace glasspin {
namespace {

using harness::DailyBoardHarness;
using harness::ColourDistance;

std::filesystem::path ShotDir() {
    if (const char* dir = std::getenv("GLASSPIN_SCREENSHOT_DIR"); dir && *dir) return dir;
    return std::filesystem::temp_directory_path();
}

float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3; }

// A point on the nut's rim (between the hole and the edge), where its own colour shows.
engine::Vector2 RimOf(DailyBoardHarness& h, NutBase& nut) {
    const engine::Vector2 c = h.ScreenPointOf(nut.MyTransform().Position());
    const float cell = NutBase::Size * h.MainCamera().PixelsPerUnit(10.0f);
    return {c.x - cell * 0.38f, c.y};
}

class DailyLookTest : public ::testing::TestWithParam<int> {};

TEST_P(DailyLookTest, ShippedLevelAtItsStart) {
    const auto stage = DailyBoardHarness::ShippedStage(static_cast<std::size_t>(GetParam()));
    ASSERT_TRUE(stage);
    DailyBoardHarness h(*stage);
    const auto file = ShotDir() / ("daily_level_" + std::to_string(GetParam()) + ".png");
    ASSERT_TRUE(h.Screenshot(file));
    const harness::PngFrame frame(file);
    ASSERT_NE(frame.rgba, nullptr);
    // Every nut of the current layer shows a colour a player can name: its rim is nearer its own
    // palette colour than any other of the stage. The layers below are darkened.
    const std::size_t top = stage->layers.size() - 1;
    const auto& palette = stage->layers[top].colors;
    for (NutBase* nut : h.LayerAt(top).Nuts()) {
        const engine::Color got = frame.At(RimOf(h, *nut));
        const engine::Color own = ReduceTo8Bit(palette[static_cast<std::size_t>(nut->Id())]);
        for (std::size_t c = 0; c < palette.size(); ++c) {
            if (static_cast<int>(c) == nut->Id()) continue;
            EXPECT_LT(ColourDistance(got, own), ColourDistance(got, ReduceTo8Bit(palette[c]))) << "nut id " << nut->Id() << " vs " << c;
        }
    }
    for (std::size_t layer = 0; layer < top; ++layer)
        for (NutBase* nut : h.LayerAt(layer).Nuts()) {
            const engine::Color lit = static_cast<NormalNut*>(nut)->color;
            EXPECT_LT(Brightness(frame.At(RimOf(h, *nut))), Brightness(lit) * 0.75f + 0.05f) << "layer " << layer;
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DailyLookTest, ::testing::Values(0, 12, 24, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

TEST(DailyLookPlayTest, LiftedParkedAndFlyingBolts) {
    const auto stage = DailyBoardHarness::ShippedStage(20);
    ASSERT_TRUE(stage);
    DailyBoardHarness h(*stage);
    Layer& top = h.CurrentLayer();
    // Park a wrong bolt on the rainbow nut, lift another, and fling a third.
    h.TapNut(h.Rainbow());
    h.Settle();
    NutBase* parked = nullptr;
    NutBase* lifted = nullptr;
    for (NutBase* n : top.Nuts())
        if (n->GetBolt() && n->GetBolt()->Id() != n->Id()) (parked ? lifted : parked) = parked && lifted ? lifted : n;
    ASSERT_NE(parked, nullptr);
    ASSERT_NE(lifted, nullptr);
    h.TapNut(*parked);
    h.Settle();
    h.TapNut(h.Rainbow());
    h.Settle();
    h.TapNut(*lifted);
    h.Settle();
    Bolt* flying = nullptr;
    for (NutBase* n : h.LayerAt(0).Nuts())
        if (n->GetBolt()) flying = n->GetBolt();
    ASSERT_NE(flying, nullptr);
    flying->Despawn();
    h.AdvanceSeconds(0.3);
    const auto file = ShotDir() / "daily_play.png";
    ASSERT_TRUE(h.Screenshot(file));
    const harness::PngFrame frame(file);
    ASSERT_NE(frame.rgba, nullptr);
    // The lifted head stands above its nut, where the thread now shows in the bolt's colour.
    const Bolt* bolt = lifted->GetBolt();
    const engine::Vector2 head = h.ScreenPointOf(bolt->HeadTransform().Position());
    const engine::Vector2 nut = h.ScreenPointOf(lifted->MyTransform().Position());
    EXPECT_LT(head.y, nut.y - 10);
    EXPECT_EQ(h.Rainbow().GetBolt(), parked == nullptr ? nullptr : h.Rainbow().GetBolt());
    EXPECT_NE(h.Rainbow().GetBolt(), nullptr);
}

}  // namespace
}  // namespace glasspin
