/*
 * Writes JSON lines to a lazily opened append stream and mirrors them in memory, all under one
 * mutex. Append stores the line first and then tries the disk, so a failed write doesn't lose it
 * from Lines. One flag limits problem reports to the first until SetPath or Reset clears it.
 */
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
        if (path_.empty()) {
            if (!problemReported_) {
                problemReported_ = true;
                problemLevel = LogLevel::Warning;
                problem = owner_ + ": no data folder is set; lines are kept in memory only";
            }
        } else {
            int error = 0;
            if (!out_.is_open()) {
                std::error_code ignored;
                std::filesystem::create_directories(path_.parent_path(), ignored);
                // Zeroed so that a stale code from an earlier call isn't reported; if the failure
                // sets none, EIO stands in.
                errno = 0;
                out_.clear();
                out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
                if (!out_.is_open()) error = errno ? errno : EIO;
            }
            if (out_.is_open()) {
                errno = 0;
                out_ << text << '\n';
                out_.flush();
                if (!out_) {
                    error = errno ? errno : EIO;
                    // Closing after a failed write makes the next Append try to open the file
                    // again. The failed line itself is not retried and stays in memory only.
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
    // Logged after the lock is released, so the mutex is not held while the log does its work.
    if (!problem.empty()) Log::Write(problemLevel, problem);
}

std::vector<std::string> JsonLinesFile::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void JsonLinesFile::Reset() {
    std::lock_guard lock(mutex_);
    if (out_.is_open()) out_.close();
    out_.clear();
    path_.clear();
    problemReported_ = false;
    lines_.clear();
}

}  // namespace engine
