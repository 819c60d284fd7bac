// The remote values on any override file (remote_config.json of the data folder): the fetch
// either refuses the file with one log line and the game keeps its defaults, or every value
// copied into the configuration lies within its range and every table passes its checks.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/game_config.hpp"
#include "game/core/services/remote_config_apply.hpp"
#include "game/core/services/remote_config_ranges.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;
namespace fs = std::filesystem;

namespace {

// The engine and the folders last for the whole process; an input replaces only the override file.
// The content folder stays empty, which is why a fetch finds no content file there.
struct World {
    engine::Engine engine;
    fs::path folder;
    World() : folder(fuzz::TempFolder()) {
        fs::create_directories(folder / "content");
        fs::create_directories(folder / "data");
    }
};

// Built on the first call, which comes after Setup, so whatever the engine logs while it starts is
// already kept off the console.
World& TheWorld() {
    static World world;
    return world;
}

// Joins the fields into one text so that two states of the configuration can be compared with ==.
// A field that is not listed here is not compared, so a new remote field has to be added.
std::string ConfigText(const GameConfig& c) {
    return std::to_string(c.interstitialCapping) + " " + std::to_string(c.interstitialEnableLevel) + " " +
           std::to_string(c.interstitialLeaveCount) + " " + std::to_string(c.interstitialLoseCount) + " " +
           std::to_string(c.interstitialRewardedCapping) + " " + std::to_string(c.interstitialWinCount) + " " +
           std::to_string(c.levelDuration) + " " + std::to_string(c.isShowAOAOnSwitch) + " " +
           std::to_string(c.showAOAOnOpen) + " " + std::to_string(c.wslEnableLevel) + " " +
           std::to_string(c.wslHours) + " " + std::to_string(c.backHomeEnableLevel) + " " +
           std::to_string(c.enableAdsBooster) + " " + std::to_string(c.levelAdsBooster) + " " +
           std::to_string(c.moreBoosterByAdsLimit) + " " + engine::ToJsonText(c.lcReward) + " " +
           engine::ToJsonText(c.wslReward) + " " + engine::ToJsonText(c.scConfig);
}

// Looks the range up by the remote key, so the key given must be the one that feeds the field. The
// message is a temporary string, which lives until Check returns, long enough for its string_view.
void CheckRange(const char* key, int value) {
    const RemoteConfigRanges::IntRange range = RemoteConfigRanges::ForIntKey(key);
    Check(range.Contains(value), std::string("a remote value out of range copied: ") + key);
}

// The typed readings agree with each other on any text.
void CheckReadings(const std::string& text) {
    // Both sides of the comparison are optionals, so a second reading that refuses the number
    // fails the check just as a different number does.
    if (const auto n = engine::RemoteConfigValue::ReadLong(text))
        Check(engine::RemoteConfigValue::ReadLong(std::to_string(*n)) == n, "a whole number that does not read back");
    if (const auto d = engine::RemoteConfigValue::ReadDouble(text)) Check(std::isfinite(*d), "a number that is not finite");
    // Either answer is accepted; the call only has to return on any text.
    engine::RemoteConfigValue::ReadBoolean(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    World& world = TheWorld();
    {
        // Truncating matters because the same path is written for every input: a shorter input
        // would otherwise keep the tail of a longer one.
        std::ofstream out(world.folder / "data" / "remote_config.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::RemoteConfigService& remote = engine::RemoteConfigService::Instance();
    // The service is a single instance that outlives the input, so what the last input left in it
    // is cleared before it is configured again.
    remote.ResetForTests();
    remote.Configure({world.folder / "data", world.folder / "content"});
    // Both steps are scripted to succeed, so a fetch that still fails does so because of the file.
    remote.SetFetchScript({engine::StepOutcome::Succeed, 0.0});
    remote.SetActivateScript({engine::StepOutcome::Succeed, 0.0});

    fuzz::ResetLog();
    std::optional<engine::TaskResult> fetched;
    remote.FetchAsync(engine::TimeSpan::Zero(), [&](const engine::TaskResult& r) { fetched = r; });
    // The callback may need the engine to run, so up to three frames are given and the loop ends
    // as soon as a result is there. A fixed limit turns a fetch that never answers into a finding
    // instead of a hang.
    for (int i = 0; i < 3 && !fetched; ++i) world.engine.Frame(0.01);
    Check(fetched.has_value(), "the fetch never completed");

    if (!fetched->Succeeded()) {
        // The game copies nothing after a failed fetch: it runs on its defaults.
        // The missing content file is one warning; the refused override is one error.
        Check(fuzz::Logged().errors == 1, "a refused remote file did not log one line");
        // Refusal is for the file as a whole: values read before the faulty one must not be
        // delivered either.
        Check(remote.Keys().empty(), "a refused remote file delivered values");
        return 0;
    }

    // Fetched values are activated before they are read, as a second step with its own callback
    // and the same three-frame limit.
    std::optional<engine::TaskResult> activated;
    remote.ActivateAsync([&](const engine::TaskResult& r) { activated = r; });
    for (int i = 0; i < 3 && !activated; ++i) world.engine.Frame(0.01);
    Check(activated && activated->Succeeded(), "the activation failed");

    // Covers all the keys the service reports, including any that the configuration does not use.
    for (const std::string& key : remote.Keys()) CheckReadings(remote.GetValue(key).StringValue());

    // Starts from the authored defaults, so a field the file does not set keeps its default. The
    // checks below therefore hold the defaults to the same ranges as the copied values.
    GameConfig config = GameConfig::Authored();
    RemoteConfigApply::Apply(config, false);
    CheckRange("Interstitial_Capping", config.interstitialCapping);
    CheckRange("Interstitial_EnableLevel", config.interstitialEnableLevel);
    CheckRange("Interstitial_LeaveCount", config.interstitialLeaveCount);
    CheckRange("Interstitial_LoseCount", config.interstitialLoseCount);
    CheckRange("Interstitial_RewardedCapping", config.interstitialRewardedCapping);
    CheckRange("Interstitial_WinCount", config.interstitialWinCount);
    CheckRange("Level_Duration", config.levelDuration);
    CheckRange("ShowAppOpenAd_OnOpen", config.showAOAOnOpen);
    CheckRange("WinStreak_EnableLevel", config.wslEnableLevel);
    CheckRange("WinStreak_Hours", config.wslHours);
    CheckRange("BackHome_EnableLevel", config.backHomeEnableLevel);
    CheckRange("Level_Offer_AdsBooster", config.levelAdsBooster);
    CheckRange("Ads_Booster_Limit", config.moreBoosterByAdsLimit);
    // The tables have no single range; Check returns its complaints, and an empty result means
    // that it found none.
    Check(RemoteConfigRanges::Check(config.lcReward).empty(), "a level chest table out of range copied");
    Check(RemoteConfigRanges::Check(config.wslReward).empty(), "a win streak table out of range copied");
    Check(RemoteConfigRanges::Check(config.scConfig).empty(), "a screw collection table out of range copied");
    // Copied again, nothing changes: every field holds a value the copy accepts.
    const std::string once = ConfigText(config);
    RemoteConfigApply::Apply(config, false);
    Check(ConfigText(config) == once, "a second copy of the same values changed the configuration");

    // The battle pass reads its own two keys.
    ParseBattlePassConfig(remote.GetValue("battle_pass_config_data").StringValue());
    // Filled by the reader on a refusal, and looked at only in that branch.
    std::string error;
    if (auto season = ParseBattlePassSeason(remote.GetValue("battle_pass_prize_data").StringValue(), error)) {
        // Validation is run again on the accepted season. The loop then tests one rule directly:
        // the tier with id 0 may ask for no points, but a tier with id 3 and a requestValue of 0
        // would fail.
        Check(ValidateSeason(*season).empty(), "an accepted season fails its checks");
        for (const BattlePassModel& tier : season->listBattlePassModel)
            Check(tier.id == 0 || tier.requestValue > 0, "a later tier that needs no points");
    } else {
        Check(!error.empty(), "a refused season gives no reason");
    }
    return 0;
}
