/*
 * Screens JSON text in two cheap passes, byte count and then bracket depth, before the library
 * parser builds anything from it. A refusal at any stage comes back as an empty optional with the
 * reason in the caller's string.
 */
#include "engine/storage/json_text.hpp"

namespace engine {

bool JsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string; after a trailing
                // backslash the index passes the end and the loop stops.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Unbalanced text can get here too; rejecting it is left to the parser.
    return true;
}

template <class Json>
std::optional<Json> ParseJsonText(std::string_view text, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "it is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (!JsonNestingWithin(text, limits.maxDepth)) {
        error = "it nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error = std::string("it is not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

// The template's body is visible only here, so another Json type needs its own instantiation to
// link.
template std::optional<nlohmann::json> ParseJsonText<nlohmann::json>(std::string_view, std::string&,
                                                                     const JsonLimits&);
template std::optional<nlohmann::ordered_json> ParseJsonText<nlohmann::ordered_json>(std::string_view,
                                                                                     std::string&,
                                                                                     const JsonLimits&);

}  // namespace engine
