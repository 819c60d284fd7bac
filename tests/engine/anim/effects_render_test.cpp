// Paints a reward screen headless: a ruby chest opening, its coins flying to the purse, a claim
// button with a shine sweeping over it and a tutorial cut-out round the button. Writes
// anim_effects.png (and anim_skeletons.png: every chest skin and a gift box bursting) in the
// working directory and checks what each effect must have changed on the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/cutout_overlay.hpp"
#include "engine/anim/particle_emitter.hpp"
#include "engine/anim/shine_effect.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/stock_skeletons.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/random.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

using namespace engine;

namespace {

// The renderer and Ui::SetScreenSize both take this size, so one canvas unit is one pixel and the
// positions below can be read back directly with PixelAt.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A power of two, so every multiple of the step is exact in a double. The shine test counts on
// this when it expects a change on the very frame that lands on 0.25 s.
constexpr double kStep = 1.0 / 64.0;

const Rect kButton{290, 1330, 500, 150};
const Rect kPurse{650, 64, 370, 100};
// Comes to (702, 114). The painted coin and the purse object that attracts the particles share
// this point, so the flying coins land on the picture.
const Vector2 kPurseCoin{kPurse.x + 52, kPurse.y + 50};
const Vector2 kChestAt{540, 1090};
constexpr float kChestScale = 1.45f;

struct Rgb {
    float r, g, b;
};
// Reads 0xAARRGGBB and drops the alpha. 0xFFFF8000 gives r 1, g about 0.5 and b 0.
Rgb Unpack(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}
// A plain mean of the channels, not weighted for the eye; the tests only compare two frames with
// it.
float Brightness(std::uint32_t argb) {
    const Rgb c = Unpack(argb);
    return (c.r + c.g + c.b) / 3.0f;
}

TextStyle Style(float size, Color color, float outline = 0, Color outlineColor = Color::Black()) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.outline = outline;
    s.outlineColor = outlineColor;
    return s;
}

void Pill(Renderer& r, const Rect& rect) {
    r.FillRoundedRect(rect, rect.height * 0.5f, Color{0.05f, 0.04f, 0.2f, 0.35f});
    r.StrokeRoundedRect(rect, rect.height * 0.5f, 3, Color{1, 1, 1, 0.12f});
}

void DrawClaimButton(Renderer& r, const Rect& at) {
    Drawables::Draw(r, "button_green", at);
    r.DrawText("Claim", Rect{at.x, at.y, at.width, at.height * 0.9f},
               Style(at.height * 0.42f, Color::White(), 4, Palette::Darker(Palette::ButtonGreen, 0.4f)));
}

// The radius of half the height makes both ends half circles, 75 for the 150 high button. The
// corner check in the reward test needs this shape to match the button's.
void DrawClaimMask(Renderer& r, const Rect& at) { r.FillRoundedRect(at, at.height * 0.5f, Color::White()); }

// The defaults draw everything, so {} gives the full frame, {false, true} leaves out the shine and
// {true, false} leaves out the cut-out.
struct Layers {
    bool shine = true;
    bool cutout = true;
};

// The renderer goes last, after the engine has released the effects' textures.
struct EffectsRender : ::testing::Test {
    std::unique_ptr<HeadlessRenderer> renderer = HeadlessRenderer::Create(kWidth, kHeight);
    Engine engine;
    // Holds on to the engine, so it has to be declared after it.
    HeadlessDriver driver{engine, kStep};
    SkeletonAnimation* chest = nullptr;
    ParticleEmitter* coins = nullptr;
    ShineEffect* shine = nullptr;
    CutoutOverlay* cutout = nullptr;

    // Builds the scene and runs it for 1.05 s. Tests that use this fixture therefore start with a
    // running engine, whether or not they draw these objects.
    void SetUp() override {
        ASSERT_NE(renderer, nullptr);
        // Seeded before anything plays, so that draws from the shared generator repeat from run to
        // run and the pixel checks see the same coins.
        Random::Shared().Seed(2024);
        GameObject* chestObject = GameObject::Create("chest");
        chestObject->transform().SetPosition({kChestAt.x, kChestAt.y, 0});
        chestObject->transform().SetLocalScale({kChestScale, kChestScale, 1});
        chest = chestObject->AddComponent<SkeletonAnimation>(StockSkeletons::Chest());
        chest->SetSkin("ruby");
        chest->SetAnimation(0, "open", false);
        // Queued behind "open", so the lid stays up in a loop once the opening has played through.
        chest->AddAnimation(0, "opened", true);

        GameObject* purse = GameObject::Create("purse");
        purse->transform().SetPosition({kPurseCoin.x, kPurseCoin.y, 0});
        GameObject* coinObject = GameObject::Create("coins");
        coins = coinObject->AddComponent<ParticleEmitter>();
        coins->settings.count = 14;
        coins->settings.rate = 40;
        coins->settings.turnSpeed = 1.2f;
        // The offset is in the chest's own units, hence the scale: 150 * 1.45 = 217.5 up from the
        // chest's position, at (540, 872.5). Y grows downwards.
        coins->SetOrigin([] { return kChestAt + Vector2{0, -150 * kChestScale}; });
        coins->SetAttractor(purse);

        GameObject* button = GameObject::Create("claim");
        shine = button->AddComponent<ShineEffect>();
        shine->rect = kButton;
        shine->widget = DrawClaimButton;
        shine->mask = DrawClaimMask;

        cutout = GameObject::Create("tutorial")->AddComponent<CutoutOverlay>();
        // Growing by 20 on each side makes the hole 190 high, and the radius 75 + 20 = 95 is again
        // half of that, so the hole stays a pill running parallel to the button's edge.
        cutout->hole = CutoutShape::RoundedRect(kButton.Expanded(20), kButton.height * 0.5f + 20);
        // Tied to the brightness check, which wants the dimmed background below 0.6 of the plain
        // one. A much lighter dim would fail it.
        cutout->dimAlpha = 0.55f;

        // Mid-open chest, coins on their way to the purse.
        driver.RunSeconds(0.1);
        // Started after the chest, so the frame shows the chest at 1.05 s and the coins at 0.95 s.
        // Changing either run time changes how many coins are still in the air for the gold check.
        coins->Play();
        driver.RunSeconds(0.95);
    }

    // Draws back to front and doesn't step the driver, so repeated calls paint the same moment and
    // two frames differ only by their layers. The exact pixel comparisons depend on that.
    void Paint(Renderer& r, const Layers& layers) {
        // Covers whatever the renderer held before, which lets the test paint the plain frame
        // twice on one renderer.
        r.FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
        // Purse and lives along the top.
        Pill(r, kPurse);
        Drawables::Draw(r, "coin", Rect::FromCenter(kPurseCoin, {84, 84}));
        // The text starts 100 in from the pill's left, at 750, clear of the 84 wide coin that ends
        // at 744.
        r.DrawText("1,250", Rect{kPurse.x + 100, kPurse.y, kPurse.width - 130, kPurse.height},
                   Style(50, Color::White(), 3, Palette::Ink));
        const Rect lives{60, 64, 250, 100};
        Pill(r, lives);
        Drawables::Draw(r, "heart", Rect::FromCenter({lives.x + 52, lives.y + 50}, {80, 80}));
        r.DrawText("5", Rect{lives.x + 100, lives.y, 110, lives.height}, Style(50, Color::White(), 3, Palette::Ink));

        const Rect header{190, 270, 700, 130};
        Drawables::Draw(r, "header", header);
        r.DrawText("Ruby Chest", Rect{header.x, header.y, header.width, header.height * 0.9f},
                   Style(64, Color::White(), 4, Palette::Darker(Palette::Header, 0.45f)));

        chest->Draw(r);
        r.DrawText("+250", Rect{340, 1150, 400, 90}, Style(70, Color::Hex(0xFFE27A), 5, Palette::Darker(Palette::Header, 0.5f)));

        // A fixed progress puts the band near the middle of the button whatever the component's
        // own clock says. -1 lies outside the 0 to 1 range of a sweep and gives the button without
        // a shine.
        shine->DrawWith(r, kButton, DrawClaimButton, DrawClaimMask, layers.shine ? 0.46f : -1.0f);

        if (layers.cutout) {
            cutout->Draw(r);
            // The tutorial's tip, under the hole.
            const Rect tip{290, 1545, 500, 110};
            Shadow sh;
            r.DrawShadow(tip, 28, sh);
            r.FillRoundedRect(tip, 28, Palette::Panel);
            // A triangle pointing up at the hole. Its base sits one pixel inside the panel so no
            // seam shows, and its point at y 1519 stays below the hole's edge at 1500.
            const Vector2 arrow[3] = {{540 - 26, tip.y + 1}, {540, tip.y - 26}, {540 + 26, tip.y + 1}};
            r.FillPolygon(arrow, Palette::Panel);
            r.DrawText("Tap to collect!", tip, Style(46, Palette::Ink));
        }
        // UI particles fly over everything.
        coins->Draw(r);
    }
};

// The cast is unchecked, so r must really be a HeadlessRenderer. Coordinates are cut down to whole
// pixels, and callers must pass points inside the frame.
std::uint32_t Pixel(Renderer& r, Vector2 p) {
    return static_cast<HeadlessRenderer&>(r).PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Compares the full frame with the same moment painted without one layer, so a difference can be
// put down to that layer. The coin and chest checks then look at colours in the full frame alone.
TEST_F(EffectsRender, RewardScreenShowsEveryEffect) {
    // A second renderer, because the full frame has to survive for comparison while the reduced
    // ones are painted.
    auto plain = HeadlessRenderer::Create(kWidth, kHeight);
    ASSERT_NE(plain, nullptr);
    Paint(*renderer, {});
    const std::string path = "anim_effects.png";
    ASSERT_TRUE(renderer->SavePng(path));
    std::printf("effects written to %s\n", path.c_str());
    // A frame of one flat colour would compress to far less than this.
    EXPECT_GT(std::filesystem::file_size(path), 20000u);

    std::unordered_set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) colours.insert(renderer->PixelAt(x, y));
    // Out of 540 * 960 samples. Gradients and smoothed edges give many shades, while a screen with
    // missing art would give few.
    EXPECT_GT(colours.size(), 3000u);

    // The shine brightens the button, and only inside its pill shape.
    Paint(*plain, {false, true});
    // Sums over 250 * 75 samples. The band covers just part of the button, so the total need only
    // rise by 3 percent.
    float lit = 0, unlit = 0;
    for (int y = static_cast<int>(kButton.y); y < static_cast<int>(kButton.Bottom()); y += 2)
        for (int x = static_cast<int>(kButton.x); x < static_cast<int>(kButton.Right()); x += 2) {
            lit += Brightness(renderer->PixelAt(x, y));
            unlit += Brightness(plain->PixelAt(x, y));
        }
    EXPECT_GT(lit, unlit * 1.03f);
    // At (296, 1334), about 99 from the centre of the left round end at (365, 1405), whose radius
    // is 75. An exact match here shows that the mask cuts off the band.
    const Vector2 corner{kButton.x + 6, kButton.y + 4};  // inside the rect, outside the pill
    EXPECT_EQ(Pixel(*renderer, corner), Pixel(*plain, corner));

    // The cut-out darkens the screen but not the hole.
    Paint(*plain, {true, false});
    const Vector2 away{40, 900};
    EXPECT_LT(Brightness(Pixel(*renderer, away)), Brightness(Pixel(*plain, away)) * 0.6f);
    // Compared exactly, since the hole must leave the button untouched, not merely brighter than
    // its surroundings. Coins are in both frames, so one passing here would make no difference.
    const Vector2 inHole{kButton.x + 40, kButton.Center().y};
    EXPECT_EQ(Pixel(*renderer, inHole), Pixel(*plain, inHole));

    // Coins in flight show as gold, heading for the purse.
    int shown = 0;
    for (const Particle& p : coins->Particles()) {
        // Skips coins that have ended, are still small or are turned nearly edge-on, as they may
        // show too little gold to be found.
        if (!p.alive || p.scale < 0.6f || p.scaleX < 0.5f) continue;
        int gold = 0;
        // Samples a 5 by 5 grid three pixels apart round the coin's centre. One gold sample is
        // enough, since shading or another coin may hide the rest.
        for (int dy = -6; dy <= 6; dy += 3)
            for (int dx = -6; dx <= 6; dx += 3) {
                const Rgb c = Unpack(Pixel(*renderer, p.position + Vector2{static_cast<float>(dx), static_cast<float>(dy)}));
                // White fails on the blue limit and red on the green one, so labels and the ruby
                // chest don't count as gold.
                gold += c.r > 0.8f && c.g > 0.55f && c.b < 0.6f ? 1 : 0;
            }
        shown += gold > 0 ? 1 : 0;
    }
    EXPECT_GE(shown, 4);

    // The chest body shows its ruby red below the lid (a coin may pass over a spot or two).
    int red = 0;
    for (const Vector2 at : {Vector2{-40, -60}, Vector2{-96, -100}, Vector2{96, -100}, Vector2{-90, -40}, Vector2{90, -40}}) {
        // The spots are in the chest's units: (-40, -60) lands at (482, 1003). The chest lies
        // under the dim layer, so red is measured against the other two channels and not by its
        // own strength.
        const Rgb c = Unpack(Pixel(*renderer, kChestAt + at * kChestScale));
        red += c.r > c.g + 0.2f && c.r > c.b + 0.2f ? 1 : 0;
    }
    EXPECT_GE(red, 3);
}

// Draws its own skeletons over a plain gradient; the fixture's reward screen isn't painted. Each
// cell is then compared with an identical empty background, so any differing pixel comes from what
// was drawn.
TEST_F(EffectsRender, SkeletonSheetShowsEverySkinAndTheGiftBurst) {
    renderer->FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
    auto blank = HeadlessRenderer::Create(kWidth, kHeight);
    ASSERT_NE(blank, nullptr);
    blank->FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);

    const auto chestData = StockSkeletons::Chest();
    std::vector<Rect> cells;
    int i = 0;
    for (const SkeletonSkin& skin : chestData->Skins()) {
        SkeletonAnimation* s = GameObject::Create(skin.name)->AddComponent<SkeletonAnimation>(chestData);
        s->SetSkin(skin.name);
        s->SetAnimation(0, i % 2 == 0 ? "idle" : "opened", true);
        // Moves this skeleton alone, without running the driver, so the pose is that of 0.6 s.
        s->Advance(0.6f);
        // Three columns, 360 apart, with rows 460 apart. Skin 4 goes to column 1, row 1, at (540,
        // 880).
        const Vector2 at{180.0f + 360.0f * static_cast<float>(i % 3), 420.0f + 460.0f * static_cast<float>(i / 3)};
        // The scale applies first and the move second, so the chest shrinks about its own origin
        // and still stands on the chosen point.
        s->DrawAt(*renderer, Affine2::Translate(at) * Affine2::Scale(0.8f));
        renderer->DrawText(skin.name, Rect{at.x - 150, at.y + 30, 300, 60}, Style(40, Color::White(), 3, Palette::Ink));
        // Ends at the standing point, above the name, so the label can't pass for a drawn chest.
        cells.push_back(Rect{at.x - 100, at.y - 110, 200, 110});
        ++i;
    }
    const auto giftData = StockSkeletons::GiftBox();
    // From the untouched box at 0 to 0.62 s into the burst, to show its stages side by side.
    const float times[4] = {0.0f, 0.2f, 0.36f, 0.62f};
    for (int k = 0; k < 4; ++k) {
        SkeletonAnimation* g = GameObject::Create("gift")->AddComponent<SkeletonAnimation>(giftData);
        // The fourth box takes the first skin again. The gift data must have at least three skins
        // for the index to hold.
        g->SetSkin(giftData->Skins()[static_cast<std::size_t>(k % 3)].name);
        g->SetAnimation(0, "burst", false);
        g->Advance(times[k]);
        const Vector2 at{135.0f + 270.0f * static_cast<float>(k), 1560.0f};
        g->DrawAt(*renderer, Affine2::Translate(at) * Affine2::Scale(0.75f));
        cells.push_back(Rect{at.x - 60, at.y - 90, 120, 80});
    }
    const std::string path = "anim_skeletons.png";
    ASSERT_TRUE(renderer->SavePng(path));
    std::printf("skeletons written to %s\n", path.c_str());

    for (const Rect& c : cells) {
        int changed = 0;
        for (int y = static_cast<int>(c.y); y < static_cast<int>(c.Bottom()); y += 4)
            for (int x = static_cast<int>(c.x); x < static_cast<int>(c.Right()); x += 4)
                changed += renderer->PixelAt(x, y) != blank->PixelAt(x, y) ? 1 : 0;
        // A gift cell has 30 * 20 = 600 samples and a chest cell 28 * 50 = 1400, so a few stray
        // specks aren't enough.
        EXPECT_GT(changed, 100) << "cell at " << c.x << "," << c.y;
    }
}

// Draws through Ui::Draw instead of calling the skeleton directly, so it covers the path from
// canvas to graphic to skeleton, with the group's alpha on top.
TEST_F(EffectsRender, CanvasDrawsAnimationsInItsOrderFadedByItsGroups) {
    Ui::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("ChestView", canvas);
    view->AddComponent<RectTransform>()->Place(Anchor::Center, {0, 0}, {400, 400});
    CanvasGroup* group = view->AddComponent<CanvasGroup>();
    SkeletonAnimation* skeleton = view->AddComponent<SkeletonAnimation>(StockSkeletons::Chest());
    skeleton->SetSkin("sapphire");
    view->AddComponent<AnimGraphic>()->ShowSkeleton(skeleton, {0.5f, 0.8f}, 1.0f);
    auto blank = HeadlessRenderer::Create(kWidth, kHeight);
    ASSERT_NE(blank, nullptr);
    blank->FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);

    // Repaints the background first, so nothing from an earlier call is counted. It takes 28 * 50
    // = 1400 samples, and the visible chest must change more than 1000 of them.
    auto changedAroundChest = [&] {
        renderer->FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
        Ui::Draw(*renderer);
        int changed = 0;
        // The chest stands on the rect's point 0.8 down: canvas (540, 1040).
        for (int y = 930; y < 1040; y += 4)
            for (int x = 440; x < 640; x += 4) changed += renderer->PixelAt(x, y) != blank->PixelAt(x, y) ? 1 : 0;
        return changed;
    };
    EXPECT_GT(changedAroundChest(), 1000);
    group->alpha = 0;
    // Exactly zero: a fully faded group may leave no trace. It also shows that the fixture's own
    // chest, which is on no canvas, isn't drawn by Ui::Draw.
    EXPECT_EQ(changedAroundChest(), 0);
}

// ---- effect timing ----

TEST(ShineTiming, SweepsComeAfterTheDelayAndRestBetween) {
    Engine engine;
    HeadlessDriver driver(engine, kStep);
    ShineEffect* shine = GameObject::Create("button")->AddComponent<ShineEffect>();
    // These three times are whole numbers of steps, so the first sweep starts on frame 16 and ends
    // on frame 48 with no rounding.
    shine->settings.startDelay = 0.25f;
    shine->settings.sweepDuration = 0.5f;
    shine->settings.interval = 1.0f;
    const ShineSettings& s = shine->settings;
    // Runs for 4 s. Sweeps start at 0.25, 1.75 and 3.25 s, so three of them finish and the rests
    // between are covered too.
    for (int frame = 1; frame <= 256; ++frame) {
        driver.RunFrames(1);
        const double t = frame * kStep - s.startDelay;
        const double period = s.sweepDuration + s.interval;
        // The start counts as sweeping and the end doesn't: true at 0.25 s, false at 0.75 s.
        const bool sweeping = t >= 0 && std::fmod(t, period) < s.sweepDuration;
        ASSERT_EQ(shine->IsSweeping(), sweeping) << "at " << frame * kStep;
        if (sweeping) {
            ASSERT_GE(shine->Progress(), 0.0f);
            ASSERT_LE(shine->Progress(), 1.0f);
        }
        // The first sweep counts from t = 0.5 and one more every 1.5 s after it. At t = 2.0 that
        // is floor(1.5 / 1.5) + 1 = 2.
        const int done = t < s.sweepDuration ? 0 : static_cast<int>(std::floor((t - s.sweepDuration) / period)) + 1;
        ASSERT_EQ(shine->CompletedSweeps(), done) << "at " << frame * kStep;
    }
}

TEST(CutoutShape, HoleLetsTapsThroughOnlyInsideItsShape) {
    const CutoutShape circle = CutoutShape::Circle({100, 100}, 50);
    const CutoutShape pill = CutoutShape::RoundedRect(Rect{0, 0, 200, 100}, 50);
    struct Probe {
        const CutoutShape* shape;
        Vector2 at;
        bool inside;
    };
    // Chosen close to the edges. (140, 140) is inside the circle's bounding square but about 57
    // from its centre, and (150, 2) is 48 from the centre of the pill's right end, just inside its
    // radius of 50.
    const Probe probes[] = {
        {&circle, {100, 100}, true},  {&circle, {149, 100}, true}, {&circle, {140, 140}, false},
        {&circle, {100, 151}, false}, {&pill, {100, 50}, true},    {&pill, {5, 50}, true},
        {&pill, {4, 4}, false},       {&pill, {196, 96}, false},   {&pill, {150, 2}, true},
        {&pill, {210, 50}, false},
    };
    for (const Probe& p : probes) EXPECT_EQ(p.shape->Contains(p.at), p.inside) << p.at.x << "," << p.at.y;
    Engine engine;
    CutoutOverlay* overlay = GameObject::Create("tutorial")->AddComponent<CutoutOverlay>();
    overlay->hole = circle;
    // The reverse of Contains: a tap in the hole goes through to what lies below, and one outside
    // is held back.
    EXPECT_FALSE(overlay->Blocks({100, 100}));
    EXPECT_TRUE(overlay->Blocks({10, 10}));
}

}  // namespace
