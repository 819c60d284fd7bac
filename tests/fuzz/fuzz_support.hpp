#pragma once
// What every fuzz target shares: the log kept off the console but counted, and a check that
// stops the run (a finding) when a loader breaks its promise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "engine/core/log.hpp"

namespace glasspin::fuzz {

// The lines logged since the last Reset, by kind.
struct LogCount {
    int errors = 0;
    int warnings = 0;
    int others = 0;
    std::string last;
    int Refusals() const { return errors + warnings; }
};

inline LogCount& Logged() {
    static LogCount count;
    return count;
}

// Once per process: the console stays quiet (millions of refusals would drown the report) and
// every line is counted instead.
inline void Setup() {
    static const bool done = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddListener([](engine::LogLevel level, const std::string& line) {
            LogCount& c = Logged();
            if (level == engine::LogLevel::Error) ++c.errors;
            else if (level == engine::LogLevel::Warning) ++c.warnings;
            else ++c.others;
            c.last = line;
        });
        return true;
    }();
    (void)done;
}

inline void ResetLog() { Logged() = {}; }

// A broken promise: printed and aborted, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n  last log line: %s\n", static_cast<int>(what.size()),
                 what.data(), Logged().last.c_str());
    std::abort();
}

inline void Check(bool ok, std::string_view what) {
    if (!ok) Fail(what);
}

// A folder of this process for the files a target writes. Under $GLASSPIN_FUZZ_TMP when set
// (scripts/fuzz.sh sets it and removes it afterwards: libFuzzer ends a run without the exit
// handlers), else in memory where the machine has it, so the store's syncs cost nothing.
inline const std::filesystem::path& TempFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (const char* set = std::getenv("GLASSPIN_FUZZ_TMP"); set && *set) base = set;
        else if (std::filesystem::is_directory("/dev/shm", ec)) base = "/dev/shm";
        std::string pattern = (base / "glasspin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
        std::atexit([] { std::filesystem::remove_all(TempFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace glasspin::fuzz
