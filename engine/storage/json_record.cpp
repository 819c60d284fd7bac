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

bool ParseJson(std::string_view text, OrderedJson& out, std::string* error) {
    std::string why;
    std::optional<OrderedJson> parsed = ParseJsonText<OrderedJson>(text, why);
    if (!parsed) {
        if (error) *error = std::move(why);
        return false;
    }
    out = std::move(*parsed);
    return true;
}

bool ParseStoredObject(std::string_view text, OrderedJson& out, std::string& error) {
    std::string why;
    if (!ParseJson(text, out, &why)) {
        error = "the stored text cannot be read: " + why;
        return false;
    }
    if (!out.is_object()) {
        error = "the stored text is not a JSON object";
        return false;
    }
    return true;
}

}  // namespace engine::detail
