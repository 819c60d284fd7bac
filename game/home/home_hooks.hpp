#pragma once
// Where the live events and the daily modes plug into the home scene. Each is a small interface
// whose default does what the home needs while the feature is not in the game; a feature swaps
// its default for the real thing (and tests for recording fakes):
//
//     HomeHooks::Get().climb = std::make_shared<MountainClimbHook>();
//
// The defaults: no screw-collection count, no streak to count or claim, the climb's own check
// (ClimbHook's base only lowers the input blocker that the start sequence raised for it), the
// pass widget has no points to apply, and the daily-challenge entry stays hidden. The daily bonus
// and the spin wheel are the real entries.
#include <memory>

namespace engine {
class GameObject;
}

namespace glasspin {

class GiftBoxRewardCinematic;
class RewardCinematic;

// Where an event builds its home entry: the home page (entries stand in its right-hand column,
// under the climb's), a layer over the whole screen for its effects, and the scene's shows.
struct HomeEntrySite {
    engine::GameObject* page = nullptr;
    engine::GameObject* overlay = nullptr;
    GiftBoxRewardCinematic* giftBox = nullptr;
    RewardCinematic* rewardCinematic = nullptr;
};

struct ScrewCollectionHook {
    virtual ~ScrewCollectionHook() = default;
    // Its home entry and popups, when the home scene is built.
    virtual void Build(const HomeEntrySite& /*site*/) {}
    // The weekly reset and the button's display.
    virtual void Init() {}
    virtual bool CanCollect() { return false; }
    virtual void StartCollect() {}
    virtual bool IsCollectComplete() { return true; }
};

struct WinStreakHook {
    virtual ~WinStreakHook() = default;
    // Its home entry and popup, when the home scene is built.
    virtual void Build(const HomeEntrySite& /*site*/) {}
    virtual bool CanClaimReward() { return false; }
    virtual void NextStreakAnimation() {}
    virtual bool IsNextStreakAnimationComplete() { return true; }
    // Opens the ladder popup, which grants its chest through `show`.
    virtual void OpenRewardPopup(GiftBoxRewardCinematic* /*show*/) {}
    virtual bool IsRewardPopupOpen() { return false; }
};

struct ClimbHook {
    virtual ~ClimbHook() = default;
    // The climb's check at the end of the start sequence; it lowers the input blocker when done.
    virtual void CheckEvent();
};

// The climb on the home screen (MountainClimbHook).
std::shared_ptr<ClimbHook> MakeClimbHook();

struct BattlePassHook {
    virtual ~BattlePassHook() = default;
    // The pass widget applies its waiting points after the path's step.
    virtual void CheckPoint() {}
    // Puts the pass's button on the home page, in the right-hand column under the climb entry
    // (its centre `y` units above the page's bottom edge, like the other side entries).
    virtual void BuildButton(engine::GameObject* /*homePage*/, float /*y*/) {}
    // Puts a further pass button on the boosters page, under its list.
    virtual void BuildControlButton(engine::GameObject* /*boostersPage*/) {}
};

// A home entry that opens its own screen: the daily challenge, the daily bonus, the spin wheel.
struct HomeEntryHook {
    virtual ~HomeEntryHook() = default;
    virtual bool IsAvailable() { return false; }
    virtual bool HasNotification() { return false; }
    virtual void Open() {}
    // Called at every home start with the entry's button once it is made (it may add its dot,
    // hand and visibility to it), or with null when the entry is not shown.
    virtual void Attach(engine::GameObject* /*button*/) {}
};

// The daily bonus and the spin wheel entries of the home page.
std::shared_ptr<HomeEntryHook> MakeDailyBonusEntry();
std::shared_ptr<HomeEntryHook> MakeSpinEntry();

// What Play does without a life: the more-lives popup once its mode provides it, a short notice
// until then.
struct OutOfLivesHook {
    virtual ~OutOfLivesHook() = default;
    virtual void Open();
};

struct HomeHooks {
    std::shared_ptr<ScrewCollectionHook> screwCollection = std::make_shared<ScrewCollectionHook>();
    std::shared_ptr<WinStreakHook> winStreak = std::make_shared<WinStreakHook>();
    std::shared_ptr<ClimbHook> climb = MakeClimbHook();
    std::shared_ptr<BattlePassHook> battlePass = std::make_shared<BattlePassHook>();
    std::shared_ptr<HomeEntryHook> dailyChallenge = std::make_shared<HomeEntryHook>();
    std::shared_ptr<HomeEntryHook> dailyBonus = MakeDailyBonusEntry();
    std::shared_ptr<HomeEntryHook> spin = MakeSpinEntry();
    std::shared_ptr<OutOfLivesHook> outOfLives = std::make_shared<OutOfLivesHook>();

    // The hooks the home scene uses; lives for the whole run.
    static HomeHooks& Get();
    // Back to every default.
    static void Reset();
};

}  // namespace glasspin
