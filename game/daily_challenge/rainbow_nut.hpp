#pragma once
// The wild-card nut below the stack: any bolt may go on it while it is unlocked. It starts locked
// behind a rewarded ad, relocks after each solved layer and is gone after `useTime` uses.
#include "engine/tween/tween.hpp"
#include "game/daily_challenge/nut_base.hpp"

namespace glasspin {

class RainbowNut final : public NutBase {
public:
    static constexpr const char* EmissionColor = "_EmissionColor";
    static constexpr const char* kPlacement = "daily_challenge_rainbow_nut";
    static constexpr const char* kButton = "button_unlock_daily_challenge_rainbow_nut";
    int useTime = 3;

    bool IsLock() const { return isLock; }
    // Shrinking away to relock: it takes no bolt until it is back (or gone).
    bool IsLocking() const { return isLocking; }
    // Used up: shrunk to nothing, too small to see or tap.
    bool IsUsedUp() const { return isUsedUp; }
    int Uses() const { return use; }
    bool BadgeShown() const { return badgeShown; }
    // Unlocked, not relocking and not used up: it can take or give a bolt.
    bool IsUsable() const { return !isLock && !isLocking && !isUsedUp; }

    void Init(int id, engine::Vector2 cell, int order) override;
    void SetSortingOrder(int order) override;
    void SetColor(engine::Color c) override;
    void EnableScrewing() override;
    void DisableScrewing() override;
    void Screw(Board& board) override;
    void Unlock();
    void Lock();
    // A revive brings a used-up nut back to full size (it stays used up for its count).
    void Restore();
    int BadgeSortingOrder() const { return badgeOrder; }

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    bool isLock = true;
    bool isLocking = false;
    bool isUsedUp = false;
    bool badgeShown = true;
    int use = 0;
    int badgeOrder = 0;
};

}  // namespace glasspin
