#pragma once
// The home scene, reached from the start-up once the player is past the first levels and from
// the game when a level ends. For now a minimal home screen: the title, the coin and lives
// counters, the level to play next and the Play button.
//
// Its entry opens the curtain the switch left closed and brings back the home music.
#include <string>
#include <string_view>

#include "game/core/form_base.hpp"

namespace engine {
class Engine;
}

namespace glasspin {

class HomeScene : public FormBase {
public:
    // Shown instead of starting a level when no life is left.
    static constexpr std::string_view NoLivesText = "No lives left. Wait for the next life to play.";

    // "Level 11" for the 0-based level index 10.
    static std::string LevelText(int levelIndex);

    // The click sound, then the game scene; with no life left, the more-lives popup instead (a
    // notice until that popup exists).
    void OnClickPlay();

protected:
    void Start() override;
};

// "Home", built in code when it loads.
void RegisterHomeScene(engine::Engine& engine);

}  // namespace glasspin
