/*
 * Moves the wild nut between locked, unlocked, shrinking and used up, and lets that state decide
 * what a tap does. Screw passes a usable nut to the board like any other and offers an ad on a
 * locked one, whose callback runs Unlock. Lock starts a shrink, and its completion step settles
 * whether the nut grows back or stays gone until Restore.
 */
#include "game/daily_challenge/rainbow_nut.hpp"

#include "engine/physics2d/physics2d.hpp"
#include "game/core/color_extensions.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/daily_art.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/daily_challenge/screen_projection.hpp"

namespace glasspin {

namespace {
constexpr float kShrinkSeconds = 0.5f;
}

void RainbowNut::Init(int nutId, engine::Vector2 cell, int sortingLevel) {
    NutBase::Init(nutId, cell, sortingLevel);
    isLock = true;
    badgeShown = true;
    if (AnalyticsManager::HasInstance()) AnalyticsManager::Ins()->ads_reward_offer(kPlacement, kButton);
}

void RainbowNut::SetSortingOrder(int o) {
    NutBase::SetSortingOrder(o);
    // The badge sits one order above the nut, so it has to follow each change of the nut's order.
    badgeOrder = nutOrder + 1;
}

void RainbowNut::SetColor(engine::Color c) { displayColor = c; }

void RainbowNut::EnableScrewing() {
    NutBase::EnableScrewing();
    SetColor(engine::Color::White());
}

void RainbowNut::DisableScrewing() {
    NutBase::DisableScrewing();
    SetColor(ColorExtensions::Blacken(engine::Color::White()));
}

void RainbowNut::Screw(Board& board) {
    if (isLocking || isUsedUp) {
        // Shrinking away it takes nothing; the tap counts as one on the empty board.
        if (Layer* layer = board.CurrentLayer()) layer->ScrewInActiveBolt();
        return;
    }
    if (!isLock) {
        board.ScrewNut(this);
        return;
    }
    // The ad can end after the nut is gone, so the callback holds a handle and looks the nut up
    // again.
    AdsManager::Ins()->ShowRewardedAd(
        kPlacement, kButton,
        [self = engine::HandleOf(this)] {
            if (RainbowNut* nut = self.Get()) nut->Unlock();
        },
        {}, Token());
}

void RainbowNut::Unlock() {
    isLock = false;
    badgeShown = false;
    if (Board::HasInstance()) Board::Ins()->Listener().HaveMoveAvailable();
}

// A call while locked or shrinking returns before the count, so one relock costs one use. With
// useTime 3, the first and second relocks grow the nut back, locked; the third leaves it at zero
// scale.
void RainbowNut::Lock() {
    if (isLock || isLocking) return;
    ++use;
    isLocking = true;
    engine::Tween::Kill(transform());
    engine::Tween::Scale(transform(), 0.0f, kShrinkSeconds).OnComplete([this] {
        isLocking = false;
        isLock = true;
        badgeShown = true;
        if (use < useTime)
            engine::Tween::Scale(transform(), 1.0f, kShrinkSeconds);
        else
            isUsedUp = true;
    });
}

// The nut returns still locked and `use` is kept, so after another unlock the next Lock takes it
// from 3 to 4 and it shrinks away again.
void RainbowNut::Restore() {
    if (!isUsedUp) return;
    isUsedUp = false;
    engine::Tween::Kill(transform());
    engine::Tween::Scale(transform(), 1.0f, kShrinkSeconds);
}

void RainbowNut::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const ScreenProjection p = Project(camera, transform());
    daily_art::RainbowLook look;
    look.center = p.center;
    look.radius = board_geometry::kNutRadiusCells * Size * p.pixelsPerUnit * p.scale;
    look.shade = (displayColor.r + displayColor.g + displayColor.b) / 3.0f;
    look.badge = badgeShown;
    look.glow = emission;
    daily_art::DrawRainbowNut(renderer, look);
}

}  // namespace glasspin
