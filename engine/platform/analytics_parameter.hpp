#pragma once
// One named parameter of an analytics event. A value is text, a 64-bit integer or a double;
// narrower integers are widened and floats promoted, so callers can pass their own types.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

class AnalyticsParameter {
public:
    using Value = std::variant<std::string, std::int64_t, double>;

    AnalyticsParameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    AnalyticsParameter(std::string name, std::string_view value) : name_(std::move(name)), value_(std::string(value)) {}
    AnalyticsParameter(std::string name, const char* value) : name_(std::move(name)), value_(std::string(value)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    AnalyticsParameter(std::string name, T value) : name_(std::move(name)), value_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T>
    AnalyticsParameter(std::string name, T value) : name_(std::move(name)), value_(static_cast<double>(value)) {}
    // The service has no flag kind; a flag goes out as text or as an integer, chosen by the caller.
    AnalyticsParameter(std::string name, bool value) = delete;

    const std::string& Name() const { return name_; }
    const Value& GetValue() const { return value_; }

    bool operator==(const AnalyticsParameter&) const = default;

private:
    std::string name_;
    Value value_;
};

}  // namespace engine
