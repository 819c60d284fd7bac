#pragma once
// The player's lives: a lost or left main level costs one, they come back one at a time on a
// timer up to the maximum, and an unlimited-lives period suspends the cost. Every time is read
// from the trusted clock and kept in the player record, so regeneration goes on while the app is
// closed and is caught up at the next start, on the same rhythm.
//
//     regenListener = LifeManager::Ins()->RegeningDurationUpdated.Add([this](engine::TimeSpan left) { ... });
//     ...
//     if (LifeManager::HasInstance()) LifeManager::Ins()->RegeningDurationUpdated.Remove(regenListener);
//
// Nothing here saves the record; lives go out with its next save.
#include "engine/core/datetime.hpp"
#include "game/core/event.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

struct GameData;
class GameConfig;

class LifeManager : public Singleton<LifeManager> {
public:
    // The time until the next life.
    Event<engine::TimeSpan> RegeningDurationUpdated;
    Event<> LifeAmountChanged;
    // The time left of the unlimited period.
    Event<engine::TimeSpan> UnlimitedDurationUpdated;
    Event<> UnlimitedStateChanged;

    int LifeAmount() const;
    bool IsRegening() const { return isRegening; }
    bool IsUnlimited() const { return isUnlimited; }

    // The regeneration maximum plus the extra lives the battle pass grants.
    int GetMaxLife() const;

    // Once, after the player record has been loaded: brings the lives up to date.
    void Initialize();
    // Credits every life that fell due since `lifeRegenTime`, keeping the regeneration rhythm.
    void RegenLife();

    void AddLives(int amount);
    void RemoveLives(int amount);
    void AddUnlimitedTime(int seconds);
    void AddUnlimitedTime(engine::TimeSpan duration);

protected:
    void Update() override;

private:
    static GameData& gameData();
    static const GameConfig& gameConfig();
    static engine::DateTime Now();
    // The configured period, never below one second, so a bad value cannot divide by zero.
    static int RegenSeconds();
    engine::DateTime KeepNextLifeWithinPeriod(engine::DateTime now);

    bool isRegening = false;
    bool isUnlimited = false;
    // The clock as the last frame read it, to notice it going back.
    engine::DateTime lastNow;
    bool seenNow = false;
};

}  // namespace glasspin
