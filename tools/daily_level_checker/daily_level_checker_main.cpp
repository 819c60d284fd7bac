// daily_level_checker [--content DIR] [--file FILE]
// Checks the daily-challenge levels (default: levels/daily/levels.json of the content folder):
// prints each level with OK and its difficulty, or its faults.
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/daily_level_checker/daily_check.hpp"

int main(int argc, char** argv) {
    std::string contentDir;
    // A variable that is set but empty counts as not set. Either value is just the default, which
    // --content replaces.
    if (const char* env = std::getenv("GLASSPIN_CONTENT"); env && *env) contentDir = env;
    else contentDir = GLASSPIN_CONTENT_DIR;
    std::string file;
    CLI::App app{"Checks that daily-challenge levels are well formed and can be solved."};
    app.add_option("--content", contentDir, "content folder");
    app.add_option("--file", file, "a level file to check instead of the shipped one");
    // Returns from main by itself after --help or a bad option.
    CLI11_PARSE(app, argc, argv);
    // Has to come after parsing, because the default path depends on the content folder chosen
    // there.
    if (file.empty()) file = glasspin::DailyLevelsPath(contentDir).string();

    const auto wrapper = glasspin::LoadLevelWrapperFile(file);
    if (!wrapper) {
        std::cout << file << ": cannot be loaded\n";
        return 1;
    }
    const auto check = glasspin::daily_check::CheckShipped(*wrapper);
    // Relies on CheckShipped giving one difficulty per level, in the same order.
    for (std::size_t l = 0; l < wrapper->levels.size(); ++l)
        std::cout << "level " << l << ": difficulty " << check.difficulty[l] << "\n";
    for (const std::string& fault : check.faults) std::cout << fault << "\n";
    std::cout << wrapper->levels.size() << " levels, " << check.faults.size() << " faults\n";
    // The exit code lets a script or build step stop on faults.
    return check.faults.empty() ? 0 : 1;
}
