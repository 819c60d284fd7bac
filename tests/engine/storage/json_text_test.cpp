// The reader of outside JSON text: the size and nesting limits come before the parser.
#include "engine/storage/json_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::JsonLimits;
using engine::ParseJsonText;

// Nested(3) gives "[[[]]]", which is valid JSON with exactly that many levels, so a refusal can
// come from the depth alone.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, TextWithinTheLimitsParsesAsEitherJsonType) {
    std::string error;
    const auto plain = ParseJsonText<nlohmann::json>(R"({"b": 1, "a": [true, "x"]})", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ((*plain)["a"][1], "x");
    const auto ordered = ParseJsonText<nlohmann::ordered_json>(R"({"b": 1, "a": 2})", error);
    ASSERT_TRUE(ordered) << error;
    // The plain json type sorts its members and would start with "a", while ordered_json keeps "b"
    // first.
    EXPECT_EQ(ordered->begin().key(), "b") << "members keep their file order";
    EXPECT_TRUE(ParseJsonText<nlohmann::json>(Nested(engine::MaxJsonDepth), error)) << error;
}

TEST(JsonText, TextOverALimitOrNotJsonIsRefusedWithItsReason) {
    struct Case {
        const char* label;
        std::string text;
        JsonLimits limits;
        const char* reason;
    };
    // Empty limits mean the defaults, otherwise bytes come first and levels second. The
    // blank-filled array is 1 + 8 + 1 = 10 bytes against a limit of 9, and the quoted text passes
    // the default size by its two quotes.
    const Case cases[] = {
        {"one level too deep", Nested(engine::MaxJsonDepth + 1), {}, "it nests deeper than 256 levels"},
        {"hostile nesting", Nested(65000), {}, "it nests deeper than 256 levels"},
        {"objects count as levels", R"({"a":{"b":{"c":1}}})", {1024, 2}, "it nests deeper than 2 levels"},
        {"unclosed brackets count too", std::string(100000, '['), {}, "it nests deeper than 256 levels"},
        {"one byte too long", "[" + std::string(8, ' ') + "]", {9, 256}, "it is larger than 9 bytes"},
        {"past the default size", "\"" + std::string(engine::MaxJsonBytes, 'x') + "\"", {},
         "it is larger than 4194304 bytes"},
        {"not JSON", "{sets:", {}, "it is not valid JSON: "},
        {"nothing", "", {}, "it is not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(ParseJsonText<nlohmann::json>(c.text, error, c.limits));
        // rfind with position 0 matches at the start alone, so the parser's own detail may follow
        // the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
        EXPECT_FALSE(ParseJsonText<nlohmann::ordered_json>(c.text, error, c.limits));
    }
}

TEST(JsonText, BracketsInsideStringsDoNotCountAsNesting) {
    std::string error;
    // The string value holds 1000 brackets, an escaped quote and three braces. A scan that took
    // the escaped quote for the end of the string would count those braces. Outside the string
    // there are two levels, the object and the array, which is exactly the limit.
    const std::string text = R"({"a": ")" + std::string(1000, '[') + R"(\"{{{", "b": [1]})";
    const auto parsed = ParseJsonText<nlohmann::json>(text, error, {1 << 20, 2});
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["b"][0], 1);
}

}  // namespace
