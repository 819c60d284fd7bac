// Level, board and list files are outside text: one over the nesting or size limit is refused
// with one log line, like a file that is not JSON, and never reaches the parser.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/storage/json_text.hpp"
#include "game/screw/level_data.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin {
namespace {

// Valid JSON of the given depth hung under an unknown key, so only the limit can refuse it.
std::string WithDeepValue(int depth) {
    return R"({"unknown": )" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

TEST(LevelJsonLimitsTest, FilesOverTheLimitsAreRefusedWithOneLine) {
    const std::function<bool(const std::string&)> readers[] = {
        [](const std::string& text) { return ParseLevel(text, "hostile").has_value(); },
        [](const std::string& text) { return ParseBoardLayout(text, "hostile").has_value(); },
        [](const std::string& text) { return ParseLevelLists(text, "hostile").has_value(); },
    };
    const std::pair<std::string, std::string> texts[] = {
        {WithDeepValue(65000), "it nests deeper than 256 levels"},
        {WithDeepValue(engine::MaxJsonDepth), "it nests deeper than 256 levels"},
        {R"({"unknown": ")" + std::string(engine::MaxJsonBytes, ' ') + "\"}", "it is larger than 4194304 bytes"},
    };
    for (std::size_t r = 0; r < std::size(readers); ++r) {
        for (const auto& [text, reason] : texts) {
            SCOPED_TRACE("reader " + std::to_string(r) + ": " + reason);
            testing::CapturedLog log;
            EXPECT_FALSE(readers[r](text));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].second.find("\"hostile\" refused: " + reason), std::string::npos)
                << log.lines[0].second;
        }
    }
}

}  // namespace
}  // namespace glasspin
