#include "engine/platform/json_lines_file.hpp"

#include <cerrno>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {

void JsonLinesFile::SetPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    // Closing the old stream makes the next Append open the new path, since it opens only when no
    // stream is open.
    if (out_.is_open()) out_.close();
    out_.clear();
    path_ = std::move(path);
    problemReported_ = false;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    // Invalid UTF-8 from game text is replaced rather than thrown: analytics must never crash a run.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    LogLevel problemLevel = LogLevel::Error;
    std::string problem;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(text);
        if (lines_.size() > kMemoryLines) lines_.pop_front();
        if (path_.empty()) {
            if (!problemReported_) {
                problemReported_ = true;
                problemLevel = LogLevel::Warning;
                problem = owner_ + ": no data folder is set; lines are kept in memory only";
            }
        } else {
            int error = 0;
            const auto open = [&] {
                std::error_code ignored;
                std::filesystem::create_directories(path_.parent_path(), ignored);
                errno = 0;
                out_.clear();
                out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
                if (!out_.is_open()) error = errno ? errno : EIO;
                std::error_code sizeError;
                const std::uintmax_t size = std::filesystem::file_size(path_, sizeError);
                fileSize_ = sizeError ? 0 : size;
            };
            if (!out_.is_open()) open();
            if (out_.is_open() && fileSize_ > 0 && fileSize_ + text.size() + 1 > fileCap_) {
                // Rolled over before the line that would pass the cap; the older file goes.
                out_.close();
                out_.clear();
                std::error_code ignored;
                std::filesystem::rename(path_, std::filesystem::path(path_.string() + ".1"), ignored);
                open();
            }
            if (out_.is_open()) {
                errno = 0;
                out_ << text << '\n';
                out_.flush();
                fileSize_ += text.size() + 1;
                if (!out_) {
                    error = errno ? errno : EIO;
                    out_.close();
                    out_.clear();
                }
            }
            if (error != 0 && !problemReported_) {
                problemReported_ = true;
                problem = owner_ + ": cannot write " + path_.string() + " (" +
                          std::error_code(error, std::generic_category()).message() +
                          "); lines are kept in memory only";
            }
        }
    }
    if (!problem.empty()) Log::Write(problemLevel, problem);
}

std::vector<std::string> JsonLinesFile::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

void JsonLinesFile::SetFileCap(std::uintmax_t bytes) {
    std::lock_guard lock(mutex_);
    fileCap_ = bytes;
}

void JsonLinesFile::Reset() {
    std::lock_guard lock(mutex_);
    if (out_.is_open()) out_.close();
    out_.clear();
    path_.clear();
    problemReported_ = false;
    fileCap_ = kDefaultFileCap;
    fileSize_ = 0;
    lines_.clear();
}

}  // namespace engine
