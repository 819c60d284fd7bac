// The one remote-configuration fetch of a run and its copy into the game configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_record.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/services/services_test_support.hpp"

namespace {

using glasspin::AnalyticsManager;
using glasspin::GameConfig;
using glasspin::testing::CapturedLog;
using Json = nlohmann::ordered_json;

// Shared base of the tests that read remote values one by one and of those that check the copy
// into GameConfig. Values have to be written before StartAnalytics, and the results may be read
// only after RunServiceLatencies has let the fetch and the activation finish.
class RemoteConfigTest : public glasspin::testing::ServicesTest {
protected:
    // Delivers each case's text as the remote value `prefix` + its index, through a fetch that
    // succeeds.
    template <class Case, std::size_t N>
    void DeliverTexts(const std::string& prefix, const Case (&cases)[N]) {
        // The index in the key ties a value to its row: with the prefix "int_" the third row is
        // delivered as "int_2", and the test asks for it under the same name.
        Json values = Json::object();
        for (std::size_t i = 0; i < N; ++i) values[prefix + std::to_string(i)] = cases[i].text;
        WriteRemoteValues(values);
        StartAnalytics();
        RunServiceLatencies();
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(Analytics().is_remote_config_success);
    }
};

// One remote key, a value for it that differs from the built-in default, and how to read its
// field back in a comparable form.
struct KeyField {
    // Looked up by exact text in the edits, in the kept lists and in Delivered, so a renamed key
    // has to change there too.
    std::string key;
    // Must be a JSON string even for numbers and switches, because Delivered takes it out as a
    // string reference, which throws for other JSON types.
    Json remote;
    std::function<std::string(const GameConfig&)> read;
};

// Gives plain decimal text, so a remote value such as "95" can be compared with its field without
// parsing. A remote value written "095" or "+95" would not match.
std::string Text(int v) { return std::to_string(v); }
// Gives the same words that the table uses for its switches, so a delivered "false" equals the
// text of a false field.
std::string Text(bool v) { return v ? "true" : "false"; }

// The table that drives the copy tests. Each value has to differ from the built-in default, or a
// copied field could not be told from a kept one: the interstitial capping is 95 here against a
// default of 120. Records are read back as JSON text, so one string comparison covers the whole
// record.
const std::vector<KeyField>& CopyOrder() {
    // Built on the first call and kept for the process, so references into it stay valid between
    // calls.
    static const std::vector<KeyField> keys = {
        {"Interstitial_Capping", "95", [](const GameConfig& c) { return Text(c.interstitialCapping); }},
        {"Interstitial_EnableLevel", "14", [](const GameConfig& c) { return Text(c.interstitialEnableLevel); }},
        {"Interstitial_LeaveCount", "3", [](const GameConfig& c) { return Text(c.interstitialLeaveCount); }},
        {"Interstitial_LoseCount", "4", [](const GameConfig& c) { return Text(c.interstitialLoseCount); }},
        {"Interstitial_RewardedCapping", "33", [](const GameConfig& c) { return Text(c.interstitialRewardedCapping); }},
        {"Interstitial_WinCount", "5", [](const GameConfig& c) { return Text(c.interstitialWinCount); }},
        {"Level_Duration", "150", [](const GameConfig& c) { return Text(c.levelDuration); }},
        {"ShowAppOpenAd_OnSwitch", "false", [](const GameConfig& c) { return Text(c.isShowAOAOnSwitch); }},
        {"ShowAppOpenAd_OnOpen", "6", [](const GameConfig& c) { return Text(c.showAOAOnOpen); }},
        {"LevelChest_Reward", R"({"sets":[{"rewards":[{"type":0,"amount":40}]},{"rewards":[{"type":4,"amount":600}]}]})",
         [](const GameConfig& c) { return engine::ToJsonText(c.lcReward); }},
        {"WinStreak_EnableLevel", "30", [](const GameConfig& c) { return Text(c.wslEnableLevel); }},
        {"WinStreak_Reward",
         R"({"rewardSetByWinAmount":{"keys":[2,6],"values":[{"tier":1,"rewards":[{"type":0,"amount":20}]},{"tier":2,"rewards":[{"type":1,"amount":900}]}]}})",
         [](const GameConfig& c) { return engine::ToJsonText(c.wslReward); }},
        {"WinStreak_Hours", "24", [](const GameConfig& c) { return Text(c.wslHours); }},
        {"BackHome_EnableLevel", "6", [](const GameConfig& c) { return Text(c.backHomeEnableLevel); }},
        {"Enable_Offer_AdsBooster", "true", [](const GameConfig& c) { return Text(c.enableAdsBooster); }},
        {"Level_Offer_AdsBooster", "12", [](const GameConfig& c) { return Text(c.levelAdsBooster); }},
        {"Ads_Booster_Limit", "3", [](const GameConfig& c) { return Text(c.moreBoosterByAdsLimit); }},
        {"Screw_Collection_Config",
         R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[{"ScrewCount":50,"RewardType":0,"RewardAmount":60}]})",
         [](const GameConfig& c) { return engine::ToJsonText(c.scConfig); }},
    };
    return keys;
}

// Returns a new object on each call, so a test can change or erase keys without touching the next
// case.
Json AllKeys() {
    Json values = Json::object();
    for (const KeyField& k : CopyOrder()) values[k.key] = k.remote;
    return values;
}

// What a field holds once the copy has delivered its value: records are read into new ones.
std::string Delivered(const KeyField& k) {
    // A reference into the static table behind CopyOrder, so it outlives this call.
    const std::string& text = k.remote.get_ref<const std::string&>();
    // Records are parsed into a default config and written out again by the key's own reader.
    // Spacing, field order and defaults then come out the same on both sides of the comparison,
    // which the raw remote text would not guarantee. Numbers and switches need no such round trip.
    GameConfig config;
    if (k.key == "LevelChest_Reward") EXPECT_TRUE(engine::FromJsonText(config.lcReward, text));
    else if (k.key == "WinStreak_Reward") EXPECT_TRUE(engine::FromJsonText(config.wslReward, text));
    else if (k.key == "Screw_Collection_Config") EXPECT_TRUE(engine::FromJsonText(config.scConfig, text));
    else return text;
    return k.read(config);
}

// Gives the position of a key in CopyOrder, or -1 when it is absent. The caller uses the result
// directly as an index, so the keys of its table have to be in CopyOrder.
int IndexOf(const std::string& key) {
    const auto& keys = CopyOrder();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key == key) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Adds a check of the whole copy: one refused value must neither disturb its neighbours nor stop
// the keys that come after it.
class RemoteCopyTest : public RemoteConfigTest {
protected:
    // Runs the copy over every key with `edit` applied and checks that exactly the keys in
    // `kept` keep their values, each refusal with one warning, and every other key is copied.
    void ExpectCopy(const std::function<void(Json&)>& edit, const std::vector<std::string>& kept, bool editor = false) {
        // Starts a new run first, so the check can be called again and again within one test; the
        // fetch happens once per run.
        RestartRun();
        // Set on every call, so an editor case does not carry over to the case after it.
        AnalyticsManager::Build().isEditor = editor;
        Json values = AllKeys();
        // The edit works on a full set of good values, so a difference in the result comes from
        // the edit alone.
        edit(values);
        WriteRemoteValues(values);
        // A copy taken before analytics starts. A reference would follow the fields as the copy
        // writes them, and a kept value could no longer be compared with what it was before.
        const GameConfig defaults = Config();

        // Made after the restart, so only the lines of this run are counted.
        CapturedLog log;
        StartAnalytics();
        RunServiceLatencies();

        // Refused values do not clear the flag: it tells that the fetch and the activation worked,
        // not that each value was usable.
        ASSERT_TRUE(Analytics().is_remote_config_success);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Apply remote config data"), 1);
        // Counts warnings that begin with the refusal text; rfind with position 0 matches only at
        // the start. With three refused keys the count must be 3. In the editor case one key is
        // kept without a warning, so 1 - 1 = 0 is expected.
        int refusals = 0;
        for (const auto& [level, text] : log.lines)
            if (level == engine::LogLevel::Warning && text.rfind("Remote config: the value of \"", 0) == 0) ++refusals;
        // The editor's own table is no refusal.
        EXPECT_EQ(refusals, static_cast<int>(kept.size()) - (editor ? 1 : 0));
        // Goes through the whole table, not just the edited keys, so a refusal that ends the copy
        // early shows up as later keys still at their defaults.
        for (const KeyField& k : CopyOrder()) {
            SCOPED_TRACE(k.key);
            const bool keeps = std::find(kept.begin(), kept.end(), k.key) != kept.end();
            // For the interstitial capping this expects "120" when the key is kept and "95" when
            // it is copied.
            EXPECT_EQ(k.read(Config()), keeps ? k.read(defaults) : Delivered(k));
        }
    }
};

// Each row spoils one or more values and names the keys that must keep their defaults. For tables
// this covers text that cannot be parsed as well as text that parses but would break a rule of the
// game.
TEST_F(RemoteCopyTest, ARefusedValueKeepsOnlyItsOwnFieldAndTheCopyGoesOn) {
    struct Case {
        const char* label;
        std::function<void(Json&)> edit;
        std::vector<std::string> kept;  // the keys whose fields keep their values
        bool editor = false;
    };
    // Takes the key out of the delivered set, which is not the same as delivering an empty text.
    // The lambda keeps only the pointer, so the key must be a string literal or live as long.
    const auto without = [](const char* key) { return [key](Json& v) { v.erase(key); }; };
    // Replaces the delivered text of one key. It too holds bare pointers, so it is meant for
    // literals.
    const auto with = [](const char* key, const char* text) { return [key, text](Json& v) { v[key] = text; }; };
    const std::vector<Case> cases = {
        {"every key readable", [](Json&) {}, {}},
        {"integer key not delivered", without("Level_Duration"), {"Level_Duration"}},
        {"integer with a fraction", with("Interstitial_Capping", "90.5"), {"Interstitial_Capping"}},
        {"integer that is no number", with("WinStreak_Hours", "two days"), {"WinStreak_Hours"}},
        {"boolean that is no accepted word", with("Enable_Offer_AdsBooster", "sure"), {"Enable_Offer_AdsBooster"}},
        {"JSON not delivered", without("WinStreak_Reward"), {"WinStreak_Reward"}},
        {"JSON that is not JSON", with("LevelChest_Reward", "{sets:"), {"LevelChest_Reward"}},
        {"JSON that is no object", with("Screw_Collection_Config", "[1,2]"), {"Screw_Collection_Config"}},
        // The chest rule takes the chest number modulo the number of sets.
        {"chest table without sets", with("LevelChest_Reward", R"({"sets":[]})"), {"LevelChest_Reward"}},
        {"chest table without its list", with("LevelChest_Reward", R"({"chests":[]})"), {"LevelChest_Reward"}},
        // A collection without milestones could never be completed.
        {"collection without milestones",
         with("Screw_Collection_Config", R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[]})"),
         {"Screw_Collection_Config"}},
        // An empty ladder would count every period as completed at once.
        {"ladder without steps", with("WinStreak_Reward", R"({"rewardSetByWinAmount":{"keys":[],"values":[]}})"),
         {"WinStreak_Reward"}},
        {"ladder that is an empty object", with("WinStreak_Reward", "{}"), {"WinStreak_Reward"}},
        // A chest is paid one slot per kind: a repeated kind would be paid as one.
        {"ladder chest repeating a reward type",
         with("WinStreak_Reward",
              R"({"rewardSetByWinAmount":{"keys":[3],"values":[{"tier":1,"rewards":[{"type":0,"amount":20},{"type":0,"amount":30}]}]}})"),
         {"WinStreak_Reward"}},
        {"milestone of no screws",
         with("Screw_Collection_Config",
              R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[{"ScrewCount":0,"RewardType":0,"RewardAmount":60}]})"),
         {"Screw_Collection_Config"}},
        {"collection without its milestone list",
         with("Screw_Collection_Config", R"({"EnableLevel":20,"DurationDays":7})"), {"Screw_Collection_Config"}},
        {"table text nested 65000 deep",
         [](Json& v) { v["WinStreak_Reward"] = std::string(65000, '[') + std::string(65000, ']'); },
         {"WinStreak_Reward"}},
        {"several refused values at once",
         [](Json& v) {
             // Three reasons for refusal in one run: no number, a table without sets, and a number
             // below its range. Three warnings are due, and the other fifteen keys must still be
             // copied.
             v["Interstitial_Capping"] = "soon";
             v["LevelChest_Reward"] = R"({"sets":[]})";
             v["Ads_Booster_Limit"] = "-1";
         },
         {"Interstitial_Capping", "LevelChest_Reward", "Ads_Booster_Limit"}},
        {"editor keeps its screw collection", [](Json&) {}, {"Screw_Collection_Config"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectCopy(c.edit, c.kept, c.editor);
    }
}

// Checks both ends of each integer key's range. For the level duration 30 and 3600 have to be
// taken, while 29 and 3601 have to be refused with the default kept.
TEST_F(RemoteCopyTest, EveryIntegerKeyTakesItsRangeAndRefusesWhatLiesOutside) {
    struct Case {
        const char* key;
        // The bounds are 64-bit, like the numbers the reader parses, and one step outside them is
        // worked out in the same type.
        std::int64_t min;
        std::int64_t max;
    };
    // The ranges a maintainer may tune within; one step outside is refused.
    const Case cases[] = {
        {"Interstitial_Capping", 0, 3600},         {"Interstitial_EnableLevel", 1, 100000},
        {"Interstitial_LeaveCount", 0, 100},       {"Interstitial_LoseCount", 0, 100},
        {"Interstitial_RewardedCapping", 0, 3600}, {"Interstitial_WinCount", 0, 100},
        {"Level_Duration", 30, 3600},              {"ShowAppOpenAd_OnOpen", 0, 100},
        {"WinStreak_EnableLevel", 1, 100000},      {"WinStreak_Hours", 1, 720},
        {"BackHome_EnableLevel", 0, 100000},       {"Level_Offer_AdsBooster", 0, 100000},
        {"Ads_Booster_Limit", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = c.key;
        // The bounds themselves go through a run of their own and only this key's field is read;
        // the other fields are covered by ExpectCopy.
        for (const std::int64_t taken : {c.min, c.max}) {
            RestartRun();
            Json values = AllKeys();
            values[key] = std::to_string(taken);
            WriteRemoteValues(values);
            StartAnalytics();
            RunServiceLatencies();
            const KeyField& k = CopyOrder()[static_cast<std::size_t>(IndexOf(key))];
            EXPECT_EQ(k.read(Config()), std::to_string(taken)) << "the bound " << taken << " is taken";
        }
        // Where the lower bound is 0 the first refused value is -1, so this also covers negative
        // numbers.
        for (const std::int64_t refused : {c.min - 1, c.max + 1}) {
            SCOPED_TRACE(refused);
            // Passing through ExpectCopy also demands exactly one warning and the normal delivery
            // of the other keys.
            ExpectCopy([&](Json& v) { v[key] = std::to_string(refused); }, {key});
        }
    }
}

TEST_F(RemoteCopyTest, ALevelDurationThatWouldEndOrStopEveryLevelIsRefused) {
    // 0 loses every level at once, 2^32 + 5 would be cut to 5 s, and a negative one stops the countdown.
    for (const char* text : {"0", "4294967301", "-5", "-4294967116", "29"}) {
        SCOPED_TRACE(text);
        ExpectCopy([text](Json& v) { v["Level_Duration"] = text; }, {"Level_Duration"});
        // Names the default as a number, so a changed built-in duration is noticed here and not
        // just compared with itself.
        EXPECT_EQ(Config().levelDuration, 180);
    }
}

// One bad number must keep the whole record at its default, even when the rest of the text is
// good. A half-taken table would mix remote and built-in rewards.
TEST_F(RemoteCopyTest, ATableWithANumberOutOfRangeIsRefusedWhole) {
    // These three helpers attach the remote key to a table text, so the rows below can hold just
    // the JSON.
    const auto lc = [](const char* text) { return std::pair<std::string, std::string>{"LevelChest_Reward", text}; };
    const auto wsl = [](const char* text) { return std::pair<std::string, std::string>{"WinStreak_Reward", text}; };
    const auto sc = [](const char* text) {
        return std::pair<std::string, std::string>{"Screw_Collection_Config", text};
    };
    // The rows without a remark cover, in order: a chest of eleven entries of one type, ladder
    // steps at 0 and at 1001 wins, a negative tier, a negative amount, and then for the collection
    // an unlock level of 0, durations of 0 and 61 days, a milestone of 0 screws, reward type 6,
    // and an amount that fits an int but lies beyond the accepted range.
    const std::pair<std::string, std::string> cases[] = {
        lc(R"({"sets":[{"rewards":[{"type":0,"amount":0}]}]})"),          // no coins
        lc(R"({"sets":[{"rewards":[{"type":0,"amount":100001}]}]})"),     // past the coin range
        lc(R"({"sets":[{"rewards":[{"type":1,"amount":101}]}]})"),        // a hundred and one boosters
        lc(R"({"sets":[{"rewards":[{"type":4,"amount":604801}]}]})"),     // more than a week of lives
        lc(R"({"sets":[{"rewards":[{"type":9,"amount":1}]}]})"),          // no such kind
        lc(R"({"sets":[{"rewards":[{"type":-1,"amount":1}]}]})"),         // None is no reward
        lc(R"({"sets":[{"rewards":[{"type":"coin","amount":5}]}]})"),     // a kind that is no number
        lc(R"({"sets":[{"rewards":[]}]})"),                               // an empty chest
        lc(R"({"sets":[{"rewards":[{"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1},)"
           R"({"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1},)"
           R"({"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1}]}]})"),
        wsl(R"({"rewardSetByWinAmount":{"keys":[],"values":[]}})"),       // an empty ladder
        wsl(R"({"rewardSetByWinAmount":{"keys":[0],"values":[{"tier":1,"rewards":[{"type":0,"amount":5}]}]}})"),
        wsl(R"({"rewardSetByWinAmount":{"keys":[1001],"values":[{"tier":1,"rewards":[{"type":0,"amount":5}]}]}})"),
        wsl(R"({"rewardSetByWinAmount":{"keys":[5,3],"values":[{"tier":1,"rewards":[{"type":0,"amount":5}]},)"
            R"({"tier":2,"rewards":[{"type":0,"amount":5}]}]}})"),         // steps that go down
        wsl(R"({"rewardSetByWinAmount":{"keys":[3],"values":[{"tier":-1,"rewards":[{"type":0,"amount":5}]}]}})"),
        wsl(R"({"rewardSetByWinAmount":{"keys":[3],"values":[{"tier":1,"rewards":[{"type":1,"amount":-60}]}]}})"),
        sc(R"({"EnableLevel":0,"DurationDays":7,"RewardConfigs":[{"ScrewCount":5,"RewardType":0,"RewardAmount":5}]})"),
        sc(R"({"EnableLevel":20,"DurationDays":0,"RewardConfigs":[{"ScrewCount":5,"RewardType":0,"RewardAmount":5}]})"),
        sc(R"({"EnableLevel":20,"DurationDays":61,"RewardConfigs":[{"ScrewCount":5,"RewardType":0,"RewardAmount":5}]})"),
        sc(R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[{"ScrewCount":0,"RewardType":0,"RewardAmount":5}]})"),
        sc(R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[{"ScrewCount":5,"RewardType":6,"RewardAmount":5}]})"),
        sc(R"({"EnableLevel":20,"DurationDays":7,"RewardConfigs":[{"ScrewCount":5,"RewardType":0,"RewardAmount":2147483647}]})"),
    };
    for (const auto& [key, text] : cases) {
        // Many rows share a key, so the text is added to tell them apart in a failure.
        SCOPED_TRACE(key + " " + text);
        // In the row with 61 days, for example, the unlock level 20 is valid in itself, yet the
        // field has to stay at the default 25.
        ExpectCopy([&](Json& v) { v[key] = text; }, {key});
    }
}

// Switches differ from integers here: a missing integer keeps its default, a missing switch is
// written as false.
TEST_F(RemoteConfigTest, ABooleanKeyThatIsNotDeliveredReadsFalseAndTheCopyGoesOn) {
    Json values = AllKeys();
    values.erase("ShowAppOpenAd_OnSwitch");
    WriteRemoteValues(values);
    // The default has to be true, or the false read afterwards would not prove that the copy wrote
    // the field.
    ASSERT_TRUE(Config().isShowAOAOnSwitch);
    StartAnalytics();
    RunServiceLatencies();
    EXPECT_FALSE(Config().isShowAOAOnSwitch);
    EXPECT_EQ(Config().moreBoosterByAdsLimit, 3) << "keys after it are still copied";
    // The screw collection is the last key in CopyOrder, so its delivered 20 in place of the
    // default 25 shows that the copy ran to the end.
    EXPECT_EQ(Config().scConfig.EnableLevel, 20);
}

// Covers GetInt alone, without the ranges that the copy adds. A text is read as a 64-bit whole
// number and its low 32 bits are kept, so 4294967386 reads as 90 here although the copy judges the
// uncut number. Blanks around the number and a leading plus are accepted; fractions, exponents,
// group commas and hex are not.
TEST_F(RemoteConfigTest, IntegersAreWholeInvariantNumbersCutTo32Bits) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<int> value;
    };
    const Case cases[] = {
        {"90", 90},
        {"-12", -12},
        {"+7", 7},
        {"  42 ", 42},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},          // 2^31 wraps to the lowest int
        {"4294967386", 90},                 // 2^32 + 90 keeps its low 32 bits
        {"-4294967297", -1},                // -(2^32 + 1)
        {"9223372036854775807", -1},        // the largest 64-bit number
        {"9223372036854775808", std::nullopt},  // beyond 64 bits
        {"90.5", std::nullopt},
        {"90.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
        {"ten", std::nullopt},
        {"", std::nullopt},
    };
    ASSERT_NO_FATAL_FAILURE(DeliverTexts("int_", cases));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("\"") + cases[i].text + "\"");
        // A start value that no row yields, so an untouched field can be told from a written one.
        int field = 1234;
        const bool read = AnalyticsManager::GetInt("int_" + std::to_string(i), field);
        EXPECT_EQ(read, cases[i].value.has_value());
        EXPECT_EQ(field, cases[i].value.value_or(1234)) << "an unreadable value leaves the field alone";
    }
    // A key that was never delivered is refused like an unreadable one, and the field stays as it
    // was.
    int field = 1234;
    EXPECT_FALSE(AnalyticsManager::GetInt("never_delivered", field));
    EXPECT_EQ(field, 1234);
}

// Letter case does not matter, but the word must be the entire text. Unlike integers, switches are
// not trimmed: "  42 " reads as 42, while " true" is refused. An empty text counts as a readable
// false.
TEST_F(RemoteConfigTest, BooleansReadTheAcceptedWordsInAnyCase) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    const Case cases[] = {
        {"1", true},      {"true", true},   {"TRUE", true},   {"t", true},     {"Yes", true},
        {"y", true},      {"on", true},     {"On", true},     {"0", false},    {"false", false},
        {"F", false},     {"no", false},    {"N", false},     {"off", false},  {"", false},
        {"maybe", std::nullopt}, {"2", std::nullopt}, {" true", std::nullopt}, {"yes please", std::nullopt},
    };
    ASSERT_NO_FATAL_FAILURE(DeliverTexts("bool_", cases));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("\"") + cases[i].text + "\"");
        // Both start values are needed. If the field began only as false, a refusal that wrongly
        // wrote false would go unnoticed.
        for (const bool before : {false, true}) {
            bool field = before;
            EXPECT_EQ(AnalyticsManager::GetBool("bool_" + std::to_string(i), field), cases[i].value.has_value());
            EXPECT_EQ(field, cases[i].value.value_or(before));
        }
    }
    // For a missing key GetBool reports success and writes false, where GetInt reports failure and
    // leaves the field alone. The start value true makes that write visible.
    bool missing = true;
    EXPECT_TRUE(AnalyticsManager::GetBool("never_delivered", missing));
    EXPECT_FALSE(missing);
}

TEST_F(RemoteConfigTest, JsonRecordsReadFieldsByNameAndDictionariesAsParallelLists) {
    // The ladder has three keys for two values and a field the record does not know; the
    // collection has only its milestones. Both must still be read.
    WriteRemoteValues({
        {"wsl", R"({"rewardSetByWinAmount":{"keys":[3,5,8],"values":[{"tier":1,"rewards":[{"type":0,"amount":50}]},)"
                R"({"tier":2,"rewards":[{"type":2,"amount":1},{"type":1,"amount":1800}]}]},"unknown":1})"},
        {"sc", R"({"RewardConfigs":[{"ScrewCount":40,"RewardType":3,"RewardAmount":2}]})"},
    });
    StartAnalytics();
    RunServiceLatencies();
    ASSERT_TRUE(Analytics().is_remote_config_success);

    glasspin::WSLRewardContainer wsl;
    ASSERT_TRUE(AnalyticsManager::GetWSLReward("wsl", wsl));
    // Pairs up to the shorter list: the key 8 has no value and is dropped.
    ASSERT_EQ(wsl.rewardSetByWinAmount.Count(), 2u);
    // The highest step that has a chest: 5, not the 8 that was dropped with its missing value.
    EXPECT_EQ(wsl.StepAmount(), 5);
    // The index is a number of wins and not a position, and the result is a pointer that has to be
    // checked before use.
    ASSERT_NE(wsl[5], nullptr);
    EXPECT_EQ(wsl[5]->tier, 2);
    ASSERT_EQ(wsl[5]->Length(), 2);
    // Type 1 means unlimited life in the ladder, while in the level chest type 1 is a booster and
    // lives are type 4. Type numbers must not be carried from one table to another.
    EXPECT_EQ((*wsl[5])[1].type, glasspin::WSLRewardType::UnlimitedLife);
    EXPECT_EQ((*wsl[5])[1].amount, 1800);

    // Fields the text lacks take the record's own defaults, not the values held before.
    glasspin::SCConfig sc;
    // Set to a value that is neither the default nor in the text: reading back 25 shows that the
    // record is replaced, while 99 would mean it was merged into the old one.
    sc.EnableLevel = 99;
    ASSERT_TRUE(AnalyticsManager::GetSCConfig("sc", sc));
    EXPECT_EQ(sc.EnableLevel, 25);
    EXPECT_EQ(sc.DurationDays, 15);
    ASSERT_EQ(sc.RewardConfigs.size(), 1u);
    EXPECT_EQ(sc.RewardConfigs[0].RewardType, glasspin::SCRewardType::Magnet);
}

// Puts each of the two steps through failure and through never ending. In those four cases the
// flag must stay false and no value may reach the configuration, even though the full set of
// values was written.
TEST_F(RemoteConfigTest, TheSuccessFlagWaitsForBothTheFetchAndTheActivation) {
    struct Case {
        const char* label;
        engine::StepOutcome fetch;
        engine::StepOutcome activate;
        bool success;
        const char* error;  // the console error, when one is due
    };
    const Case cases[] = {
        {"both succeed", engine::StepOutcome::Succeed, engine::StepOutcome::Succeed, true, nullptr},
        {"fetch fails", engine::StepOutcome::Fail, engine::StepOutcome::Succeed, false,
         "FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
        {"activation fails", engine::StepOutcome::Succeed, engine::StepOutcome::Fail, false,
         "ActivateAsync was unsuccessful\nThe fetched values could not be activated"},
        {"fetch never ends", engine::StepOutcome::Hang, engine::StepOutcome::Succeed, false, nullptr},
        {"activation never ends", engine::StepOutcome::Succeed, engine::StepOutcome::Hang, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RestartRun();
        WriteRemoteValues(AllKeys());
        // Both scripts must be in place before StartAnalytics sets the fetch going. Each step
        // takes a tenth of a second, which RunServiceLatencies has to cover one after the other.
        engine::RemoteConfigService::Instance().SetFetchScript({c.fetch, 0.1});
        engine::RemoteConfigService::Instance().SetActivateScript({c.activate, 0.1});

        CapturedLog log;
        StartAnalytics();
        // Checked before the latencies run: the line belongs to the start of the fetch, so it is
        // also due when the fetch fails or hangs.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Fetch remote config data"), 1);
        RunServiceLatencies();

        EXPECT_EQ(Analytics().is_remote_config_success, c.success);
        EXPECT_EQ(Config().interstitialCapping, c.success ? 95 : 120) << "a failed step keeps every default";
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Apply remote config data"), c.success ? 1 : 0);
        // The two hanging rows carry no text, because a step that never ends has no result to
        // report.
        if (c.error) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1);
        }
        if (c.success) {
            // The expected time is read from the service after the fetch, so the test does not
            // depend on the clock's value.
            const std::string loaded = "Remote data loaded and ready for use. Last fetch time " +
                                       engine::RemoteConfigService::Instance().LastFetchTime().ToIsoString() + ".";
            EXPECT_EQ(log.Count(engine::LogLevel::Info, loaded), 1);
        }
    }
}

TEST_F(RemoteConfigTest, ThereIsOneFetchPerRun) {
    WriteRemoteValues(AllKeys());
    StartAnalytics();
    RunServiceLatencies();
    ASSERT_TRUE(Analytics().is_remote_config_success);

    // Later changes on the server are not picked up, and a second Initialize starts nothing.
    Json changed = AllKeys();
    // Differs from both the 95 already copied and the default 120, so a second fetch or a reset of
    // the field would show.
    changed["Interstitial_Capping"] = "30";
    WriteRemoteValues(changed);
    // Begins after the first run, so the fetch line of that run is not counted.
    CapturedLog log;
    Analytics().Initialize();
    // Lets background work finish before the frames run, so a second fetch started by Initialize
    // would have time to appear in the log.
    engine::AnalyticsService::Instance().WaitForWorkersForTests();
    RunServiceLatencies();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Fetch remote config data"), 0);
    EXPECT_EQ(Config().interstitialCapping, 95);
}

// Runs the normal fetch over the content that ships with the game and not over test values. It
// fails when that content lacks a key, holds a value the copy refuses, or leaves a feature
// switched off.
TEST_F(RemoteConfigTest, TheShippedValuesSwitchEveryLiveFeatureOn) {
    // Keeps the fixture's own data folder and changes only the content folder. It has to come
    // before StartAnalytics, which begins the fetch.
    ConfigurePlatform({folders.dataFolder, glasspin::testing::ShippedContentFolder()});
    CapturedLog log;
    StartAnalytics();
    RunServiceLatencies();
    ASSERT_TRUE(Analytics().is_remote_config_success);
    // A refused value logs a warning, so a count of 0 covers the range and table rules without
    // repeating them here.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every key the game reads is shipped and readable";

    const GameConfig& config = Config();
    EXPECT_GT(config.lcReward.Length(), 0);
    for (const auto& set : config.lcReward.sets) EXPECT_GT(set.Length(), 0);
    EXPECT_GT(config.wslReward.StepAmount(), 0);
    // The highest step is used as the key of the lookup, so this fails if that step has no reward
    // set.
    EXPECT_NE(config.wslReward[config.wslReward.StepAmount()], nullptr) << "the last step carries the last chest";
    EXPECT_FALSE(config.scConfig.RewardConfigs.empty());
    for (const auto& reward : config.scConfig.RewardConfigs) EXPECT_GT(reward.ScrewCount, 0);
    // A missing switch reads as false and counts as read, so its value has to be checked directly.
    EXPECT_TRUE(config.enableAdsBooster);
    EXPECT_GT(config.moreBoosterByAdsLimit, 0);

    // The battle pass reads its own two keys: the switch on with an unlock level, and one season.
    engine::RemoteConfigService& remote = engine::RemoteConfigService::Instance();
    // These two texts are taken straight from the service, since the copy checked above does not
    // cover them. Text that is not JSON makes parse throw, which fails the test.
    const Json passSwitch = Json::parse(remote.GetValue("battle_pass_config_data").StringValue());
    ASSERT_TRUE(passSwitch["battlePassConfig"].is_array());
    // Stops the test when the list is empty, because the lines below read its first entry.
    ASSERT_FALSE(passSwitch["battlePassConfig"].empty());
    EXPECT_EQ(passSwitch["battlePassConfig"][0]["status"], 1);
    EXPECT_GE(passSwitch["battlePassConfig"][0]["levelRequest"].get<int>(), 1);

    const Json season = Json::parse(remote.GetValue("battle_pass_prize_data").StringValue());
    // Field names are matched letter by letter, so "duartion" and, further down, "requestVaue"
    // have to stay spelled as in the content.
    for (const char* field : {"id", "name", "des", "duartion", "timeBreak", "goldExchange"})
        EXPECT_TRUE(season.contains(field)) << field;
    EXPECT_GT(season["duartion"].get<double>(), 0.0);
    // A season needs a length above 0, but the break may be 0.
    EXPECT_GE(season["timeBreak"].get<double>(), 0.0);
    EXPECT_GT(season["battlePassBankModel"]["requestVaue"].get<int>(), 0);
    EXPECT_GT(season["battlePassBankModel"]["maxValue"].get<int>(), 0);
    const Json& tiers = season["listBattlePassModel"];
    ASSERT_TRUE(tiers.is_array());
    // With an empty list the loop below would pass without checking a single tier.
    ASSERT_FALSE(tiers.empty());
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        SCOPED_TRACE("tier " + std::to_string(i));
        const Json& tier = tiers[i];
        // The first tier must have id 0, the second id 1 and so on; a gap, a repeat or a changed
        // order fails here.
        EXPECT_EQ(tier["id"], i) << "tier ids run 0, 1, 2 ... in list order";
        EXPECT_GT(tier["requestValue"].get<int>(), 0);
        // Each tier needs at least one free item, and between one and three items on the VIP
        // track.
        ASSERT_GE(tier["listFreeItem"].size(), 1u);
        EXPECT_GE(tier["listVipItem"].size(), 1u);
        EXPECT_LE(tier["listVipItem"].size(), 3u);
        // Items of both tracks follow the same rules: a type from 1 to 6 and a first value above
        // 0. The second value only has to be present; its content is not checked.
        for (const char* track : {"listFreeItem", "listVipItem"}) {
            for (const Json& item : tier[track]) {
                EXPECT_GE(item["bonusItemTypes"].get<int>(), 1);
                EXPECT_LE(item["bonusItemTypes"].get<int>(), 6);
                EXPECT_GT(item["itemValue1"].get<int>(), 0);
                EXPECT_TRUE(item.contains("itemValue2"));
            }
        }
    }
}
