#pragma once
// The card-pick daily bonus: nine face-down cards hide three of the day's reward kind among
// other kinds; the player turns cards until the three are found, and the day's reward is then
// collected: coins fly to the coin counter, a booster to the Play button. The home screen
// offers it once a day, on the daily bonus's first open.
//
// The pick is taken in the frame the third match turns: the day is recorded and the reward
// saved as owed before it is credited, and no later tap can start a second collection.
#include <any>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/reward_configs.hpp"
#include "game/core/serialized_dictionary.hpp"

namespace engine {
class CanvasGroup;
class Image;
class ParticleEmitter;
class RectTransform;
}  // namespace engine

namespace glasspin {

struct GameData;
class GameConfig;
class PopupDailyBonus;

inline constexpr const char* kCardPickPlacement = "popup_daily_bonus";

struct DailyBonusOpenArgs {
    engine::Handle<engine::RectTransform> coinIcon;    // where coin particles fly
    engine::Handle<engine::RectTransform> playButton;  // where a booster flies
};

// The picture of one kind: the drawing and its size on the card.
struct DailyBonusItemData {
    std::string rewardPrefab;
    engine::Vector2 size{150, 150};
};
using DailyBonusItemDictionary = SerializedDictionary<DailyBonusType, DailyBonusItemData>;

struct DailyBonusItemDataContainer {
    DailyBonusItemDictionary dataByType;

    static const DailyBonusItemDataContainer& Default();
    // None (after logging "Get data failed") for a kind without a picture.
    const DailyBonusItemData* Get(DailyBonusType type) const;
};

// A found card's ring: a disc behind the card that fills around.
class DailyBonusCircle : public engine::Component {
public:
    engine::Handle<engine::RectTransform> myTransform;
    engine::Handle<engine::Image> image;
    void CircleAnimation(float duration);
};

// One card.
class DailyBonusItem : public engine::Component {
public:
    static constexpr float kOpenSeconds = 1.833f;

    const DailyBonusItemDataContainer* dataContainer = &DailyBonusItemDataContainer::Default();
    engine::Handle<engine::RectTransform> myTransform;
    engine::Handle<engine::GameObject> pinObject;
    engine::Handle<engine::RectTransform> cover;  // the card's back
    bool isClicked = false;
    bool isOpenAnimationComplete = false;
    engine::Handle<engine::Image> reward;  // the picture made when it opens
    engine::Handle<PopupDailyBonus> popupDailyBonus;
    DailyBonusType openedType = DailyBonusType::None;

    void OnInit(PopupDailyBonus* popup) { popupDailyBonus = engine::HandleOf(popup); }
    // The tap on the card.
    void OnTap();
    void Open(DailyBonusType type);
    void ShinyAnimation(float duration);
    bool IsOpenAnimationComplete() const { return isOpenAnimationComplete; }

private:
    static engine::Routine OpenRoutine(DailyBonusItem* self);
};

class PopupDailyBonus : public PopupBase {
public:
    static constexpr int kCards = 9;

    engine::Handle<engine::GameObject> mainObject;
    engine::Handle<engine::GameObject> tutorialObject;
    std::vector<engine::Handle<DailyBonusItem>> items;
    engine::Handle<engine::GameObject> collectObject;
    engine::Handle<engine::RectTransform> iconHolder;
    engine::Handle<engine::CanvasGroup> collectGroup;
    engine::Handle<engine::ParticleEmitter> coinParticle;
    std::vector<engine::Handle<DailyBonusCircle>> circles;
    std::vector<engine::Handle<engine::Image>> todayIcons;  // in the main and the tutorial line
    DailyBonusType todayType = DailyBonusType::Coin;
    DailyBonusOpenArgs args;
    std::vector<DailyBonusType> typesToOpen;
    std::vector<engine::Handle<DailyBonusItem>> openedItems;
    std::vector<DailyBonusType> openedTypes;
    Event<> OnClaimed;
    // The pictures by kind; tests may take kinds out.
    DailyBonusItemDataContainer dataContainer = DailyBonusItemDataContainer::Default();

    static PopupDailyBonus* Build(engine::GameObject* parent);
    // args: DailyBonusOpenArgs.
    void Open(const std::any& args) override;
    void Close() override;

    void GenerateTypesToOpenList();
    // The hidden order for a day of `today`: three of it, then up to two of each other kind,
    // shuffled. An unknown kind counts as coins.
    static std::vector<DailyBonusType> TypesToOpen(DailyBonusType today);
    void OnItemClicked(DailyBonusItem* item);
    bool CanAssemble() const;
    bool IsAllItemsOpenAnimationComplete() const;
    // The collection has started: no card takes a tap any more.
    bool IsCollecting() const { return collecting; }
    bool IsCredited() const { return credited; }
    void ClaimReward();

    // What the day's kind pays: 20 coins or one booster.
    static int AmountOf(DailyBonusType type);
    static LCRewardType RewardTypeOf(DailyBonusType type);
    // The home offers the pick: the daily bonus is unlocked and today's pick is not taken.
    static bool IsAvailableToday(const GameData& data, const GameConfig& config);
    // Opens it with the home screen's coin counter and Play button as the fly targets.
    static void OpenFromHome();

private:
    static engine::Routine AssembleAnimation(PopupDailyBonus* self);
    static engine::Routine CollectAnimation(PopupDailyBonus* self);
    void ResetCards();
    bool collecting = false;
    bool credited = false;
    bool lastArrived = false;
};

}  // namespace glasspin
