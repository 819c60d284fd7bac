/*
 * Formats the time left in a season and keeps up to two labels showing it. The routine asks the
 * manager for the remaining seconds on each pass of its loop, and ends when the time, the awaited
 * state or the manager is gone.
 */
#include "game/events/battle_pass/battle_pass_countdown.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/ui/text.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"

namespace glasspin {

std::string ForMatTimeCounterSeason(int seconds) {
    char buf[32];
    if (seconds < 0) seconds = 0;
    if (seconds < 60) std::snprintf(buf, sizeof buf, "%02d", seconds);
    else if (seconds < 3600) std::snprintf(buf, sizeof buf, "00:%02d:%02d", seconds / 60, seconds % 60);
    else if (seconds < 86400) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    else std::snprintf(buf, sizeof buf, "%dd%dh", seconds / 86400, (seconds / 3600) % 24);
    return buf;
}

double SeasonCountdownTick(int remaining) {
    if (remaining <= 86400) return 1.0;
    // With 88000 s left the wait is 1600 s, which ends at 86400, where the one-second ticks begin;
    // with 180000 s left it is the full 3600.
    return std::min(3600.0, static_cast<double>(remaining - 86400));
}

engine::Routine CountDownSeason(BattlePassSeasonStatus state, engine::Text* label, engine::Text* second) {
    const engine::Handle<engine::Text> first = engine::HandleOf(label);
    const engine::Handle<engine::Text> other = engine::HandleOf(second);
    co_await engine::EndOfFrame();
    while (true) {
        BattlePassManager* pass = BattlePassManager::Instance();
        if (!pass) co_return;
        const int r = pass->GetRemainEventTime();
        if (r <= 0 || pass->battlePassSaveModel.Status() != state) co_return;
        const std::string text = ForMatTimeCounterSeason(r);
        if (engine::Text* t = first.Get()) t->text = text;
        if (engine::Text* t = other.Get()) t->text = text;
        // The long tick applies to a season break; in other states the labels refresh every
        // second.
        co_await engine::Seconds(state == BattlePassSeasonStatus::SeasonBreak ? SeasonCountdownTick(r) : 1.0);
    }
}

}  // namespace glasspin
