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
#include "tests/support/temp_folder.hpp"

namespace storage_test {

using test_support::TempFolder;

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
