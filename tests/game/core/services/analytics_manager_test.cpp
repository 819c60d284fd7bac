/*
 * Checks which analytics calls leave the game, when they leave, and with exactly which parameters.
 * A test starts the manager through StartAnalytics, or by hand when it needs the stages in
 * between, calls senders, then reads the result on two sides: the events and user properties that
 * reached the service, and the console lines held by CapturedLog. The manager and the service are
 * shared singletons, so tests that walk a table reset the service before a row to count that row
 * alone. Scripts, build flags and stored purchases must be in place before the call they are meant
 * to affect.
 */
#include "game/core/services/analytics_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/log_utils.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/services/services_test_support.hpp"

namespace {

using glasspin::AnalyticsManager;
using glasspin::GameManager;
using glasspin::ImpressionData;
using glasspin::UserProperty;
using glasspin::testing::CapturedLog;
using Json = nlohmann::ordered_json;

using AnalyticsManagerTest = glasspin::testing::ServicesTest;

// The green console line every sender of LogEvent writes.
int EventLines(const CapturedLog& log, const std::string& name) {
    // The expected text is built with the same tag helper the log uses, so a wrong colour fails
    // the count as surely as a wrong name.
    const std::string line = engine::Log::ColorTag(engine::Color{0, 1, 0, 1}, "[Analytics] " + name);
    return log.Count(engine::LogLevel::Info, line);
}

// Order and duplicates are kept, so comparing the result with a literal list checks names, count
// and sequence at once.
std::vector<std::string> Names(const std::vector<Json>& lines) {
    std::vector<std::string> out;
    for (const Json& line : lines) out.push_back(line["name"].get<std::string>());
    return out;
}

// The type is checked apart from the value because JSON numbers compare equal across types: an
// integer 95 sent as 95.0 would pass a plain comparison.
enum class Kind { Text, Int, Double };

struct Expected {
    std::string name;
    Kind kind;
    Json value;
};

// Whatever is neither text nor floating point counts as Int, booleans and null included. The value
// comparison in ExpectParameters rejects those, since true is not equal to 1 in this library.
Kind KindOf(const Json& value) {
    if (value.is_string()) return Kind::Text;
    if (value.is_number_float()) return Kind::Double;
    return Kind::Int;
}

// Walks the sent object and the expected list in step. That tests order too, because ordered_json
// iterates in insertion order. A failed size check leaves this helper early, which keeps
// expected[i] in range, but the calling test carries on.
void ExpectParameters(const Json& params, const std::vector<Expected>& expected) {
    ASSERT_EQ(params.size(), expected.size()) << params.dump();
    std::size_t i = 0;
    for (auto it = params.begin(); it != params.end(); ++it, ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(it.key(), expected[i].name) << "parameter " << i;
        EXPECT_EQ(KindOf(it.value()), expected[i].kind);
        EXPECT_EQ(it.value(), expected[i].value);
    }
}

}  // namespace

// Initialize is called by hand instead of through StartAnalytics, so that a sender can run at
// three stages: before initialization, during the dependency check, and after it.
TEST_F(AnalyticsManagerTest, EventsBeforeTheServiceIsReadyAreLostNotDelayed) {
    CapturedLog log;
    Analytics().level_start(0, 1);  // before Initialize
    Analytics().Initialize();
    Analytics().ad_inter_load("before_check");  // the check is still running
    EXPECT_FALSE(Analytics().IsReady());

    // The worker has to finish and the driver then gets frames to deliver its result; readiness is
    // asserted after both. With no frames run, a false reading would say nothing about the check.
    engine::AnalyticsService::Instance().WaitForWorkersForTests();
    driver->RunFrames(2);
    ASSERT_TRUE(Analytics().IsReady());
    EXPECT_TRUE(SentEvents().empty()) << "nothing may be queued for later";

    Analytics().ad_inter_load("after_check");
    // One event with the placement "after_check" proves that becoming ready did not bring back the
    // earlier ad_inter_load, which has the same name.
    const std::vector<Json> sent = SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["placement"], "after_check");
    // The console line is written whether or not the event leaves.
    EXPECT_EQ(EventLines(log, "level_start"), 1);
    // Two lines for one delivered event: the call made during the check was logged although it was
    // lost.
    EXPECT_EQ(EventLines(log, "ad_inter_load"), 2);
}

// The manager becomes ready once, and the build flags change afterwards. The rows still differ, so
// the flags are consulted at the time of sending and not fixed at initialization.
TEST_F(AnalyticsManagerTest, OnlyAReleaseBuildOutsideTheEditorSends) {
    struct Case {
        const char* label;
        bool development;
        bool editor;
        bool sends;
    };
    // Either flag alone is enough to stop sending, so the two are tested separately.
    const Case cases[] = {
        {"release", false, false, true},
        {"development build", true, false, false},
        {"editor", false, true, false},
    };
    StartAnalytics();
    ASSERT_TRUE(Analytics().IsReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops what the previous row sent. The manager stays ready across this reset, as the
        // release row shows by sending right after it.
        engine::AnalyticsService::Instance().ResetForTests();
        AnalyticsManager::Build() = {c.development, c.editor};
        CapturedLog log;

        // Four different routes to the service: a sender with parameters, a bare event, a user
        // property, and masterpass, which skips the readiness check but must still obey the build
        // flags.
        Analytics().level_complete(4, 61);
        Analytics().LogEvent("bare_event");
        Analytics().SetUserProperty(UserProperty::level, 5);
        Analytics().masterpass("bonusbank", 250, "Gold", "bonusbank", "5", "2");

        EXPECT_EQ(EventLines(log, "level_complete"), 1) << "the console line is written in every build";
        // The user property is missing from this list because it is recorded apart from events;
        // the count below covers it.
        const std::vector<std::string> expected =
            c.sends ? std::vector<std::string>{"level_complete", "bare_event", "masterpass"} : std::vector<std::string>{};
        EXPECT_EQ(Names(SentEvents()), expected);
        EXPECT_EQ(SentUserProperties().size(), c.sends ? 1u : 0u);
    }
}

// Nothing initializes the manager here. Readiness is asserted after the call, which shows that the
// event left while the manager was still not ready.
TEST_F(AnalyticsManagerTest, MasterpassDoesNotWaitForTheDependencyCheck) {
    CapturedLog log;
    Analytics().masterpass("4", 2, "ExtraHole", "free", "13", "2");
    ASSERT_FALSE(Analytics().IsReady());
    EXPECT_EQ(Names(SentEvents()), std::vector<std::string>{"masterpass"});
    EXPECT_EQ(EventLines(log, "masterpass"), 0) << "masterpass writes no console line";
}

TEST_F(AnalyticsManagerTest, UserPropertiesSetBeforeReadyAreKeptWithTheirLatestValueAndSentOnce) {
    // As the record does while it loads, and the home scene right after.
    Analytics().SetUserProperty(UserProperty::level, 3);
    // The kept values go out in the order in which the properties were first set: level,
    // day_played, watch_ads_reward.
    Analytics().SetUserProperty(UserProperty::day_played, 1);
    Analytics().SetUserProperty(UserProperty::watch_ads_reward, 0);
    // Replaces the 3 set above and keeps its place in the order, so three properties are sent and
    // not four, with level going out as the text "4".
    Analytics().SetUserProperty(UserProperty::level, 4);
    EXPECT_TRUE(SentUserProperties().empty());

    StartAnalytics();
    ASSERT_TRUE(Analytics().IsReady());
    std::vector<Json> sent = SentUserProperties();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["name"], "level");
    EXPECT_EQ(sent[0]["value"], "4");
    EXPECT_EQ(sent[1]["name"], "day_played");
    EXPECT_EQ(sent[1]["value"], "1");
    EXPECT_EQ(sent[2]["name"], "watch_ads_reward");
    EXPECT_EQ(sent[2]["value"], "0");

    // Once ready, a property goes out at once, and nothing kept is sent again.
    Analytics().SetUserProperty(UserProperty::watch_ads_inter, 7);
    // Gives a repeated send of the kept values time to appear. The count of 4 is the three from
    // before plus the new one.
    RunServiceLatencies();
    sent = SentUserProperties();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3]["name"], "watch_ads_inter");
    EXPECT_EQ(sent[3]["value"], "7");
}

TEST_F(AnalyticsManagerTest, AFailedDependencyCheckKeepsEverythingOffForTheRun) {
    // Must come before StartAnalytics, which starts the check that consumes this script.
    engine::AnalyticsService::Instance().SetDependencyCheckScript(
        {engine::StepOutcome::Fail, engine::DependencyStatus::UnavailableMissing, 0.0});
    CapturedLog log;
    Analytics().SetUserProperty(UserProperty::level, 9);
    StartAnalytics();
    // Allows as much time as a normal fetch would need, so the absence of a fetch below is a
    // result and not just an early look.
    RunServiceLatencies();

    EXPECT_FALSE(Analytics().IsReady());
    EXPECT_FALSE(Analytics().is_remote_config_success);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Analytics: could not resolve all dependencies: UnavailableMissing"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Fetch remote config data"), 0);
    EXPECT_EQ(engine::RemoteConfigService::Instance().LastFetchStatus(), engine::FetchStatus::NoFetchYet);
    // A call made long after the failure is dropped too: the manager does not recover later in the
    // same run.
    Analytics().level_start(2, 1);
    EXPECT_TRUE(engine::AnalyticsService::Instance().SentLines().empty());
}

TEST_F(AnalyticsManagerTest, EverySenderSendsItsNameAndParametersInOrder) {
    // March 2025 on the trusted clock, for "month_of_year".
    GameManager::Ins()->SetStartupTime(engine::DateTime(2025, 3, 9, 8, 0, 0));
    // Together with the stored ids on the next line, this supplies masterpass parameters that the
    // caller does not pass: the day, sent as the text "12", and the payment method.
    glasspin::DataManager::Ins()->gameData.daysPlayedAmount = 12;
    engine::PlayerPrefs::SetString("pass_buy_ids", "3_7");
    StartAnalytics();
    ASSERT_TRUE(Analytics().IsReady());
    engine::AnalyticsService::Instance().ResetForTests();

    const ImpressionData impression("Simulated Mediation", "rewarded_ad", "VN", "unit-rv", "SimNet", "home_spin",
                                    0.0125);
    struct Case {
        std::function<void(AnalyticsManager&)> send;
        std::string event;
        std::vector<Expected> parameters;
    };
    const Kind T = Kind::Text, I = Kind::Int, D = Kind::Double;
    // Level numbers passed as integers are zero-based and leave as text one higher:
    // level_complete(41, 95) sends level "42". Daily challenge dates and the masterpass level go
    // out unchanged, and coins_spend keeps its minus sign. The parameter lists follow the sending
    // order, which can differ from the argument order: booster_earn takes the level before the
    // amount and sends them as "8" and 2.
    const std::vector<Case> cases = {
        {[](AnalyticsManager& a) { a.level_start(0, 3); }, "level_start", {{"level", T, "1"}, {"day", T, "3"}}},
        {[](AnalyticsManager& a) { a.level_complete(41, 95); }, "level_complete", {{"level", T, "42"}, {"duration", I, 95}}},
        {[](AnalyticsManager& a) { a.level_fail(9, "OutOfTime"); }, "level_fail",
         {{"level", T, "10"}, {"lose_type", T, "OutOfTime"}}},
        {[](AnalyticsManager& a) { a.coins_earn("win", 30, 4); }, "coins_earn",
         {{"source", T, "win"}, {"value", I, 30}, {"level", T, "5"}}},
        {[](AnalyticsManager& a) { a.coins_spend("revive", -250, "revive"); }, "coins_spend",
         {{"place", T, "revive"}, {"value", I, -250}, {"item_name", T, "revive"}}},
        {[](AnalyticsManager& a) { a.booster_earn("spin", "magnet", 7, 2); }, "booster_earn",
         {{"source", T, "spin"}, {"booster", T, "magnet"}, {"level", T, "8"}, {"value", I, 2}}},
        {[](AnalyticsManager& a) { a.booster_spend("hammer", 7); }, "booster_spend",
         {{"booster", T, "hammer"}, {"level", T, "8"}}},
        {[](AnalyticsManager& a) { a.ads_reward_offer("lose", "revive_ads"); }, "ads_reward_offer",
         {{"placement", T, "lose"}, {"button_name", T, "revive_ads"}}},
        {[](AnalyticsManager& a) { a.ads_reward_click("lose", "revive_ads"); }, "ads_reward_click",
         {{"placement", T, "lose"}, {"button_name", T, "revive_ads"}}},
        {[](AnalyticsManager& a) { a.ads_reward_show("lose", "revive_ads"); }, "ads_reward_show",
         {{"placement", T, "lose"}, {"button_name", T, "revive_ads"}}},
        {[](AnalyticsManager& a) { a.ads_reward_fail("lose", "revive_ads", "no fill"); }, "ads_reward_fail",
         {{"placement", T, "lose"}, {"button_name", T, "revive_ads"}, {"errormsg", T, "no fill"}}},
        {[](AnalyticsManager& a) { a.ads_reward_complete("lose", 14); }, "ads_reward_complete",
         {{"place", T, "lose"}, {"level", T, "15"}}},
        {[](AnalyticsManager& a) { a.ad_inter_load("win"); }, "ad_inter_load", {{"placement", T, "win"}}},
        {[](AnalyticsManager& a) { a.ad_inter_show("win", 20); }, "ad_inter_show",
         {{"placement", T, "win"}, {"level", T, "21"}}},
        {[](AnalyticsManager& a) { a.ad_inter_fail("win"); }, "ad_inter_fail", {{"placement", T, "win"}}},
        {[](AnalyticsManager& a) { a.ad_inter_click("win"); }, "ad_inter_click", {{"placement", T, "win"}}},
        {[](AnalyticsManager& a) { a.ad_inter_complete("win"); }, "ad_inter_complete", {{"placement", T, "win"}}},
        {[](AnalyticsManager& a) { a.daily_challenge_start(14); }, "daily_challenge_start", {{"level_date", T, "14"}}},
        {[](AnalyticsManager& a) { a.daily_challenge_complete(14, 73, 2, 5); }, "daily_challenge_complete",
         {{"level_date", T, "14"}, {"duration", I, 73}, {"retry", I, 2}, {"season", I, 5}, {"month_of_year", T, "3/2025"}}},
        {[](AnalyticsManager& a) { a.daily_challenge_fail(14); }, "daily_challenge_fail", {{"level_date", T, "14"}}},
        {[](AnalyticsManager& a) { a.masterpass("7", 1, "BreakGlass", "master", "30", "2"); }, "masterpass",
         {{"name", T, "7"}, {"value", I, 1}, {"cash", T, "BreakGlass"}, {"type", T, "master"}, {"level", T, "30"},
          {"season", T, "2"}, {"day", T, "12"}, {"payment_method", T, "gold"}}},
        {[](AnalyticsManager& a) { a.masterpass("bonusbank", 250, "Gold", "bonusbank", "30", "2"); }, "masterpass",
         {{"name", T, "bonusbank"}, {"value", I, 250}, {"cash", T, "Gold"}, {"type", T, "bonusbank"},
          {"level", T, "30"}, {"season", T, "2"}, {"day", T, "12"}, {"payment_method", T, "pass_level"}}},
    };
    // The revenue is the one floating-point parameter in these tests. The currency is not among
    // the arguments given to the impression above, yet it must be sent.
    const std::vector<Expected> impressionParameters = {
        {"ad_platform", T, "Simulated Mediation"}, {"ad_format", T, "rewarded_ad"}, {"country_code", T, "VN"},
        {"ad_unit_id", T, "unit-rv"},          {"network", T, "SimNet"},        {"placement", T, "home_spin"},
        {"value", D, 0.0125},                  {"currency", T, "USD"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Without this reset the second row would find two events and fail the size check.
        engine::AnalyticsService::Instance().ResetForTests();
        c.send(Analytics());
        const std::vector<Json> sent = SentEvents();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["name"], c.event);
        ExpectParameters(sent[0]["params"], c.parameters);
    }

    // Kept out of the table because one call sends two events, and both must carry the same eight
    // parameters in the same order.
    engine::AnalyticsService::Instance().ResetForTests();
    Analytics().LogAdRevenuePaid(impression);
    const std::vector<Json> sent = SentEvents();
    ASSERT_EQ(Names(sent), (std::vector<std::string>{"ad_impression", "ad_impression_vorn"}));
    for (const Json& line : sent) {
        SCOPED_TRACE(line["name"].get<std::string>());
        ExpectParameters(line["params"], impressionParameters);
    }
}

// StartAnalytics is not needed here, since masterpass sends without waiting for readiness.
TEST_F(AnalyticsManagerTest, MasterpassPaymentMethodFollowsTheTiersBoughtWithCoins) {
    struct Case {
        const char* label;
        std::function<void()> store;
        const char* name;
        const char* expected;
    };
    // The returned function holds the bare pointer, which is fine for the string literals used
    // below but would dangle for a temporary string.
    const auto text = [](const char* ids) { return [ids] { engine::PlayerPrefs::SetString("pass_buy_ids", ids); }; };
    // Ids are joined with underscores and must match whole. "3_17" splits into 3 and 17, so tier
    // "1" counts as not bought, although a text search would find its digit. A missing entry, or
    // one stored as an integer, counts as no purchases.
    const Case cases[] = {
        {"bought tier", text("3_7"), "7", "gold"},
        {"first bought tier", text("3_7"), "3", "gold"},
        {"bank", text("3_7"), "bonusbank", "pass_level"},
        {"digits of a bought id", text("3_17"), "1", "pass_level"},
        {"joined ids are not an id", text("3_7"), "3_7", "pass_level"},
        {"single id", text("12"), "12", "gold"},
        {"empty entry", text(""), "3", "pass_level"},
        {"no entry", [] {}, "3", "pass_level"},
        {"unreadable entry", [] { engine::PlayerPrefs::SetInt("pass_buy_ids", 3); }, "3", "pass_level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the previous row's ids; otherwise the "no entry" row, which stores nothing, would
        // be judged on leftovers.
        engine::PlayerPrefs::DeleteAll();
        c.store();
        engine::AnalyticsService::Instance().ResetForTests();
        Analytics().masterpass(c.name, 1, "Gold", "free", "20", "2");
        const std::vector<Json> sent = SentEvents();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["params"]["payment_method"], c.expected);
    }
}

// Analytics is not started, so these console lines appear even though the manager is not ready to
// send.
TEST_F(AnalyticsManagerTest, DailyChallengeSendersWriteTheirOwnConsoleLineAfterSending) {
    GameManager::Ins()->SetStartupTime(engine::DateTime(2025, 11, 2, 8, 0, 0));
    CapturedLog log;
    const engine::Color green{0, 1, 0, 1};
    Analytics().daily_challenge_start(2);
    Analytics().daily_challenge_complete(2, 80, 1, 9);
    Analytics().daily_challenge_fail(2);
    // The common line comes first for each sender and its own detailed line second, which fixes
    // the order of the two steps inside the sender. The month comes from the startup time set
    // above.
    const std::vector<std::string> expected = {
        engine::Log::ColorTag(green, "[Analytics] daily_challenge_start"),
        engine::Log::ColorTag(green, "[daily_challenge_start] [level_date - 2]"),
        engine::Log::ColorTag(green, "[Analytics] daily_challenge_complete"),
        engine::Log::ColorTag(green, "[daily_challenge_complete] [level_date - 2] [duration - 80] [retry - 1] "
                                     "[season - 9] [month_of_year - 11/2025]"),
        engine::Log::ColorTag(green, "[Analytics] daily_challenge_fail"),
        engine::Log::ColorTag(green, "[daily_challenge_fail] [level_date - 2]"),
    };
    // Comparing the full list of Info lines also catches an extra or repeated line; other levels
    // are left out and do not affect the result.
    std::vector<std::string> lines;
    for (const auto& [level, text] : log.lines)
        if (level == engine::LogLevel::Info) lines.push_back(text);
    EXPECT_EQ(lines, expected);
}
