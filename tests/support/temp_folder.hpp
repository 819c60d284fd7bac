/*
 * Ties a folder's life to an object, and builds its name from the prefix, process id, a counter
 * and a random number, so that tests running side by side get separate folders.
 */
#pragma once
// A new, empty folder under the system's temporary folder, removed with all it holds.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test_support {

struct TempFolder {
    std::filesystem::path path;

    explicit TempFolder(const std::string& prefix = "glasspin_test") {
        static std::atomic<int> counter{0};
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // Passing an error_code keeps a failed removal from throwing out of the destructor, which
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace test_support
