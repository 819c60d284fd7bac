/*
 * Exercises the remote config service from JSON files on disk to values read by key. A fetch reads
 * the content file and the override in the data folder, and an activation then makes the fetched
 * values readable; both finish through callbacks that arrive as the driver runs frames. Scripts
 * set the outcome and latency of each step, which is how failures and hangs are staged. The
 * service is one shared instance, so a test that loops over cases resets and configures it again
 * for each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/storage/json_text.hpp"
#include "platform_test_support.hpp"

using namespace engine;
using platform_test::WriteText;

namespace {

// Lives on a game object, so it goes away with the engine; a callback that holds it raw must not
// run after that.
class Probe : public Component {
public:
    int hits = 0;
};

// The longest latency scripted here is half a second, so a completion still absent after this many
// frames counts as one that never comes.
constexpr int kNeverFrames = 2400;  // twenty simulated seconds

struct RemoteConfigTest : platform_test::PlatformTest {
    RemoteConfigService& config = RemoteConfigService::Instance();
    static constexpr double kFetchLatency = 0.5;

    void SetUp() override {
        // The base set-up resets the services, so the scripts are set after it.
        PlatformTest::SetUp();
        config.SetFetchScript({StepOutcome::Succeed, kFetchLatency});
        config.SetActivateScript({StepOutcome::Succeed, 0.1});
    }

    // Both files have the same name; the folder alone decides whether a file is content or
    // override.
    void WriteContent(const std::string& text) { WriteText(folders.contentFolder / "remote_config.json", text); }
    void WriteOverride(const std::string& text) { WriteText(folders.dataFolder / "remote_config.json", text); }

    // Runs frames until the completion arrives; none when it never does.
    std::optional<TaskResult> Fetch(TimeSpan cacheExpiration = TimeSpan::Zero(), int maxFrames = kNeverFrames) {
        std::optional<TaskResult> result;
        // The callback writes to a local of this method, so a completion that hasn't arrived
        // within maxFrames must not arrive later. A hanging step meets this, because it never
        // completes.
        config.FetchAsync(cacheExpiration, [&](const TaskResult& r) { result = r; });
        driver->RunUntil([&] { return result.has_value(); }, maxFrames);
        return result;
    }
    std::optional<TaskResult> Activate(int maxFrames = kNeverFrames) {
        std::optional<TaskResult> result;
        config.ActivateAsync([&](const TaskResult& r) { result = r; });
        driver->RunUntil([&] { return result.has_value(); }, maxFrames);
        return result;
    }
    // Empty text stands both for a key that wasn't delivered and for one delivered as ""; Source
    // tells the two apart.
    std::string Text(const char* key) const { return config.GetValue(key).StringValue(); }
};

}  // namespace

TEST_F(RemoteConfigTest, FetchThenActivateMakesValuesReadable) {
    WriteContent(R"({"Interstitial_Capping": 90, "Level_Duration": "120", "ShowAppOpenAd_OnSwitch": true,
                     "Ratio": 0.5, "LevelChest_Reward": {"values": ["a", "b"], "keys": [1, 2]},
                     "List": [1, 2], "Padded": " 42 ", "Big": 9999999999, "Empty": ""})");
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::NoFetchYet);
    EXPECT_EQ(config.LastFetchTime(), DateTime());

    std::optional<TaskResult> fetched;
    // No frame has this number, so the later comparison fails if the callback never ran.
    std::int64_t arrivedFrame = -1;
    config.FetchAsync(TimeSpan::Zero(), [&](const TaskResult& r) {
        fetched = r;
        arrivedFrame = engine->frameCount();
    });
    EXPECT_FALSE(fetched) << "never inside the call";
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Pending);
    EXPECT_EQ(FetchStatusName(config.LastFetchStatus()), "Pending");

    // 2400 frames for twenty seconds means 120 a second, so 0.5 seconds comes to 60 frames. 59 of
    // them must pass without a result, and it must then come within the next three.
    const int latencyFrames = static_cast<int>(kFetchLatency / driver->StepSize());
    driver->RunFrames(latencyFrames - 1);
    EXPECT_FALSE(fetched) << "the latency runs on frame time";
    // Moves the wall clock between the call and the arrival, so that comparing LastFetchTime with
    // LocalNow shows the time is taken on arrival.
    clock->Advance(std::chrono::seconds(1));
    ASSERT_TRUE(driver->RunUntil([&] { return fetched.has_value(); }, 3));
    EXPECT_GE(arrivedFrame, latencyFrames);
    EXPECT_TRUE(fetched->IsCompleted());
    EXPECT_TRUE(fetched->Succeeded());
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Success);
    EXPECT_EQ(FetchStatusName(config.LastFetchStatus()), "Success");
    EXPECT_EQ(config.LastFetchTime(), clock->LocalNow());

    // Fetched but not yet active: nothing is readable.
    EXPECT_EQ(Text("Interstitial_Capping"), "");
    EXPECT_EQ(config.GetValue("Interstitial_Capping").Source(), RemoteValueSource::Static);
    EXPECT_TRUE(config.Keys().empty());

    const auto activated = Activate();
    ASSERT_TRUE(activated);
    EXPECT_TRUE(activated->Succeeded());
    // Reports that the activation put new values in place, separately from whether it succeeded;
    // the repeat at the end succeeds with this false.
    EXPECT_TRUE(activated->changed);

    EXPECT_EQ(Text("Interstitial_Capping"), "90");
    EXPECT_EQ(config.GetValue("Interstitial_Capping").Source(), RemoteValueSource::Remote);
    EXPECT_EQ(config.GetValue("Interstitial_Capping").LongValue(), 90);
    // A JSON string is delivered without its quotes, so "120" and a plain 120 read the same. Other
    // kinds are delivered as compact JSON text.
    EXPECT_EQ(Text("Level_Duration"), "120");
    EXPECT_EQ(Text("ShowAppOpenAd_OnSwitch"), "true");
    EXPECT_EQ(config.GetValue("ShowAppOpenAd_OnSwitch").BooleanValue(), true);
    EXPECT_EQ(Text("Ratio"), "0.5");
    EXPECT_EQ(config.GetValue("Ratio").DoubleValue(), 0.5);
    // "values" stays ahead of "keys" as in the file; a parser that sorts keys would swap them.
    EXPECT_EQ(Text("LevelChest_Reward"), R"({"values":["a","b"],"keys":[1,2]})");
    EXPECT_EQ(Text("List"), "[1,2]");
    // The text keeps its spaces; they are dropped only when it is read as a number, as the next
    // check shows.
    EXPECT_EQ(Text("Padded"), " 42 ");
    EXPECT_EQ(config.GetValue("Padded").LongValue(), 42);
    // Larger than 32 bits can hold, so the value has to stay 64-bit all the way from the parser.
    EXPECT_EQ(config.GetValue("Big").LongValue(), 9999999999);
    EXPECT_EQ(config.GetValue("Empty").Source(), RemoteValueSource::Remote);
    EXPECT_EQ(config.Keys().size(), 9u);

    // A key the service does not deliver reads as the empty text.
    const RemoteConfigValue missing = config.GetValue("WinStreak_Hours");
    EXPECT_EQ(missing.StringValue(), "");
    EXPECT_EQ(missing.Source(), RemoteValueSource::Static);
    // The empty text counts as false for a boolean but gives no value at all for a number.
    EXPECT_EQ(missing.BooleanValue(), false);
    EXPECT_EQ(missing.LongValue(), std::nullopt);

    const auto again = Activate();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Succeeded());
    EXPECT_FALSE(again->changed) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, ScriptedFailuresAndHangs) {
    struct Case {
        const char* label;
        StepOutcome fetch;
        StepOutcome activate;
        std::optional<TaskStatus> fetchResult;     // none: never arrives
        FetchStatus statusAfterFetch;
        std::optional<TaskStatus> activateResult;  // none: never arrives
    };
    // Activating after a failed or hanging fetch still succeeds; it just has nothing to apply. A
    // failed activation leaves the fetched values unreadable, although the fetch status stays
    // Success.
    const Case cases[] = {
        {"fetch fails", StepOutcome::Fail, StepOutcome::Succeed, TaskStatus::Failed, FetchStatus::Failure,
         TaskStatus::Succeeded},
        {"activation fails", StepOutcome::Succeed, StepOutcome::Fail, TaskStatus::Succeeded, FetchStatus::Success,
         TaskStatus::Failed},
        {"fetch hangs", StepOutcome::Hang, StepOutcome::Succeed, std::nullopt, FetchStatus::Pending,
         TaskStatus::Succeeded},
        {"activation hangs", StepOutcome::Succeed, StepOutcome::Hang, TaskStatus::Succeeded, FetchStatus::Success,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the previous case's status and any step still hanging. The folders and scripts
        // are set after the reset, since a reset service has no folders to read from.
        config.ResetForTests();
        config.Configure(folders);
        WriteContent(R"({"Level_Duration": 120})");
        config.SetFetchScript({c.fetch, 0.2});
        config.SetActivateScript({c.activate, 0.2});

        const auto fetched = Fetch();
        ASSERT_EQ(fetched.has_value(), c.fetchResult.has_value());
        // The assertion above also passes when both sides are empty, as in the hanging cases, so
        // the result is read only if there is one.
        if (fetched) {
            EXPECT_EQ(fetched->status, *c.fetchResult);
        }
        EXPECT_EQ(config.LastFetchStatus(), c.statusAfterFetch);
        // The fetch time moves on success alone; after a failure or a hang it keeps its default
        // value.
        if (c.statusAfterFetch != FetchStatus::Success) {
            EXPECT_EQ(config.LastFetchTime(), DateTime());
        }

        const auto activated = Activate();
        ASSERT_EQ(activated.has_value(), c.activateResult.has_value());
        if (activated) {
            EXPECT_EQ(activated->status, *c.activateResult);
            EXPECT_FALSE(activated->changed);
        }
        EXPECT_EQ(Text("Level_Duration"), "") << "no step may leave values half applied";
    }
}

TEST_F(RemoteConfigTest, DataFolderOverrideBeatsContentKeyByKey) {
    WriteContent(R"({"Interstitial_Capping": 90, "Level_Duration": 120, "WinStreak_Hours": 24})");
    WriteOverride(R"({"Level_Duration": "45", "Ads_Booster_Limit": 3, "WinStreak_Hours": null})");
    // Asks only whether a completion arrived, not whether it succeeded; the values read below show
    // the success.
    ASSERT_TRUE(Fetch());
    ASSERT_TRUE(Activate());
    EXPECT_EQ(Text("Interstitial_Capping"), "90");
    // Both files have this key and the override's "45" replaces 120. Keys found in just one file
    // come through from either side, as 90 and 3 do.
    EXPECT_EQ(Text("Level_Duration"), "45");
    EXPECT_EQ(Text("Ads_Booster_Limit"), "3");
    EXPECT_EQ(config.GetValue("WinStreak_Hours").Source(), RemoteValueSource::Static) << "null takes a key away";
}

TEST_F(RemoteConfigTest, FileThatIsNotAJsonObjectOrIsOverTheLimitsIsRefusedAndTheFetchFails) {
    struct Case {
        const char* label;
        bool inOverride;
        std::string text;
    };
    // Hostile nesting would take the parser and the values' text form deep into the stack.
    const auto nested = [](int depth) {
        // The enclosing object is a level of its own, so nested(MaxJsonDepth) is MaxJsonDepth + 1
        // levels deep. The text is otherwise valid and sets Level_Duration to 90, so accepting it
        // would show up as 90 in place of 120.
        return R"({"Level_Duration": 90, "LevelChest_Reward": )" + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    const Case cases[] = {
        {"broken content", false, R"({"Level_Duration": 120,)"},
        {"broken override", true, "not json at all"},
        {"content is a list", false, "[1, 2, 3]"},
        {"override is a text", true, R"("Level_Duration")"},
        {"override nested 65000 deep", true, nested(65000)},
        {"override nested one level past the limit", true, nested(engine::MaxJsonDepth)},
        {"content over the size limit", false,
         R"({"Level_Duration": 90, "Padding": ")" + std::string(engine::MaxJsonBytes, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        config.ResetForTests();
        config.Configure(folders);
        // Drops the override an earlier case may have left; removing a file that doesn't exist is
        // not an error. The content file is overwritten just below.
        std::filesystem::remove(folders.dataFolder / "remote_config.json");
        WriteContent(R"({"Level_Duration": 120})");
        // Makes 120 active first, so that there is a value the refused file could disturb.
        ASSERT_TRUE(Fetch());
        ASSERT_TRUE(Activate());

        const std::filesystem::path bad =
            (c.inOverride ? folders.dataFolder : folders.contentFolder) / "remote_config.json";
        WriteText(bad, c.text);
        // The captured log grows across the cases of this test, so the new line is counted against
        // the size before the fetch.
        const std::size_t errorsBefore = Errors().size();
        // Uses the default expiration of zero; a longer one could reuse the good fetch just made
        // and never open the bad file.
        const auto fetched = Fetch();
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->status, TaskStatus::Failed);
        EXPECT_FALSE(fetched->error.empty());
        EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Failure);
        ASSERT_EQ(Errors().size(), errorsBefore + 1) << "exactly one log line";
        EXPECT_NE(Errors().back().find(bad.string()), std::string::npos) << Errors().back();

        const auto activated = Activate();
        ASSERT_TRUE(activated);
        EXPECT_FALSE(activated->changed);
        EXPECT_EQ(Text("Level_Duration"), "120") << "the values active before stay";
    }
}

TEST_F(RemoteConfigTest, CacheExpirationOfZeroAlwaysReadsTheService) {
    WriteContent(R"({"Level_Duration": 120})");
    ASSERT_TRUE(Fetch());
    ASSERT_TRUE(Activate());
    WriteContent(R"({"Level_Duration": 60})");

    // The last fetch is far younger than an hour, so this one completes without taking up the 60
    // now in the file.
    ASSERT_TRUE(Fetch(TimeSpan::FromHours(1)));
    const auto cached = Activate();
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->changed) << "a fetch younger than the expiration is reused";
    EXPECT_EQ(Text("Level_Duration"), "120");

    ASSERT_TRUE(Fetch(TimeSpan::Zero()));
    ASSERT_TRUE(Activate());
    EXPECT_EQ(Text("Level_Duration"), "60");
}

// A missing content file counts as empty: the fetch succeeds and logs no error, unlike a file that
// is there but can't be parsed.
TEST_F(RemoteConfigTest, MissingContentFileDeliversOnlyTheOverride) {
    WriteOverride(R"({"Level_Duration": 30})");
    const auto fetched = Fetch();
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->Succeeded());
    ASSERT_TRUE(Activate());
    EXPECT_EQ(config.Keys(), (std::vector<std::string>{"Level_Duration"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RemoteConfigTest, FetchWithoutFoldersFails) {
    // Resets without configuring again, which leaves the service with no folders. The fetch still
    // completes, with a failure and one error in the log.
    config.ResetForTests();
    config.SetFetchScript({StepOutcome::Succeed, 0.0});
    const auto fetched = Fetch();
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->status, TaskStatus::Failed);
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Failure);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(RemoteConfigTest, PendingCompletionsDieWithTheEngineOrAReset) {
    WriteContent(R"({"Level_Duration": 120})");
    Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
    config.FetchAsync(TimeSpan::Zero(), [probe](const TaskResult&) { ++probe->hits; });
    config.ActivateAsync([probe](const TaskResult&) { ++probe->hits; });
    // Ten frames are about 0.083 seconds, less than either latency (0.5 and 0.1), so both
    // completions are still pending when the engine is replaced.
    driver->RunFrames(10);
    ReplaceEngine();  // frees the probe; a late completion touching it would be caught by the sanitizer
    driver->RunSeconds(2.0);
    // Two seconds on the new engine outlast both latencies, yet nothing completes the old fetch,
    // so its status stays where it was.
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Pending);

    int afterReset = 0;
    config.FetchAsync(TimeSpan::Zero(), [&](const TaskResult&) { ++afterReset; });
    // Here the engine stays alive and the reset alone has to drop the completion.
    config.ResetForTests();
    config.Configure(folders);
    driver->RunSeconds(2.0);
    EXPECT_EQ(afterReset, 0);
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::NoFetchYet);

    EXPECT_TRUE(Fetch()) << "the service keeps working on the new engine";
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Success);
}
