#pragma once
// One paid ad impression, as analytics parameters and as the attribution revenue record.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics_parameter.hpp"

namespace glasspin {

struct ImpressionData {
    std::string adPlatform;
    // "interstitial_ad", "rewarded_ad", "banner_ad" or "mrec_ad".
    std::string adFormat;
    std::string countryCode;
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    // US dollars.
    double revenue = 0.0;

    ImpressionData() = default;
    ImpressionData(std::string adPlatform, std::string adFormat, std::string countryCode,
                   std::string adUnitIdentifier, std::string networkName, std::string placement, double revenue)
        : adPlatform(std::move(adPlatform)),
          adFormat(std::move(adFormat)),
          countryCode(std::move(countryCode)),
          adUnitIdentifier(std::move(adUnitIdentifier)),
          networkName(std::move(networkName)),
          placement(std::move(placement)),
          revenue(revenue) {}

    // "ad_platform", "ad_format", "country_code", "ad_unit_id", "network", "placement" (text),
    // "value" (double) and "currency" ("USD"), in this order.
    std::vector<engine::AnalyticsParameter> ToParameters() const;
    // The same six texts and "value" as decimal text with a point, e.g. "0.0125".
    std::map<std::string, std::string> ToDictionary() const;
};

}  // namespace glasspin
