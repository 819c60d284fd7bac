/*
 * Sends log text to a spdlog logger on stderr, and to a file once OpenFile() has added one, then
 * hands the line to the listeners. The functions share one LogState guarded by its mutex, and the
 * logger is built on first use.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    static LogState s;
    return s;
}

// The caller must hold the mutex, as the first call creates the logger. Its own level is the
// lowest, so filtering is left to LogState::minimum.
spdlog::logger& Logger(LogState& s) {
    if (!s.logger) {
        s.logger = std::make_shared<spdlog::logger>("glasspin", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        s.logger->set_level(spdlog::level::trace);
    }
    return *s.logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        Logger(s).log(ToSpd(level), "{}", text);
        if (level >= LogLevel::Warning) Logger(s).flush();
        // Listeners are copied and called after the lock is released, so one that logs or removes
        // itself does not deadlock on the mutex.
        listeners = s.listeners;
    }
    std::string line(text);
    for (auto& [id, l] : listeners) l(level, line);
}

std::string Log::ColorTag(Color color, std::string_view text) {
    // Fractions are cut off and only the low byte is kept: 0.5 gives 127, or 7F, while 1.5 gives
    // 382 and wraps to 7E.
    auto channel = [](float c) { return static_cast<unsigned>(static_cast<int>(c * 255.0f)) & 0xFFu; };
    char head[32];
    std::snprintf(head, sizeof head, "<color=#%02X%02X%02X>", channel(color.r), channel(color.g), channel(color.b));
    return std::string(head) + std::string(text) + "</color>";
}

void Log::OpenFile(const std::string& folder) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto& logger = Logger(s);
    try {
        logger.sinks().push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(folder + "/glasspin.log"));
        // The pattern is set on the new sink only, so dates appear in the file but not on stderr.
        logger.sinks().back()->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    } catch (const spdlog::spdlog_ex& e) {
        // Uses the logger directly because Log::Write() would lock the mutex already held here.
        logger.warn("Log file not opened: {}", e.what());
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

}  // namespace engine
