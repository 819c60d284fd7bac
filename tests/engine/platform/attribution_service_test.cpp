/*
 * Checks that attribution events and ad revenue records reach attribution.jsonl with the expected
 * keys and types, and how both logging services cope with their data folder. The fixture supplies
 * the folders, clock and captured errors; a test that needs another folder calls ConfigureAll
 * before it logs. Lines are compared both in the file and in the service's in-memory list, which
 * must keep filling even when the file cannot be written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform_test_support.hpp"

using namespace engine;
using platform_test::KeysOf;
using platform_test::ParseLines;
using platform_test::ReadLines;

namespace {

using AttributionTest = platform_test::PlatformTest;

}  // namespace

TEST_F(AttributionTest, EventsAndRevenueRecordsLandInTheFile) {
    AttributionService& attribution = AttributionService::Instance();
    attribution.LogEvent("af_inters_displayed");
    attribution.LogEvent("af_level_achieved", {{"af_level", "3"}, {"af_score", "120"}});
    const AttributionValues impression{{"ad_platform", "Sim"},        {"ad_format", "rewarded_ad"},
                                       {"country_code", "VN"},        {"ad_unit_id", "unit-7"},
                                       {"network", "SimNetwork"},     {"placement", "win_x2"},
                                       {"value", "0.0125"}};
    attribution.LogAdRevenue(impression, 0.0125, "USD");

    const std::vector<std::string> fileLines = ReadLines(folders.dataFolder / "attribution.jsonl");
    EXPECT_EQ(fileLines, attribution.SentLines());
    const auto lines = ParseLines(fileLines);
    ASSERT_EQ(lines.size(), 3u);
    const std::string now = clock->LocalNow().ToIsoString();

    EXPECT_EQ(KeysOf(lines[0]), (std::vector<std::string>{"type", "name", "values", "time"}));
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "af_inters_displayed");
    EXPECT_TRUE(lines[0]["values"].is_object());
    // Logging without values still writes an empty object instead of leaving the key out.
    EXPECT_TRUE(lines[0]["values"].empty());
    EXPECT_EQ(lines[0]["time"], now);

    EXPECT_EQ(lines[1]["values"].dump(), R"({"af_level":"3","af_score":"120"})");

    // A revenue record carries no name; its type and values identify it.
    EXPECT_EQ(KeysOf(lines[2]), (std::vector<std::string>{"type", "values", "revenue", "currency", "time"}));
    EXPECT_EQ(lines[2]["type"], "ad_revenue");
    // The equal size together with the per-key loop rules out both missing and extra entries,
    // without fixing their order.
    EXPECT_EQ(lines[2]["values"].size(), impression.size());
    for (const auto& [key, value] : impression) EXPECT_EQ(lines[2]["values"][key], value) << key;
    // The amount appears twice in different types: the caller's "0.0125" stays text inside values,
    // while revenue is a JSON number.
    EXPECT_TRUE(lines[2]["revenue"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[2]["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(lines[2]["currency"], "USD");
}

TEST_F(AttributionTest, UnwritableDataFolderKeepsLinesInMemoryAndLogsOnce) {
    struct Case {
        const char* label;
        // Wrapping the calls in functions lets one loop cover two services and both kinds of
        // analytics line.
        std::function<void()> send;
        std::function<std::vector<std::string>()> sent;
    };
    const Case cases[] = {
        {"analytics", [] { AnalyticsService::Instance().LogEvent("level_start", {{"level", "1"}}); },
         [] { return AnalyticsService::Instance().SentLines(); }},
        {"user property", [] { AnalyticsService::Instance().SetUserProperty("level", "1"); },
         [] { return AnalyticsService::Instance().SentLines(); }},
        {"attribution", [] { AttributionService::Instance().LogEvent("af_inters_displayed"); },
         [] { return AttributionService::Instance().SentLines(); }},
    };
    // A regular file where the data folder should be: nothing can be created inside it.
    const std::filesystem::path blocker = root / "not_a_folder";
    platform_test::WriteText(blocker, "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first two cases share the analytics service, so without a reset the second would
        // find 6 sent lines instead of 3. The reset also lets the next failure be logged anew.
        platform_test::ResetServices();
        ConfigureAll({blocker, folders.contentFolder});
        // Captured errors add up across the cases, so each case compares against its own starting
        // count.
        const std::size_t errorsBefore = Errors().size();
        for (int i = 0; i < 3; ++i) c.send();
        EXPECT_EQ(c.sent().size(), 3u);
        // Three failed writes raise the count by exactly one, so a broken folder does not flood
        // the log during play.
        EXPECT_EQ(Errors().size(), errorsBefore + 1) << "one error, not one per line";
        // The message has to contain the path that failed, so that the log alone shows which
        // folder is at fault.
        EXPECT_NE(Errors().back().find("not_a_folder"), std::string::npos) << Errors().back();
    }
}

TEST_F(AttributionTest, MissingDataFolderIsCreated) {
    // Two levels are missing here, so creating just the last folder would not be enough.
    const std::filesystem::path nested = root / "fresh" / "player";
    ConfigureAll({nested, folders.contentFolder});
    AttributionService::Instance().LogEvent("af_rewarded_displayed");
    AnalyticsService::Instance().LogEvent("bare");
    EXPECT_EQ(ReadLines(nested / "attribution.jsonl").size(), 1u);
    EXPECT_EQ(ReadLines(nested / "analytics.jsonl").size(), 1u);
    // Creating the folder is normal operation and must not be reported as an error.
    EXPECT_TRUE(Errors().empty());
}
