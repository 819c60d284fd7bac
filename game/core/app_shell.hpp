#pragma once
// What the executable and the test harness share to start the game: the save database, the
// simulated services' folders and switches, and the scenes.
#include <filesystem>
#include <string>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace glasspin {

struct ShellSetup {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;  // empty: ChooseContentRoot()
    std::string timeUrl;     // empty: the built-in page
    std::string ads = "on";  // "on", "off" or "nofill"
    bool headless = false;
};

// Takes the data folder for this run (false, logged, when another instance holds it; nothing
// in the folder is touched then), opens the save database and points the content root and the
// simulated services at the data and content folders.
bool ConnectServices(const ShellSetup& setup);
// Writes what is pending and closes what ConnectServices opened.
void DisconnectServices();
void RegisterScenes(engine::Engine& engine);
// The game's deep blue-violet background, under every scene and in the letterbox around it.
void DrawBackground(engine::Renderer& renderer);
// The portrait playfield every window shows whole, scaled and centred: the 1080x1920 design.
inline constexpr float kPlayfieldAspect = 1080.0f / 1920.0f;
// Draws the game inside the portrait playfield of whatever frame `renderer` has.
void UsePortraitPlayfield(engine::Renderer& renderer);
// Settings that live in the run's services, applied once the loading scene has made them.
void ApplySettings(const ShellSetup& setup);

}  // namespace glasspin
