/*
 * Checks that each attribution wrapper in the table sends exactly one event with the expected name
 * and values. A row holds a call to make, and the test reads the result back from the JSON lines
 * the attribution service recorded.
 */
#include "game/core/services/attribution_event_register.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/core/services/services_test_support.hpp"

namespace {

namespace Register = glasspin::AttributionEventRegister;
using Json = nlohmann::ordered_json;
using AttributionEventRegisterTest = glasspin::testing::ServicesTest;

}  // namespace

TEST_F(AttributionEventRegisterTest, EachOperationSendsItsNamedEventWithItsValues) {
    struct Case {
        std::function<void()> send;
        std::string name;
        // ordered_json compares objects in key order, so the keys must be listed in the order the
        // wrapper writes them.
        Json values;
    };
    // Arguments travel in two ways. session_start and level_achieved append theirs to the event
    // name, so "3" gives session_start_3 with empty values; the others send text values, so 12
    // becomes "12" and true becomes "True".
    const std::vector<Case> cases = {
        {Register::af_inters_ad_eligible, "af_inters_ad_eligible", Json::object()},
        {Register::af_inters_api_called, "af_inters_api_called", Json::object()},
        {Register::af_inters_displayed, "af_inters_displayed", Json::object()},
        {Register::af_rewarded_ad_eligible, "af_rewarded_ad_eligible", Json::object()},
        {Register::af_rewarded_api_called, "af_rewarded_api_called", Json::object()},
        {Register::af_rewarded_displayed, "af_rewarded_displayed", Json::object()},
        {Register::af_rewarded_ad_completed, "af_rewarded_ad_completed", Json::object()},
        {[] { Register::session_start("3"); }, "session_start_3", Json::object()},
        {[] { Register::level_achieved("25"); }, "level_achieved_25", Json::object()},
        {[] { Register::af_tutorial_completion(true, "booster_magnet"); }, "af_tutorial_completion",
         {{"af_success", "True"}, {"af_tutorial_id", "booster_magnet"}}},
        {[] { Register::af_tutorial_completion(false, "first_level"); }, "af_tutorial_completion",
         {{"af_success", "False"}, {"af_tutorial_id", "first_level"}}},
        {[] { Register::af_level_achieved(12, 340); }, "af_level_achieved", {{"af_level", "12"}, {"af_score", "340"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the events of the previous row must be dropped
        // here for the count of one to hold.
        engine::AttributionService::Instance().ResetForTests();
        c.send();
        const std::vector<Json> sent = SentAttribution();
        // Stops the test before sent[0] is read from an empty list.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["type"], "event");
        EXPECT_EQ(sent[0]["name"], c.name);
        EXPECT_EQ(sent[0]["values"], c.values);
    }
}
