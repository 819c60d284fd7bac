#pragma once
// JSON records. A record lists its fields once, in a member template `Fields` that calls the
// visitor with each field's JSON name and the field itself, in the order they are to be written:
//
//     struct ExampleData {
//         int level = 0;
//         std::string name = "x";
//         std::vector<int> ids;
//         template <class V> void Fields(V& v) { v("level", level); v("name", name); v("ids", ids); }
//     };
//
//     std::string text = engine::ToJsonText(data);          // {"level":0,"name":"x","ids":[]}
//     bool ok = engine::FromJsonText(data, text);
//
// Fields are written as one JSON object, field names as keys, in the order Fields lists them.
// Reading is lenient and field by field: unknown keys are ignored; a missing key leaves its
// field as it is (its default in a new record); a value of the wrong type leaves that one field
// as it is and the rest of the record still loads.
//
// Field types and their JSON form:
//   bool                        true / false
//   integers (int, int64, ...)  number; read only when it is a whole number that fits the type
//   float, double               number; written so that it reads back to exactly the same value
//                               (floats in their shortest such text, 0.1f as 0.1); NaN and
//                               infinities are written as null, so they read back as the default
//   std::string                 string (invalid UTF-8 is written as U+FFFD, never thrown)
//   enums                       their integer value, not checked against the enumerators (use
//                               enums with a fixed underlying type: every enum class has one)
//   records                     object (any type with Fields)
//   std::vector<T>              array; a wrong-typed element is skipped, the others are read
//   std::array<T, N>            array; a wrong-typed or missing element keeps its value
//   SerializedDictionary<K, V>  {"keys": [...], "values": [...]}, in the dictionary's order; read
//                               pairwise up to the shorter list, a pair whose key or value has
//                               the wrong type is skipped, a key found twice keeps its later value;
//                               anything but an object with both lists keeps the default
// Another type joins by specializing engine::JsonCodec<T> (see below).
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/json_text.hpp"
#include "engine/storage/serialized_dictionary.hpp"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// How one field type is written and read:
//     static OrderedJson Write(const T& value);
//     static bool Read(const OrderedJson& json, T& value);  // false, value untouched, when the JSON doesn't fit
template <class T>
struct JsonCodec;

namespace detail {

class FieldWriter;
class FieldReader;

OrderedJson FloatToJson(float value);
std::string DumpJson(const OrderedJson& json, int indent);
// Through ParseJsonText, so a record is read under the limits of outside text; `error` says why not.
bool ParseJson(std::string_view text, OrderedJson& out, std::string* error = nullptr);
// A saved record's text: JSON under those limits, and an object. `error` says, for the log, why not.
bool ParseStoredObject(std::string_view text, OrderedJson& out, std::string& error);

template <std::integral T>
bool FitsInteger(std::int64_t v) {
    if constexpr (std::is_signed_v<T>) {
        return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
    } else {
        return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
}

template <std::integral T>
bool ReadInteger(const OrderedJson& json, T& out) {
    if (json.is_number_unsigned()) {
        auto v = json.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (json.is_number_integer()) {
        auto v = json.get<std::int64_t>();
        if (!FitsInteger<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (json.is_number_float()) {  // 3.0 is the number 3; 2.5 is no integer
        double d = json.get<double>();
        double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);  // exclusive, exact
        if (!std::isfinite(d) || std::trunc(d) != d) return false;
        if (d < static_cast<double>(std::numeric_limits<T>::min()) || d >= upper) return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

}  // namespace detail

// A record: a type whose Fields member template takes the visitors.
template <class T>
concept JsonRecord = requires(T& record, detail::FieldWriter& writer, detail::FieldReader& reader) {
    record.Fields(writer);
    record.Fields(reader);
};

template <>
struct JsonCodec<bool> {
    static OrderedJson Write(bool value) { return value; }
    static bool Read(const OrderedJson& json, bool& out) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct JsonCodec<T> {
    static OrderedJson Write(T value) { return value; }
    static bool Read(const OrderedJson& json, T& out) { return detail::ReadInteger(json, out); }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static OrderedJson Write(T value) {
        if (!std::isfinite(value)) return nullptr;
        if constexpr (std::same_as<T, float>) {
            return detail::FloatToJson(value);
        } else {
            return static_cast<double>(value);
        }
    }
    static bool Read(const OrderedJson& json, T& out) {
        if (!json.is_number()) return false;
        double d = json.get<double>();
        if (!std::isfinite(d)) return false;
        if constexpr (std::numeric_limits<T>::max_exponent < std::numeric_limits<double>::max_exponent) {
            // From half an ulp above the largest value on, the number would round to infinity.
            constexpr int e = std::numeric_limits<T>::max_exponent;
            if (std::abs(d) >= std::ldexp(1.0, e) - std::ldexp(1.0, e - std::numeric_limits<T>::digits - 1)) return false;
        }
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static OrderedJson Write(const std::string& value) { return value; }
    static bool Read(const OrderedJson& json, std::string& out) {
        if (!json.is_string()) return false;
        out = json.get_ref<const std::string&>();
        return true;
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static OrderedJson Write(T value) { return JsonCodec<Underlying>::Write(static_cast<Underlying>(value)); }
    static bool Read(const OrderedJson& json, T& out) {
        Underlying v{};
        if (!JsonCodec<Underlying>::Read(json, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static OrderedJson Write(const std::vector<T, A>& items) {
        OrderedJson out = OrderedJson::array();
        out.get_ref<OrderedJson::array_t&>().reserve(items.size());
        for (const T& item : items) out.push_back(JsonCodec<T>::Write(item));
        return out;
    }
    static bool Read(const OrderedJson& json, std::vector<T, A>& out) {
        if (!json.is_array()) return false;
        std::vector<T, A> items;
        items.reserve(json.size());
        for (const OrderedJson& element : json) {
            T item{};
            if (JsonCodec<T>::Read(element, item)) items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

template <class T, std::size_t N>
struct JsonCodec<std::array<T, N>> {
    static OrderedJson Write(const std::array<T, N>& items) {
        OrderedJson out = OrderedJson::array();
        for (const T& item : items) out.push_back(JsonCodec<T>::Write(item));
        return out;
    }
    static bool Read(const OrderedJson& json, std::array<T, N>& out) {
        if (!json.is_array()) return false;
        std::size_t n = std::min(N, json.size());
        for (std::size_t i = 0; i < n; ++i) JsonCodec<T>::Read(json[i], out[i]);
        return true;
    }
};

template <class K, class V>
struct JsonCodec<SerializedDictionary<K, V>> {
    static OrderedJson Write(const SerializedDictionary<K, V>& dictionary) {
        OrderedJson keys = OrderedJson::array();
        OrderedJson values = OrderedJson::array();
        for (const auto& [key, value] : dictionary) {
            keys.push_back(JsonCodec<K>::Write(key));
            values.push_back(JsonCodec<V>::Write(value));
        }
        OrderedJson out = OrderedJson::object();
        out["keys"] = std::move(keys);
        out["values"] = std::move(values);
        return out;
    }
    static bool Read(const OrderedJson& json, SerializedDictionary<K, V>& out) {
        if (!json.is_object()) return false;
        auto keys = json.find("keys");
        auto values = json.find("values");
        if (keys == json.end() || values == json.end() || !keys->is_array() || !values->is_array()) return false;
        SerializedDictionary<K, V> dictionary;
        std::size_t n = std::min(keys->size(), values->size());
        for (std::size_t i = 0; i < n; ++i) {
            K key{};
            V value{};
            if (JsonCodec<K>::Read((*keys)[i], key) && JsonCodec<V>::Read((*values)[i], value)) {
                dictionary.Set(key, std::move(value));
            }
        }
        out = std::move(dictionary);
        return true;
    }
};

namespace detail {

// Visitor that counts the fields.
struct FieldCounter {
    std::size_t count = 0;
    template <class T>
    void operator()(std::string_view, const T&) {
        ++count;
    }
};

// Visitor that writes each field into a JSON object, in call order.
class FieldWriter {
public:
    explicit FieldWriter(OrderedJson& out) : out_(out) {}
    template <class T>
    void operator()(std::string_view name, const T& value) {
        out_.emplace(std::string(name), JsonCodec<T>::Write(value));
    }

private:
    OrderedJson& out_;
};

// Visitor that reads each field whose key is present and whose value fits.
class FieldReader {
public:
    explicit FieldReader(const OrderedJson& object) : object_(object), next_(object.begin()) {}
    template <class T>
    void operator()(std::string_view name, T& value) {
        if (const OrderedJson* json = Lookup(name)) JsonCodec<T>::Read(*json, value);
    }

private:
    // Text we wrote has its keys in field order, so the key after the last one found is tried first.
    const OrderedJson* Lookup(std::string_view name) {
        if (next_ != object_.end() && next_.key() == name) return &*next_++;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (it.key() == name) {
                next_ = std::next(it);
                return &*it;
            }
        }
        return nullptr;
    }

    const OrderedJson& object_;
    OrderedJson::const_iterator next_;
};

}  // namespace detail

template <JsonRecord T>
struct JsonCodec<T> {
    static OrderedJson Write(const T& record) {
        // Fields is one template for reading and writing, so it is not const; these visitors only read.
        T& fields = const_cast<T&>(record);
        detail::FieldCounter counter;
        fields.Fields(counter);
        OrderedJson out = OrderedJson::object();
        // An ordered object is a vector of key and value pairs that copies its values, deeply, when
        // it grows; room for every field up front spares those copies.
        out.get_ref<OrderedJson::object_t&>().reserve(counter.count);
        detail::FieldWriter writer(out);
        fields.Fields(writer);
        return out;
    }
    static bool Read(const OrderedJson& json, T& record) {
        if (!json.is_object()) return false;
        detail::FieldReader reader(json);
        record.Fields(reader);
        return true;
    }
};

template <JsonRecord T>
OrderedJson ToJson(const T& record) {
    return JsonCodec<T>::Write(record);
}

// Compact text by default; indent >= 0 puts one value on a line, indented by that many spaces.
template <JsonRecord T>
std::string ToJsonText(const T& record, int indent = -1) {
    return detail::DumpJson(ToJson(record), indent);
}

// Reads the fields found in `json`. False, the record unchanged, when `json` is no object.
template <JsonRecord T>
bool FromJson(T& record, const OrderedJson& json) {
    return JsonCodec<T>::Read(json, record);
}

// False, the record unchanged, when `text` is not JSON or not a JSON object. Text over the limits
// of outside text (JsonLimits: longer than MaxJsonBytes, nested deeper than MaxJsonDepth) is
// refused in the same way.
template <JsonRecord T>
bool FromJsonText(T& record, std::string_view text) {
    OrderedJson json;
    return detail::ParseJson(text, json) && FromJson(record, json);
}

}  // namespace engine
