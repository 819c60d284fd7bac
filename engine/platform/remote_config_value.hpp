#pragma once
// One remote value as the SDK hands it out: always text, with typed readings on top.
//
// Readings that cannot make sense of the text give no value instead of a guess:
// - LongValue: a whole number in the invariant culture: optional sign, white space around it,
//   digits only, within 64 bits. "3.5", "1e3", "0x10" and the empty text give none.
// - DoubleValue: a finite decimal number with a point, optionally with an exponent, white space
//   around it allowed. "3,5", "nan", "inf" and the empty text give none.
// - BooleanValue: "1", "true", "t", "yes", "y", "on" read true and "0", "false", "f", "no", "n",
//   "off" and the empty text read false, letters in any case. Any other text, including a word
//   padded with white space, gives none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class RemoteValueSource {
    Remote,  // delivered by the service and activated
    Static,  // not delivered: reads as the empty text (no in-app defaults are registered)
};

class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    std::optional<std::int64_t> LongValue() const { return ReadLong(text_); }
    std::optional<double> DoubleValue() const { return ReadDouble(text_); }
    std::optional<bool> BooleanValue() const { return ReadBoolean(text_); }
    RemoteValueSource Source() const { return source_; }

    static std::optional<std::int64_t> ReadLong(std::string_view text);
    static std::optional<double> ReadDouble(std::string_view text);
    static std::optional<bool> ReadBoolean(std::string_view text);

private:
    std::string text_;
    RemoteValueSource source_ = RemoteValueSource::Static;
};

}  // namespace engine
