#pragma once
// Puts the win-streak ladder into the home scene (its entry, popup and start-sequence steps)
// and into the win and lose flows' handover.
namespace glasspin {

void RegisterWinStreak();

}  // namespace glasspin
