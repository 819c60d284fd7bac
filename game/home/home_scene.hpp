#pragma once
// The home scene, reached from the start-up once the player is past the first levels, from the
// game when a level ends and from the daily challenge. Built in code: the counters, the three
// swiped pages (boosters, home with the level path and Play, profile) with their tab bar, the
// two reward shows, and the start sequence that plays what the last level left behind.
#include <string>
#include <string_view>

#include "game/core/form_base.hpp"

namespace engine {
class Engine;
}

namespace glasspin {

class HomeScene : public FormBase {
public:
    // Shown instead of starting a level when no life is left, until the more-lives popup exists.
    static constexpr std::string_view NoLivesText = "No lives left. Wait for the next life to play.";

    // "Level 11" for the 0-based level index 10.
    static std::string LevelText(int levelIndex);

    // What the Play button does.
    void OnClickPlay();
};

// "Home", built in code when it loads.
void RegisterHomeScene(engine::Engine& engine);

}  // namespace glasspin
