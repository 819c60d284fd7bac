/*
 * The constructor registers a listener that appends each message's level and text to a list in
 * arrival order, both Count overloads search that list, and the destructor unregisters the
 * listener.
 */
#pragma once
// Records every log line written while it lives, so tests can assert on messages.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace glasspin::testing {

class CapturedLog {
public:
    CapturedLog() {
        id_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    }
    ~CapturedLog() { engine::Log::RemoveListener(id_); }
    // The listener holds this object's address, so a copy would get no lines of its own and would
    // remove the same id a second time.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    int Count(engine::LogLevel level, const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::make_pair(level, text)));
    }
    int Count(engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [level](const auto& l) { return l.first == level; }));
    }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int id_ = 0;
};

}  // namespace glasspin::testing
