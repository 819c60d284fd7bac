#pragma once
// The engine log: levels, a console and optional file sink, and a capture hook for tests.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // "<color=#RRGGBB>text</color>": each channel times 255, truncated, low eight bits, upper-case hex.
    static std::string ColorTag(Color color, std::string_view text);
    static void Colored(Color color, std::string_view text) { Info(ColorTag(color, text)); }

    // Size at which glasspin.log rolls over to glasspin.1.log (one old file is kept).
    static constexpr std::size_t kLogFileCap = 4u << 20;

    // Adds a file sink in `folder` (glasspin.log); the console sink is always there.
    static void OpenFile(const std::string& folder);
    static void SetMinimumLevel(LogLevel level);
    // Whether lines reach the console (stderr); listeners and the file see them either way. Tools
    // that read millions of inputs (the fuzz targets) count the lines instead of printing them.
    static void SetConsoleEnabled(bool enabled);
    // Listeners see every line at or above the minimum level; the id removes it again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
