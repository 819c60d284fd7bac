// level_checker [--content DIR] [--level NAME]...
// Checks the named screw levels (default: every level of lists.json and every file in the
// level folders) against the board layout; prints each with OK or its faults.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include <CLI/CLI.hpp>

#include "tools/level_checker/content_scan.hpp"
#include "tools/level_checker/screw_solver.hpp"

int main(int argc, char** argv) {
    // The folder is settled in rising precedence: the built-in default, then a non-empty
    // GLASSPIN_CONTENT, then --content, which overwrites the value during parsing.
    std::string contentDir;
    if (const char* env = std::getenv("GLASSPIN_CONTENT"); env && *env) contentDir = env;
    else contentDir = GLASSPIN_CONTENT_DIR;
    std::vector<std::string> names;
    CLI::App app{"Checks that screw levels are well formed and can be won."};
    app.add_option("--content", contentDir, "content folder");
    app.add_option("--level", names, "level name relative to levels/screw, without .json (repeatable)");
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path content(contentDir);
    int failed = 0;
    std::vector<std::string> faults;
    // The scan runs only without --level, so checking named levels says nothing about mismatches
    // between lists.json and the folders.
    if (names.empty()) {
        const glasspin::ContentScan scan = glasspin::ScanScrewLevels(content);
        for (const std::string& fault : scan.faults) {
            std::cout << "content: " << fault << "\n";
            ++failed;
        }
        names = scan.levels;
    }
    // Without a layout there is no spare-hole count to solve with, so the run ends before a level
    // is checked.
    const auto board = glasspin::LoadBoardLayoutFile(glasspin::BoardLayoutPath(content).string());
    if (!board) {
        std::cout << "board layout: cannot be loaded\n";
        return 1;
    }
    for (const std::string& name : names) {
        const auto level = glasspin::LoadLevel(content, name);
        // A level that fails to load gets a one-entry fault list, so it is printed and counted on
        // the same path as a failed check.
        const std::vector<std::string> levelFaults =
            level ? glasspin::CheckLevel(*level, *board) : std::vector<std::string>{"cannot be loaded"};
        if (levelFaults.empty()) {
            std::cout << name << ": OK\n";
            continue;
        }
        ++failed;
        for (const std::string& fault : levelFaults) std::cout << name << ": " << fault << "\n";
    }
    // The failed figure adds content faults to failed levels, so it can be larger than the number
    // of names.
    std::cout << names.size() << " levels, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
