#pragma once
// The authored level lists and the level rules the level controller follows: which template a
// level plays, whether an interstitial is due after a win, a loss or a leave, and the road to
// the next level after a won level's claim.
//
// The three lists come from content/levels/screw/lists.json:
//     {"main": ["main/level_001", ...], "normal": [...], "hard": [...]}
// The main list is played in order; past its end a level draws a random template from the hard
// list on hard levels, else from the normal list. Templates are named by their path in the
// levels folder, and a template drawn past the end is replayed by its position in the main list
// (DataManager::playingLevelindex), so those lists name main-list levels again.
//
// The level controller asks, when it starts and in LoadLevel:
//     LoadLevel(LevelManager::Ins()->StartLevelIndex());                  // when it starts
//     auto choice = LevelManager::Ins()->ChooseTemplate(levelIndex);       // in LoadLevel
//     ... make choice->name, Level::OnInit() ...
//     LevelManager::OnLevelStarted(*choice);
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/singleton.hpp"

namespace engine {
class Random;
}

namespace glasspin {

class AdsManager;
class GameConfig;
enum class SceneId : int;

// A packaged list of level templates.
struct LevelAssetsData {
    std::vector<std::string> level_list;
};

enum class LevelListKind { Main, Normal, Hard };

struct LevelChoice {
    LevelListKind list = LevelListKind::Main;
    int position = 0;           // in that list
    std::string name;           // the template, relative to the levels folder
    int playingLevelindex = -1; // the first position of the template in the main list, or -1
};

enum class InterstitialKind { Win, Lose, Leave };

class LevelManager : public Singleton<LevelManager> {
public:
    static constexpr std::string_view kWinPlacement = "win_level";

    // Where content/ is; empty: the level controller's content folder.
    std::filesystem::path contentDir;
    LevelAssetsData level_list_AssetsData;   // main, played in order
    LevelAssetsData normalLevel_AssetsData;  // drawn past the end of the main list
    LevelAssetsData hardlLevel_AssetsData;   // drawn past the end on hard levels

    // Reads and checks the lists; a file that fails is refused with one log line and the
    // lists are left empty. Runs when the manager wakes, unless lists were set before.
    bool LoadLists();
    bool LoadLists(const std::filesystem::path& listsFile);
    bool HasLists() const { return !level_list_AssetsData.level_list.empty(); }

    // ---- the level choice ----

    // What the controller loads when it starts: the saved level inside the main list or on a
    // first play, else the main-list position of the template played last (a replay).
    static int StartLevelIndex(int levelIndex, int playingLevelindex, int mainCount);
    int StartLevelIndex(int levelIndex, int playingLevelindex) const;
    // The same for the saved level and the template played last in this run.
    int StartLevelIndex() const;
    // The template LoadLevel(levelIndex) makes. None, logged, when the list it needs is empty.
    std::optional<LevelChoice> ChooseTemplate(int levelIndex, const std::function<bool(int)>& isHardLevel,
                                              engine::Random& random) const;
    // The same with the configured hard levels and the game's random source.
    std::optional<LevelChoice> ChooseTemplate(int levelIndex) const;
    // What to play instead when the chosen template cannot be read or is refused, nearest first:
    // for a main-list level the main levels after it (then from the start), for a drawn level
    // the rest of its list from a random position; then the other lists, each once, without the
    // failed template and without repeats. None chosen (the lists failed): every list.
    std::vector<LevelChoice> FallbackChoices(const std::optional<LevelChoice>& failed, engine::Random& random) const;
    // Once the chosen level has started: remembers its main position for a replay, logs
    // "CurrentLevel: " with it and sends "level_start".
    static void OnLevelStarted(const LevelChoice& choice);
    // The first position of `name` in the main list, or -1.
    int MainPosition(const std::string& name) const;

    // ---- interstitials ----

    // From the level that interstitials start at, once both capping timers have run out or the
    // ads manager's counter of that kind is due.
    static bool IsInterstitialDue(InterstitialKind kind, int levelIndex, const GameConfig& config,
                                  const AdsManager& ads);
    // The same on the run's services, for the saved level index.
    static bool IsWinInterstitial();
    static bool IsLoseInterstitial();
    static bool IsLeaveInterstitial();

    // ---- the next level ----

    // Where a win at the saved, already raised `levelIndex` goes: the game again while the home
    // scene is not open yet, else home.
    static SceneId NextLevelTarget(int levelIndex, const GameConfig& config);
    // After a won level's claim: raises the level (unless a save occasion has already raised it
    // for this win), owes the home path its step, forgets the replayed template, and leaves
    // for the next scene behind the curtain, after the "win_level" interstitial when one is due.
    static void NextLevel(bool levelAlreadyRaised = false);

protected:
    void Awake() override;

private:
    void Assign(std::vector<std::string> main, std::vector<std::string> normal, std::vector<std::string> hard);
};

}  // namespace glasspin
