#include "game/core/life_manager.hpp"

#include <algorithm>
#include <cstdint>

#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/time_span_extensions.hpp"

namespace glasspin {

GameData& LifeManager::gameData() { return DataManager::Ins()->gameData; }

const GameConfig& LifeManager::gameConfig() { return GameManager::Ins()->Config(); }

engine::DateTime LifeManager::Now() { return GameManager::Ins()->Now(); }

// At least 1, because RegenLife divides by it and a period of 0 would never move the due time on.
int LifeManager::RegenSeconds() { return std::max(1, gameConfig().lifeRegenSeconds); }

int LifeManager::LifeAmount() const { return gameData().lifeAmount; }

int LifeManager::GetMaxLife() const { return GameData::AddCount(gameConfig().lifeAmountMax, gameData().bonusLifeFlyPass); }

// Lives above the maximum (bonus lives the pass has since taken back, a lowered maximum) are the
// player's own: reaching or passing the maximum counts as full, and no step that limits a total
// to the maximum takes any of them away.
namespace {

// With a maximum of 5: from 4 lives, a value of 7 gives 5; from 8 lives, 7 stays 7 and 12 gives 8.
// The 64-bit value lets callers add or subtract any int without overflow first.
int Limit(std::int64_t value, int current, int maxLife) {
    const std::int64_t upper = std::max(maxLife, current);
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(upper, 0)));
}

}  // namespace

void LifeManager::Initialize() {
    GameData& data = gameData();
    const engine::DateTime now = Now();
    // Set before RegenLife can run, since that reads the flag to decide whether to announce the
    // regeneration time.
    isUnlimited = data.LifeUnlimitedTime() > now;
    if (data.lifeAmount >= GetMaxLife()) {
        isRegening = false;
    } else if (data.LifeRegenTime() <= now) {
        RegenLife();
    } else {
        isRegening = true;
    }
}

// The clock can go back while a life regenerates: the trusted time arriving after start-up
// replaces a device clock that ran ahead. The next life is then no more than one period away.
engine::DateTime LifeManager::KeepNextLifeWithinPeriod(engine::DateTime now) {
    GameData& data = gameData();
    const engine::DateTime latest =
        now + engine::TimeSpan(static_cast<std::int64_t>(RegenSeconds()) * engine::TimeSpan::TicksPerSecond);
    if (data.LifeRegenTime() > latest) data.LifeRegenTime(latest);
    return data.LifeRegenTime();
}

void LifeManager::RegenLife() {
    GameData& data = gameData();
    const engine::DateTime now = Now();
    const engine::DateTime due = data.LifeRegenTime();
    const int period = RegenSeconds();
    const int maxLife = GetMaxLife();

    int elapsed = 0;
    const bool converted = TimeSpanExtensions::TryConvertToSeconds(now - due, elapsed);
    elapsed = std::max(elapsed, 0);
    // Due too long ago for whole seconds in 32 bits (over 68 years): every life has come back.
    const bool longAgo = !converted && due < now;
    const std::int64_t gained = longAgo ? std::int64_t{maxLife} : elapsed / period + 1;
    data.lifeAmount = Limit(static_cast<std::int64_t>(data.lifeAmount) + gained, data.lifeAmount, maxLife);

    if (data.lifeAmount >= maxLife) {
        isRegening = false;
    } else {
        isRegening = true;
        // Counted from the life that fell due, not from now, so an absence keeps the rhythm.
        engine::DateTime next = converted && due <= now
                                    ? due + engine::TimeSpan(gained * period * engine::TimeSpan::TicksPerSecond)
                                    : now + engine::TimeSpan(static_cast<std::int64_t>(period) * engine::TimeSpan::TicksPerSecond);
        data.LifeRegenTime(next);
        // An unlimited period shows its own countdown instead.
        if (!isUnlimited) RegeningDurationUpdated.Invoke(next - now);
    }
    LifeAmountChanged.Invoke();
}

void LifeManager::AddLives(int amount) {
    GameData& data = gameData();
    const int maxLife = GetMaxLife();
    // At or above the maximum nothing is added and no event is raised.
    if (amount <= 0 || data.lifeAmount >= maxLife) return;
    data.lifeAmount = Limit(static_cast<std::int64_t>(data.lifeAmount) + amount, data.lifeAmount, maxLife);
    // Below the maximum the running timer keeps its due time, so a gift does not delay the next
    // life.
    if (data.lifeAmount >= maxLife) isRegening = false;
    LifeAmountChanged.Invoke();
}

void LifeManager::RemoveLives(int amount) {
    GameData& data = gameData();
    // Lives cost nothing during an unlimited period, so the call changes nothing then.
    if (amount <= 0 || data.lifeAmount <= 0 || isUnlimited) return;
    const int maxLife = GetMaxLife();
    const int left = Limit(static_cast<std::int64_t>(data.lifeAmount) - amount, data.lifeAmount, maxLife);
    // A life taken from above the maximum leaves the player full: nothing to regenerate.
    if (!isRegening && left < maxLife) {
        // Only a timer that is not running is started: losing a second life leaves the wait for
        // the first one as it was.
        isRegening = true;
        const int period = RegenSeconds();
        data.LifeRegenTime(Now() + engine::TimeSpan(static_cast<std::int64_t>(period) * engine::TimeSpan::TicksPerSecond));
        RegeningDurationUpdated.Invoke(engine::TimeSpan(static_cast<std::int64_t>(period) * engine::TimeSpan::TicksPerSecond));
    }
    data.lifeAmount = left;
    LifeAmountChanged.Invoke();
}

void LifeManager::AddUnlimitedTime(int seconds) {
    AddUnlimitedTime(engine::TimeSpan(static_cast<std::int64_t>(seconds) * engine::TimeSpan::TicksPerSecond));
}

void LifeManager::AddUnlimitedTime(engine::TimeSpan duration) {
    if (duration <= engine::TimeSpan::Zero()) return;
    GameData& data = gameData();
    const engine::DateTime now = Now();
    if (isUnlimited) {
        // Extends from the stored end: 10 minutes left plus 30 gives 40.
        data.LifeUnlimitedTime(data.LifeUnlimitedTime() + duration);
    } else {
        isUnlimited = true;
        data.LifeUnlimitedTime(now + duration);
        // Raised after the flag and the end time are both stored, because LifeDisplay reads both
        // when it redraws.
        UnlimitedStateChanged.Invoke();
    }
    UnlimitedDurationUpdated.Invoke(data.LifeUnlimitedTime() - now);
}

void LifeManager::Update() {
    const engine::DateTime now = Now();
    const bool clockWentBack = seenNow && now < lastNow;
    lastNow = now;
    seenNow = true;
    if (!isUnlimited && !isRegening) return;
    GameData& data = gameData();
    if (isUnlimited) {
        const engine::DateTime end = data.LifeUnlimitedTime();
        if (end < now) {
            isUnlimited = false;
            UnlimitedStateChanged.Invoke();
        } else {
            UnlimitedDurationUpdated.Invoke(end - now);
        }
    }
    if (isRegening) {
        const engine::DateTime due = clockWentBack ? KeepNextLifeWithinPeriod(now) : data.LifeRegenTime();
        if (due < now) {
            RegenLife();
        } else if (!isUnlimited) {
            RegeningDurationUpdated.Invoke(due - now);
        }
    }
}

}  // namespace glasspin
