#pragma once
// The one way to read JSON text that comes from outside the program (files in the content and
// data folders, remote values, stored records). The text is measured before the parser sees it:
// text longer than the size limit, or with arrays and objects nested deeper than the depth
// limit, is refused, so hostile text can neither exhaust memory nor take the parser, the copies
// of its result or their text form deep into the stack.
//
//     std::string error;
//     if (std::optional<nlohmann::json> root = engine::ParseJsonText<nlohmann::json>(text, error)) ...
//     else Log::Error("... refused: " + error);
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nested deeper than this are refused; no file or record of ours goes past 10.
inline constexpr int MaxJsonDepth = 256;
// Text longer than this is refused; the largest file we ship is a few kilobytes.
inline constexpr std::size_t MaxJsonBytes = 4 * 1024 * 1024;

struct JsonLimits {
    std::size_t maxBytes = MaxJsonBytes;
    int maxDepth = MaxJsonDepth;
};

// Whether no array or object in `text` lies deeper than `limit`; brackets inside strings do not count.
bool JsonNestingWithin(std::string_view text, int limit);

// The parsed value, or none with `error` saying why in a few words ("it is not valid JSON: ...",
// "it is larger than 4194304 bytes", "it nests deeper than 256 levels"). Never throws.
// Json is nlohmann::json or nlohmann::ordered_json.
template <class Json>
std::optional<Json> ParseJsonText(std::string_view text, std::string& error, const JsonLimits& limits = {});

extern template std::optional<nlohmann::json> ParseJsonText<nlohmann::json>(std::string_view, std::string&,
                                                                            const JsonLimits&);
extern template std::optional<nlohmann::ordered_json> ParseJsonText<nlohmann::ordered_json>(std::string_view,
                                                                                            std::string&,
                                                                                            const JsonLimits&);

}  // namespace engine
