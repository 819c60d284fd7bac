#pragma once
// Finds the game's font on this machine: Comfortaa Bold, else DejaVu Sans (Bold, then Book).
// Asks fontconfig first and then looks in the usual data folders, so a machine without
// fontconfig's tools still finds a packaged font. GLASSPIN_FONT names a file to use instead.
#include <string>
#include <vector>

namespace engine {

class FontLocator {
public:
    // The first font file that exists, or empty when none does. Looked up once per process.
    static const std::string& Find();
    // Every place looked at, in order of preference, for the log and for tests.
    static std::vector<std::string> Candidates();

private:
    static std::string AskFontconfig(const char* pattern, const char* family);
};

}  // namespace engine
