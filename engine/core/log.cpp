#include "engine/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    // Copied on change, not on every line: a line only takes a reference to the current list.
    std::shared_ptr<const std::vector<std::pair<int, Log::Listener>>> listeners =
        std::make_shared<std::vector<std::pair<int, Log::Listener>>>();
    int nextId = 1;
    spdlog::sink_ptr fileSink;
    spdlog::sink_ptr consoleSink;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::logger& Logger(LogState& s) {
    if (!s.logger) {
        s.consoleSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("glasspin", s.consoleSink);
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
    std::shared_ptr<const std::vector<std::pair<int, Listener>>> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        Logger(s).log(ToSpd(level), "{}", text);
        if (level >= LogLevel::Warning) Logger(s).flush();
        listeners = s.listeners;
    }
    if (listeners->empty()) return;
    // The line is copied once into storage kept for the next line, so logging costs no heap call
    // once warm; a listener that logs again gets a copy of its own.
    thread_local std::string kept;
    thread_local int depth = 0;
    if (depth > 0) {
        const std::string line(text);
        for (const auto& [id, l] : *listeners) l(level, line);
        return;
    }
    kept.assign(text);
    ++depth;
    try {
        for (const auto& [id, l] : *listeners) l(level, kept);
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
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
        // A long-lived install must not fill the disk: the log rolls over to glasspin.1.log.
        // Opened again (a data folder made anew), the file replaces the old one: never two sinks.
        if (s.fileSink) std::erase(logger.sinks(), s.fileSink);
        s.fileSink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(folder + "/glasspin.log", kLogFileCap, 1);
        s.fileSink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        logger.sinks().push_back(s.fileSink);
    } catch (const spdlog::spdlog_ex& e) {
        logger.warn("Log file not opened: {}", e.what());
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    Logger(s);
    s.consoleSink->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    auto next = std::make_shared<std::vector<std::pair<int, Listener>>>(*s.listeners);
    next->emplace_back(id, std::move(listener));
    s.listeners = std::move(next);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<std::vector<std::pair<int, Listener>>>(*s.listeners);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    s.listeners = std::move(next);
}

}  // namespace engine
