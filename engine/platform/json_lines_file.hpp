#pragma once
// Appends one JSON document per line to a file, flushed line by line, and keeps every line in
// memory as well so tests can read back what a service sent. A file that cannot be written never
// stops the game: the first failure is logged once and the lines are still kept in memory.
// Safe to call from any thread.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class JsonLinesFile {
public:
    // `owner` names the service in log lines.
    explicit JsonLinesFile(std::string owner) : owner_(std::move(owner)) {}

    // An empty path keeps the lines in memory only.
    void SetPath(std::filesystem::path path);
    void Append(const nlohmann::ordered_json& line);
    std::vector<std::string> Lines() const;
    // Forgets the path, the lines and any reported failure.
    void Reset();

private:
    mutable std::mutex mutex_;
    std::string owner_;
    std::filesystem::path path_;
    std::ofstream out_;
    bool problemReported_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
