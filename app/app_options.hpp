#pragma once
// What the command line asks of one run of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace glasspin {

struct AppOptions {
    bool headless = false;
    int frames = 0;       // 0: run until closed (window) or 120 frames (headless)
    double seconds = 0;   // simulated seconds, headless
    std::string screenshot;
    std::string dataDir;
    std::string contentDir;  // empty: GLASSPIN_CONTENT, else the installed or the build's content
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    bool autoplayLose = false;  // the bot loses every level on purpose (implies autoplay)
    bool autoplayBoosters = false;  // with autoplay: the bot uses boosters where they help
    bool autoplayDaily = false;  // the bot also plays today's daily challenge (implies autoplay)
    bool cheats = false;  // the testers' cheat console
    int levels = 0;  // with autoplay: stop once the bot has seen this many screw levels end; 0: no limit
    std::string timeUrl;
    std::string ads = "on";
    // The window (or headless frame) in pixels at start.
    int width = 540;
    int height = 960;
};

}  // namespace glasspin
