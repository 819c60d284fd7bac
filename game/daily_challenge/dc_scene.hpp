#pragma once
// The "DailyChallenge" scene and the home's way into it: the scene (board, screen, popups, level
// manager and entry routine) is registered with the engine, the calendar's template with the
// popup service, and the home's daily-challenge entry opens the calendar.
namespace engine {
class Engine;
}

namespace glasspin {

void RegisterDailyChallengeScene(engine::Engine& engine);
// The home entry that opens the calendar (installed by the registration).
void InstallDailyChallengeEntry();

}  // namespace glasspin
