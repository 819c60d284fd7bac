#pragma once
// The level being played in the game scene: it makes the level from the level lists when the
// scene starts, and can be given a level directly.
#include <filesystem>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/core/singleton.hpp"
#include "game/screw/level_data.hpp"

namespace glasspin {

class Level;

class LevelController : public Singleton<LevelController> {
public:
    engine::Handle<Level> currentLevel;
    // The list name of the level being played ("main/level_001"), or the data's own name.
    std::string currentLevelName;

    // The packaged content folder: the game's one content root (content_root.hpp).
    static std::filesystem::path ContentDir();
    static void SetContentDir(std::filesystem::path dir);

    // Makes the level played at `levelIndex`: the main-list level, or past the end of the main
    // list a template drawn from the hard or the normal list. False, logged, when the lists or
    // the level cannot be read.
    bool LoadLevel(int levelIndex);
    // After a won level's claim: the next level, behind the curtain.
    void NextLevel();
    // Whether an interstitial is due after a win, a loss or a leave.
    bool IsWinInterstitial() const;
    bool IsLoseInterstitial() const;
    bool IsLeaveInterstitial() const;
    // Makes `data` the level being played, replacing the one there was.
    Level* LoadLevelData(const LevelData& data);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine StartLevel();
};

// The level being played, or none.
Level* CurrentLevel();

}  // namespace glasspin
