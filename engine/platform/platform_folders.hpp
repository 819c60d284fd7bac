#pragma once
// Where the platform stand-ins read and write: the player's data folder (event logs, the local
// remote-value override) and the packaged read-only content folder (the remote defaults).
#include <filesystem>

namespace engine {

struct PlatformFolders {
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;
};

}  // namespace engine
