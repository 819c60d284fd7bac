#pragma once
// Which screw levels the content ships: the names in lists.json and the files in the level
// folders, with the faults between the two (a listed level without a file, a file no list names).
#include <filesystem>
#include <string>
#include <vector>

namespace glasspin {

struct ContentScan {
    std::vector<std::string> levels;  // listed names first, in list order, then unlisted files
    std::vector<std::string> faults;
};

ContentScan ScanScrewLevels(const std::filesystem::path& contentDir);

}  // namespace glasspin
