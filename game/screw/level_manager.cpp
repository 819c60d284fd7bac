/*
 * Loads the three level lists and answers which template a level plays, whether an interstitial is
 * due and which scene follows a win. The static overloads and those with explicit arguments hold
 * the rules; the shorter overloads feed them from the DataManager, GameManager and AdsManager
 * singletons. A level start runs through StartLevelIndex, ChooseTemplate and then OnLevelStarted,
 * which stores the main-list position in DataManager::playingLevelindex. The next StartLevelIndex
 * reads that value for a replay, until NextLevel sets it back to -1.
 */
#include "game/screw/level_manager.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level_data.hpp"

namespace glasspin {

void LevelManager::Awake() {
    // HasLists looks at the main list alone, so a normal or hard list set beforehand without a
    // main list is replaced here.
    if (!HasLists()) LoadLists();
}

bool LevelManager::LoadLists() {
    return LoadLists(LevelListsPath(contentDir.empty() ? LevelController::ContentDir() : contentDir));
}

bool LevelManager::LoadLists(const std::filesystem::path& listsFile) {
    // The reader logs the one line that says why a file is refused.
    std::optional<LevelListsData> lists = LoadLevelListsFile(listsFile.string());
    if (!lists) {
        // Also clears what an earlier load had filled, so a refused file never leaves old lists in
        // use.
        Assign({}, {}, {});
        return false;
    }
    Assign(std::move(lists->main), std::move(lists->normal), std::move(lists->hard));
    return true;
}

void LevelManager::Assign(std::vector<std::string> main, std::vector<std::string> normal,
                          std::vector<std::string> hard) {
    level_list_AssetsData.level_list = std::move(main);
    normalLevel_AssetsData.level_list = std::move(normal);
    hardlLevel_AssetsData.level_list = std::move(hard);
}

int LevelManager::StartLevelIndex(int levelIndex, int playingLevelindex, int mainCount) {
    // With 100 main levels, saved index 40 gives 40 whatever was played last; saved index 120
    // gives 37 if position 37 was played last, and 120 if the stored position is 0 or -1.
    if (playingLevelindex <= 0 || levelIndex < mainCount) return levelIndex;
    return playingLevelindex;
}

int LevelManager::StartLevelIndex(int levelIndex, int playingLevelindex) const {
    return StartLevelIndex(levelIndex, playingLevelindex, static_cast<int>(level_list_AssetsData.level_list.size()));
}

int LevelManager::StartLevelIndex() const {
    const DataManager* data = DataManager::Ins();
    return StartLevelIndex(data->gameData.levelIndex, data->playingLevelindex);
}

std::optional<LevelChoice> LevelManager::ChooseTemplate(int levelIndex) const {
    const GameConfig& config = GameManager::Ins()->Config();
    // The lambda holds a reference to the config, which is enough because ChooseTemplate calls it
    // before returning and does not store it.
    return ChooseTemplate(levelIndex, [&config](int index) { return config.IsHardLevel(index); },
                          engine::Random::Shared());
}

void LevelManager::OnLevelStarted(const LevelChoice& choice) {
    DataManager* data = DataManager::Ins();
    // This is -1 when a drawn template is missing from the main list; StartLevelIndex then returns
    // the saved level and a new template is drawn.
    data->playingLevelindex = choice.playingLevelindex;
    engine::Log::Info("CurrentLevel: " + std::to_string(choice.playingLevelindex));
    // The player's level, also when a replay loads the template by its main-list position.
    AnalyticsManager::Ins()->level_start(data->gameData.levelIndex, data->gameData.daysPlayedAmount);
}

int LevelManager::MainPosition(const std::string& name) const {
    const std::vector<std::string>& main = level_list_AssetsData.level_list;
    // The lowest position wins when a name is listed twice.
    for (std::size_t i = 0; i < main.size(); ++i)
        if (main[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<LevelChoice> LevelManager::ChooseTemplate(int levelIndex, const std::function<bool(int)>& isHardLevel,
                                                        engine::Random& random) const {
    const std::vector<std::string>& main = level_list_AssetsData.level_list;
    LevelChoice choice;
    // A negative index fails this test too and is drawn from a pool like a level past the end.
    if (levelIndex >= 0 && levelIndex < static_cast<int>(main.size())) {
        choice.list = LevelListKind::Main;
        choice.position = levelIndex;
        choice.name = main[static_cast<std::size_t>(levelIndex)];
    } else {
        // An empty function means no level is hard; calling it untested would throw
        // std::bad_function_call.
        const bool hard = isHardLevel && isHardLevel(levelIndex);
        const std::vector<std::string>& pool =
            hard ? hardlLevel_AssetsData.level_list : normalLevel_AssetsData.level_list;
        // Has to come before the draw, since an empty pool has no position to index. The message
        // counts levels from 1, so index 120 is logged as level 121.
        if (pool.empty()) {
            engine::Log::Error(std::string("No ") + (hard ? "hard" : "normal") + " level to draw for level " +
                               std::to_string(levelIndex + 1));
            return std::nullopt;
        }
        choice.list = hard ? LevelListKind::Hard : LevelListKind::Normal;
        // The result indexes the pool directly, so this relies on Range leaving out its upper
        // bound.
        choice.position = random.Range(0, static_cast<int>(pool.size()));
        choice.name = pool[static_cast<std::size_t>(choice.position)];
    }
    choice.playingLevelindex = MainPosition(choice.name);
    return choice;
}

bool LevelManager::IsInterstitialDue(InterstitialKind kind, int levelIndex, const GameConfig& config,
                                     const AdsManager& ads) {
    // The setting counts levels from 1 and the index from 0: with a setting of 10, index 8 is
    // refused and index 9 passes.
    if (levelIndex + 1 < config.interstitialEnableLevel) return false;
    // Both counters must be below zero; a counter at exactly 0 still holds the cap shut, and the
    // count of that kind decides alone.
    const bool capped = ads.interstitialTimeCounter < 0 && ads.interstitialRewardedTimeCounter < 0;
    switch (kind) {
        case InterstitialKind::Win: return capped || ads.IsInterstitialByWinCount();
        case InterstitialKind::Lose: return capped || ads.IsInterstitialByLoseCount();
        case InterstitialKind::Leave: return capped || ads.IsInterstitialByLeaveCount();
    }
    return false;
}

namespace {

bool DueNow(InterstitialKind kind) {
    return LevelManager::IsInterstitialDue(kind, DataManager::Ins()->gameData.levelIndex, GameManager::Ins()->Config(),
                                           *AdsManager::Ins());
}

}  // namespace

bool LevelManager::IsWinInterstitial() { return DueNow(InterstitialKind::Win); }
bool LevelManager::IsLoseInterstitial() { return DueNow(InterstitialKind::Lose); }
bool LevelManager::IsLeaveInterstitial() { return DueNow(InterstitialKind::Leave); }

SceneId LevelManager::NextLevelTarget(int levelIndex, const GameConfig& config) {
    // Here the index is compared without adding 1: with a setting of 5, index 4 goes to the game
    // and index 5 goes home.
    return levelIndex < config.backHomeEnableLevel ? SceneId::Game : SceneId::Home;
}

void LevelManager::NextLevel(bool levelAlreadyRaised) {
    DataManager* data = DataManager::Ins();
    GameData& record = data->gameData;
    // Raising twice for one win would skip a level, hence the flag from a caller whose save has
    // already done it.
    if (!levelAlreadyRaised) record.levelIndex = GameData::AddCount(record.levelIndex, 1);
    record.isNewLevelAnimation = true;
    data->playingLevelindex = -1;
    const SceneId target = NextLevelTarget(record.levelIndex, GameManager::Ins()->Config());
    // Captures the target by value, so the callback does not depend on this function's locals once
    // it has returned.
    auto load = [target] { SceneLoader::Ins()->LoadScene(target, SceneLoader::Mode::After); };
    // Asked with the raised index: the level just reached is the one the gate speaks of.
    if (IsWinInterstitial()) AdsManager::Ins()->ShowInterstitial(kWinPlacement, load);
    else load();
}

}  // namespace glasspin
