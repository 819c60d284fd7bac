#pragma once
// The season countdowns of the pass's home button and of the pass screen: one text format and
// one ticking rule, read from the trusted clock at every tick so the text never drifts from it.
//
//     co_await CountDownSeason(BattlePassSeasonStatus::SeasonRunning, lblTime.Get());
//     // the season has run out: run the season check
#include <string>

#include "engine/core/routine.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"

namespace engine {
class Text;
}

namespace glasspin {

// "05", "00:02:05", "02:00:05", "1d1h"; a negative count reads as 0.
std::string ForMatTimeCounterSeason(int seconds);

// Seconds to the next tick with `remaining` seconds left: 1 within the last day, else hourly,
// but never past the start of the last day, where the ticks turn to seconds.
double SeasonCountdownTick(int remaining);

// Waits to the end of the frame, then, while the record stays in `state` and time is left,
// writes the text of the time left into the labels (either may be null, or go meanwhile) and
// waits one tick. Returns once it has run out. Plain pointers on purpose: a nested routine's
// arguments are taken as handles inside it, never as temporaries held across its waits.
engine::Routine CountDownSeason(BattlePassSeasonStatus state, engine::Text* label, engine::Text* second = nullptr);

}  // namespace glasspin
