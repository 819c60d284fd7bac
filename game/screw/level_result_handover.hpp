#pragma once
// Where a won level's results leave the win popup for the live events: one battle-pass point,
// one win-streak step and the level's screws for the screw collection. The win popup calls each
// once per won level, when it opens. Until the live events exist, the default does what the
// player record alone allows (the streak count and the screws waiting to be counted); a live
// event installs its own handover without touching the win flow.
#include <memory>
#include <optional>

namespace glasspin {

class LevelResultHandover {
public:
    virtual ~LevelResultHandover() = default;

    // One pass point for the won level (kept by the pass as a waiting point).
    virtual void AddBattlePassPoint(int levelIndex) = 0;
    // One more win in the streak; the streak's new win count to show, or none when no step is
    // made (the ladder is not open yet, complete, or waiting for its next period).
    virtual std::optional<int> CountStreakWin(int levelIndex) = 0;
    // Adds the level's screws to the collection; the number to show, or none when the
    // collection takes none at this level.
    virtual std::optional<int> AddScrewsToCollection(int levelIndex, int screwCount) = 0;
    // The streak back to zero (both shown counts too); claimed chests and the period stay. The
    // lose flows call it where they reset the streak.
    virtual void ResetStreak();

    // The installed handover, else the record-only default.
    static LevelResultHandover& Current();
    // Null puts the default back.
    static void Install(std::shared_ptr<LevelResultHandover> handover);
};

// The record handover: streak steps and collected screws go to the ladder's and the collection's
// rules, which keep them in the player record; the pass keeps its points in a record of its own,
// which does not exist before the pass does, so its point is dropped.
class RecordLevelResultHandover : public LevelResultHandover {
public:
    void AddBattlePassPoint(int levelIndex) override;
    std::optional<int> CountStreakWin(int levelIndex) override;
    std::optional<int> AddScrewsToCollection(int levelIndex, int screwCount) override;
};

}  // namespace glasspin
