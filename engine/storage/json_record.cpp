#include "engine/storage/json_record.hpp"

#include <charconv>

namespace engine::detail {

OrderedJson FloatToJson(float value) {
    // The shortest text that reads back as this float, held as the double it reads as, so that
    // 0.1f is written as 0.1 and not 0.10000000149011612. For a few floats the nearest double of
    // that text rounds to a neighbouring float; those keep their exact double value instead.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    auto read = std::from_chars(text, written.ptr, shortest);
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

std::string DumpJson(const OrderedJson& json, int indent) {
    return json.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

namespace {

// Whether no array or object in `text` lies deeper than `limit`; text inside strings is skipped.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, OrderedJson& out) {
    if (!NestingWithin(text, MaxJsonDepth)) return false;
    OrderedJson parsed = OrderedJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace engine::detail
