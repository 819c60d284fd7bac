#pragma once
// Typed reads of the fields of an outside JSON document, for loaders that refuse a file at its
// first fault with the path of the field ("plates[2].holes[0].x: must be a number"). Each read
// throws JsonRefusal; the loader catches it once and turns it into its one log line.
//
//     const json& plates = AsArray(Field(root, "plates", ""), "plates");
//     const float x = AsFloat(Field(hole, "x", where), Join(where, "x"));
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_fields {

using nlohmann::json;

struct JsonRefusal {
    std::string text;
};

[[noreturn]] inline void Refuse(const std::string& where, const std::string& what) {
    throw JsonRefusal{where.empty() ? what : where + ": " + what};
}

inline std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
inline std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}
inline std::string At(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

inline const json& Field(const json& obj, const std::string& key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Refuse(where, "missing field " + Quote(key));
    return *it;
}

inline const json* OptionalField(const json& obj, const std::string& key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline const json& AsObject(const json& v, const std::string& where) {
    if (!v.is_object()) Refuse(where, "must be an object");
    return v;
}

inline const json& AsArray(const json& v, const std::string& where) {
    if (!v.is_array()) Refuse(where, "must be an array");
    return v;
}

// Authored numbers are small: anything past a million is a damaged file, not a design.
inline float AsFloat(const json& v, const std::string& where) {
    if (!v.is_number()) Refuse(where, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) Refuse(where, "must be a finite number");
    return static_cast<float>(d);
}

inline int AsInt(const json& v, const std::string& where) {
    if (!v.is_number_integer()) Refuse(where, "must be a whole number");
    // Past 2^63 the number is held unsigned, and read as a signed one it would wrap (2^64 - 1 to -1).
    if (v.is_number_unsigned() && v.get<unsigned long long>() > 1000000) Refuse(where, "is out of range");
    const auto n = v.get<long long>();
    if (n < -1000000 || n > 1000000) Refuse(where, "is out of range");
    return static_cast<int>(n);
}

inline bool AsBool(const json& v, const std::string& where) {
    if (!v.is_boolean()) Refuse(where, "must be true or false");
    return v.get<bool>();
}

inline std::string AsString(const json& v, const std::string& where) {
    if (!v.is_string()) Refuse(where, "must be a text");
    return v.get<std::string>();
}

}  // namespace engine::json_fields
