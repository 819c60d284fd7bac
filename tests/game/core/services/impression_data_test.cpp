/*
 * Checks the two forms in which an ad impression record is exported, and that the record copies by
 * value. ToParameters keeps the revenue as a number and adds a currency, while ToDictionary turns
 * the revenue into text and has no currency entry.
 */
#include "game/core/services/impression_data.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

using glasspin::ImpressionData;
using Value = engine::AnalyticsParameter::Value;

// Only the revenue varies between tests. No currency is passed in, so the "USD" expected below is
// supplied by ImpressionData itself.
ImpressionData Sample(double revenue) {
    return ImpressionData("Simulated Mediation", "interstitial_ad", "DE", "unit-int", "SimNet", "win", revenue);
}

}  // namespace

TEST(ImpressionData, ToParametersGivesTheEightParametersInOrderWithTheirKinds) {
    const std::vector<engine::AnalyticsParameter> parameters = Sample(0.0125).ToParameters();
    const std::vector<std::pair<std::string, Value>> expected = {
        {"ad_platform", std::string("Simulated Mediation")},
        {"ad_format", std::string("interstitial_ad")},
        {"country_code", std::string("DE")},
        {"ad_unit_id", std::string("unit-int")},
        {"network", std::string("SimNet")},
        {"placement", std::string("win")},
        {"value", 0.0125},
        {"currency", std::string("USD")},
    };
    ASSERT_EQ(parameters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(parameters[i].Name(), expected[i].first);
        // The variant index tells text from number, so a revenue sent as "0.0125" fails here with
        // a clear message.
        EXPECT_EQ(parameters[i].GetValue().index(), expected[i].second.index()) << "the kind of the value";
        EXPECT_EQ(parameters[i].GetValue(), expected[i].second);
    }
}

TEST(ImpressionData, ToDictionaryWritesTheRevenueAsInvariantDecimalText) {
    struct Case {
        double revenue;
        const char* text;
    };
    // The rows rule out common formatting slips: 2.0 must not become "2.000000", and 0.000015 must
    // not become "1.5e-05" as %g would print it.
    const Case cases[] = {
        {0.0125, "0.0125"}, {2.0, "2"}, {0.000015, "0.000015"}, {1234.5, "1234.5"}, {0.0, "0"},
    };
    // A decimal comma in the process locale must not leak into the record.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The old locale name was copied into a std::string because a later setlocale call may
    // overwrite the storage it returned.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::map<std::string, std::string> expected = {
            {"ad_platform", "Simulated Mediation"}, {"ad_format", "interstitial_ad"}, {"country_code", "DE"},
            {"ad_unit_id", "unit-int"},           {"network", "SimNet"},          {"placement", "win"},
            {"value", c.text},
        };
        EXPECT_EQ(Sample(c.revenue).ToDictionary(), expected);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ImpressionData, IsAValueThatCopiesItsFields) {
    ImpressionData original = Sample(0.5);
    const ImpressionData copy = original;
    // Changed after the copy was made, one text field and one number, so any sharing between the
    // two objects would show.
    original.placement = "changed";
    original.revenue = 9.0;
    EXPECT_EQ(copy.placement, "win");
    EXPECT_EQ(copy.revenue, 0.5);
}
