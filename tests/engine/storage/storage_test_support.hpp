#pragma once
// Helpers for the storage tests: a temporary folder removed afterwards, and a log capture.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"

namespace storage_test {

// A new, empty folder under the system's temporary folder; removed with all it holds.
struct TempFolder {
    std::filesystem::path path;

    TempFolder() {
        static std::atomic<int> counter{0};
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("glasspin_storage_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// Collects the error lines written to the engine log while it lives.
struct ErrorLog {
    std::vector<std::string> lines;
    int id;

    ErrorLog()
        : id(engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
              if (level == engine::LogLevel::Error) lines.push_back(text);
          })) {}
    ~ErrorLog() { engine::Log::RemoveListener(id); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
};

}  // namespace storage_test
