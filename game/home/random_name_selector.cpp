/*
 * Reads a blank-separated word list from a file into memory and hands out random entries of it.
 * Loading passes the raw bytes through the splitter, which filters them, and appends the result,
 * so a second load adds to the pool. Picking needs an earlier load that found something; until
 * then it yields an empty string.
 */
#include "game/home/random_name_selector.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/core/log.hpp"

namespace glasspin {

std::vector<std::string> RandomNameSelector::Split(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    const auto flush = [&] {
        const bool drawable = !word.empty() && word.size() <= kMaxNameLength &&
                              std::all_of(word.begin(), word.end(), [](char c) {
                                  // The cast is needed: these functions are undefined for negative
                                  // values, which a signed char gives for bytes from 0x80 up.
                                  const auto u = static_cast<unsigned char>(c);
                                  return std::isalnum(u) || c == '-' || c == '\'';
                              });
        if (drawable) out.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) flush();
        else word.push_back(c);
    }
    // The last word may have no blank after it to end it.
    flush();
    return out;
}

void RandomNameSelector::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("File not found: " + file.string());
        return;
    }
    std::string text(kMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(kMaxBytes));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A name cut at the limit is no name.
    if (text.size() == kMaxBytes) {
        // A full buffer counts as cut, so the text ends at its last blank: "Ann Bo" becomes "Ann".
        const std::size_t lastBlank = text.find_last_of(" \t\r\n");
        text.resize(lastBlank == std::string::npos ? 0 : lastBlank);
    }
    for (std::string& name : Split(text)) namesList.push_back(std::move(name));
}

std::string RandomNameSelector::GetRandomName(engine::Random& random) const {
    if (namesList.empty()) {
        engine::Log::Error("No names found in the list.");
        return {};
    }
    return namesList[static_cast<std::size_t>(random.Range(0, static_cast<int>(namesList.size())))];
}

}  // namespace glasspin
