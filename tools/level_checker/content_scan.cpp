/*
 * Reconciles the level names in the lists with the json files on disk, in both directions. The
 * listed names go first and fill a set of seen names; files whose folder/stem name is not in that
 * set are then added as faults. If the lists cannot be loaded the set stays empty, so every file
 * found is reported as unlisted.
 */
#include "tools/level_checker/content_scan.hpp"

#include <algorithm>
#include <set>

#include "game/screw/level_data.hpp"

namespace glasspin {

namespace {

constexpr const char* kFolders[] = {"main", "normal", "hard"};

}  // namespace

ContentScan ScanScrewLevels(const std::filesystem::path& contentDir) {
    ContentScan scan;
    std::set<std::string> seen;
    const auto lists = LoadLevelListsFile(LevelListsPath(contentDir).string());
    if (!lists) scan.faults.push_back("lists.json cannot be loaded");
    else
        for (const auto* list : {&lists->main, &lists->normal, &lists->hard})
            for (const std::string& name : *list) {
                // A name listed again keeps its first place and is not checked twice.
                if (!seen.insert(name).second) continue;
                scan.levels.push_back(name);
                if (!std::filesystem::is_regular_file(LevelFilePath(contentDir, name)))
                    scan.faults.push_back(name + " is listed but has no file");
            }
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
        const std::filesystem::path dir = ScrewLevelsDir(contentDir) / folder;
        std::error_code error;
        // With the error code, a folder that cannot be opened yields no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(std::string(folder) + "/" + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the reported order stable.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files)
        if (!seen.contains(name)) {
            scan.faults.push_back(name + " is in no list");
            scan.levels.push_back(name);
        }
    return scan;
}

}  // namespace glasspin
