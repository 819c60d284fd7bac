// Steady frames make no heap allocation: animators cycling through states on triggers and
// events, skeletons replaying, particles replaying from their last-particle event, and all of
// them drawn with the shine and the cut-out. Allocations are counted by tests/support/allocation_counter.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/anim/animator.hpp"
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
#include "tests/support/allocation_counter.hpp"

using test_support::CountAllocations;
using test_support::FirstSizes;

using namespace engine;

namespace {


void DrawPanel(Renderer& r, const Rect& at) { Drawables::Draw(r, "button_blue", at); }

}  // namespace

TEST(SteadyAnimationFrames, MakeNoHeapAllocation) {
    auto renderer = HeadlessRenderer::Create(270, 480);  // outlives the effects' textures
    ASSERT_NE(renderer, nullptr);
    Engine engine;
    HeadlessDriver driver(engine, 1.0 / 64.0);
    Random::Shared().Seed(3);

    // A popup that opens, idles, closes and opens again, on events and triggers.
    auto popup = AnimatorController::Builder("popup")
                     .State("Open", 0.25f)
                     .Track("", TrackProperty::Scale).Key(0, {0.5f, 0.5f, 1}).Key(0.25f, {1, 1, 1}, Ease::OutBack)
                     .Track("Panel", TrackProperty::Alpha).Key(0, 0.0f).Key(0.25f, 1.0f)
                     .Track("Badge", TrackProperty::Active).Flag(0, false).Flag(0.2f, true)
                     .Event(0.25f, "opened").OnEnd("Idle")
                     .State("Idle", 0.2f).Loop().Event(0.1f, "tick").OnTrigger("close", "Close")
                     .State("Close", 0.2f)
                     .Track("", TrackProperty::Scale).Key(0, {1, 1, 1}).Key(0.2f, {0.5f, 0.5f, 1}, Ease::InBack)
                     .Track("Panel", TrackProperty::Alpha).Key(0, 1.0f).Key(0.2f, 0.0f)
                     .Track("Badge", TrackProperty::Active).Flag(0, false)
                     .OnEnd("Open")
                     .Build();
    GameObject* popupObject = GameObject::Create("popup");
    GameObject::Create("Panel", popupObject);
    GameObject::Create("Badge", popupObject);
    Animator* animator = popupObject->AddComponent<Animator>(popup);
    float panelAlpha = 0;
    int ticks = 0, opened = 0;
    animator->BindAlpha("Panel", [&panelAlpha](float a) { panelAlpha = a; });
    animator->On("tick", [&ticks, animator] {
        if (++ticks % 3 == 0) animator->SetTrigger("close");
    });
    animator->On("opened", [&opened] { ++opened; });

    // A chest that opens, glows a while and shuts to open again.
    SkeletonAnimation* chest = GameObject::Create("chest")->AddComponent<SkeletonAnimation>(StockSkeletons::Chest());
    chest->SetSkin("gold");
    int chestLoops = 0;
    chest->onComplete = [&chestLoops, chest](const TrackEntry& e) {
        if (e.AnimationName() == "open") chest->SetAnimation(0, "opened", true);
        else if (e.AnimationName() == "opened" && ++chestLoops % 2 == 0) chest->SetAnimation(0, "open", false);
    };
    chest->SetAnimation(0, "open", false);
    chest->SetAnimation(1, "idle", true);

    // Coins bursting to a moving purse, over and over.
    GameObject* purse = GameObject::Create("purse");
    ParticleEmitter* coins = GameObject::Create("coins")->AddComponent<ParticleEmitter>();
    coins->settings.count = 16;
    coins->settings.lifetimeMin = 0.3f;
    coins->settings.lifetimeMax = 0.5f;
    coins->SetAttractor(purse);
    int plays = 0, arrivals = 0;
    coins->onParticleArrived = [&arrivals](int) { ++arrivals; };
    coins->onLastParticle = [&plays, coins] {
        ++plays;
        coins->Play();
    };
    coins->Play();

    ShineEffect* shine = GameObject::Create("button")->AddComponent<ShineEffect>();
    shine->settings.startDelay = 0;
    shine->settings.interval = 0.2f;
    shine->settings.sweepDuration = 0.3f;
    shine->rect = Rect{60, 360, 150, 52};
    shine->widget = DrawPanel;
    CutoutOverlay* cutout = GameObject::Create("tutorial")->AddComponent<CutoutOverlay>();
    cutout->hole = CutoutShape::Circle({135, 386}, 45);

    // Drawing happens in the render phase, as the app does it; headless, only some frames are
    // asked for (software drawing is what makes this test slow, not what it checks).
    int drawn = 0;
    engine.AddPhaseHook(Phase::Render, [&] {
        if (engine.frameCount() % 24 != 0) return;
        Renderer& r = *renderer;
        r.FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
        const Vector3 p = purse->transform().Position();
        purse->transform().SetPosition({p.x + 1.0f, p.y, 0});
        chest->DrawAt(r, Affine2::Translate({135, 250}) * Affine2::Scale(0.45f));
        shine->Draw(r);
        cutout->Draw(r);
        coins->Draw(r);
        ++drawn;
    });

    driver.RunFrames(480);  // warm up: pools, buffers and textures reach their steady size
    const int openedBefore = opened, loopsBefore = chestLoops, playsBefore = plays, drawnBefore = drawn;
    const int sweepsBefore = shine->CompletedSweeps();
    CountAllocations(driver, 480);
    // SDL's software rasteriser allocates inside its draw calls; everything else makes none.
    const long allocations = test_support::AllocationsOutsideSdl();
    EXPECT_EQ(allocations, 0) << "sizes of the first allocations: " << FirstSizes(allocations);

    // The counted frames did run everything.
    EXPECT_EQ(drawn - drawnBefore, 20);
    EXPECT_GT(opened - openedBefore, 3);
    EXPECT_GT(chestLoops - loopsBefore, 0);
    EXPECT_GT(plays - playsBefore, 10);
    EXPECT_GE(arrivals, 16 * plays);
    EXPECT_GT(shine->CompletedSweeps() - sweepsBefore, 10);
}
