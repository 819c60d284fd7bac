#pragma once
// The one folder all packaged read-only content is found in (levels, board, remote defaults).
//
// Chosen once at start-up, first match wins:
//   1. the folder given with --content-dir,
//   2. the environment variable GLASSPIN_CONTENT,
//   3. the installed content next to the executable (<prefix>/share/glasspin/content after
//      `cmake --install`),
//   4. the content folder of the source tree the game was built from.
// Never the working folder: the game finds its content from wherever it is started.
#include <filesystem>
#include <string>

namespace glasspin {

// The environment variable that overrides the content folder.
inline constexpr const char* kContentEnvVar = "GLASSPIN_CONTENT";

struct ContentRootChoice {
    std::filesystem::path root;
    std::string source;  // "--content-dir", "GLASSPIN_CONTENT", "installed" or "build"
};

// The choice by the rules above; `flag` and `env` empty when not given. The installed folder
// counts only when it holds the level lists.
ContentRootChoice ChooseContentRoot(const std::filesystem::path& flag, const std::string& env,
                                    const std::filesystem::path& installed, const std::filesystem::path& built);
// The same with this process's environment, executable and build.
ContentRootChoice ChooseContentRoot(const std::filesystem::path& flag = {});
// Empty when `root` can serve as the content folder, else why not.
std::string ContentRootFault(const std::filesystem::path& root);

// The content folder in use: the one set by the shell, else ChooseContentRoot().
std::filesystem::path ContentRoot();
// Empty: back to ChooseContentRoot().
void SetContentRoot(std::filesystem::path root);

}  // namespace glasspin
