#pragma once
// The climb's opponent names, read from a plain text file of the content folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.hpp"

namespace glasspin {

// The opponents' names, from "Names.txt" of the content folder.
class RandomNameSelector {
public:
    static constexpr std::string_view kFileName = "Names.txt";
    // More than this is not a list of names: the file is read no further.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxNameLength = 24;

    std::vector<std::string> namesList;

    // Appends the names of `file`; a missing file logs "File not found: " and the path.
    void Load(const std::filesystem::path& file);
    // The names of `text`, split on blanks. Only names the game's font draws are kept: plain
    // Latin letters, digits, '-' and '\'', at most kMaxNameLength long.
    static std::vector<std::string> Split(std::string_view text);
    // A uniformly chosen name; empty (logged) when there are none.
    std::string GetRandomName(engine::Random& random) const;
};

}  // namespace glasspin
