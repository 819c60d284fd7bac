#include "game/core/services/impression_data.hpp"

#include <charconv>

namespace glasspin {

namespace {

// Shortest text that reads back to the same number, always with a point and never an exponent,
// whatever the process locale: attribution dashboards parse it as plain decimal.
std::string InvariantDecimal(double value) {
    char buffer[512];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace

std::vector<engine::AnalyticsParameter> ImpressionData::ToParameters() const {
    return {
        {"ad_platform", adPlatform},
        {"ad_format", adFormat},
        {"country_code", countryCode},
        {"ad_unit_id", adUnitIdentifier},
        {"network", networkName},
        {"placement", placement},
        {"value", revenue},
        {"currency", "USD"},
    };
}

std::map<std::string, std::string> ImpressionData::ToDictionary() const {
    return {
        {"ad_platform", adPlatform},
        {"ad_format", adFormat},
        {"country_code", countryCode},
        {"ad_unit_id", adUnitIdentifier},
        {"network", networkName},
        {"placement", placement},
        {"value", InvariantDecimal(revenue)},
    };
}

}  // namespace glasspin
