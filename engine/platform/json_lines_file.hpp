#pragma once
// Appends one JSON document per line to a file, flushed line by line, and keeps every line in
// memory as well so tests can read back what a service sent. A file that cannot be written never
// stops the game: the first failure is logged once and the lines are still kept in memory.
// Safe to call from any thread. Neither grows without bound: past its size cap the file rolls
// over to "<name>.1" (one old file is kept), and memory keeps the most recent lines.
#include <filesystem>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class JsonLinesFile {
public:
    // `owner` names the service in log lines.
    static constexpr std::uintmax_t kDefaultFileCap = 8u << 20;
    static constexpr std::size_t kMemoryLines = 20000;

    explicit JsonLinesFile(std::string owner) : owner_(std::move(owner)) {}

    // An empty path keeps the lines in memory only.
    void SetPath(std::filesystem::path path);
    void Append(const nlohmann::ordered_json& line);
    std::vector<std::string> Lines() const;
    // Forgets the path, the lines and any reported failure.
    void Reset();
    void SetFileCap(std::uintmax_t bytes);

private:
    mutable std::mutex mutex_;
    std::string owner_;
    std::filesystem::path path_;
    std::ofstream out_;
    bool problemReported_ = false;
    std::uintmax_t fileCap_ = kDefaultFileCap;
    std::uintmax_t fileSize_ = 0;
    std::deque<std::string> lines_;
};

}  // namespace engine
