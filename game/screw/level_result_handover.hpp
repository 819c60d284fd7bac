#pragma once
// Where a level's results leave the result popups for the live events: one battle-pass point,
// one win-streak step and the level's screws for the screw collection when a level is won (the
// win popup calls each once, when it opens), and the streak's end when a loss or a leave comes
// at a moment an interstitial is due (the lose flow). Until the live events exist, the default
// does what the player record alone allows (the streak count and the screws waiting to be
// counted); a live event installs its own handover without touching the result popups.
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
    // The streak has reached the ladder's last step (no loss can break it any more).
    virtual bool IsStreakCompleted() = 0;
    // The streak is broken: its count and both counts shown by the home screen go back to 0.
    virtual void ResetStreak() = 0;

    // The installed handover, else the record-only default.
    static LevelResultHandover& Current();
    // Null puts the default back.
    static void Install(std::shared_ptr<LevelResultHandover> handover);
};

// The record handover: streak steps and collected screws go to the ladder's and the collection's
// rules, which keep them in the player record; the pass point goes to the battle pass, which
// keeps it in a record of its own.
class RecordLevelResultHandover : public LevelResultHandover {
public:
    void AddBattlePassPoint(int levelIndex) override;
    std::optional<int> CountStreakWin(int levelIndex) override;
    std::optional<int> AddScrewsToCollection(int levelIndex, int screwCount) override;
    bool IsStreakCompleted() override;
    void ResetStreak() override;
};

}  // namespace glasspin
