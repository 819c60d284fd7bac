#pragma once
// The gift-box reward show: a gift box (gift id 0) or a coloured chest opens, the rewards fan
// out of it on an arc, a tap on the claim button claims them, and they fly and are credited as
// in the reward show. An amount of 0 is shown and credited like any other.
//
//     show->SetupCinematic("level_chest", 0, 1).AddCoin(50).AddHammer(1).StartCinematic();
//     ... until show->IsComplete()
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/home/reward_show_base.hpp"

namespace engine {
class Button;
class CanvasGroup;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace glasspin {

class GiftBoxRewardCinematic : public RewardShowBase {
public:
    int giftId = 0;
    float radius = 420;
    float angleStep = 30;
    engine::Vector2 center{0, -200};
    engine::Handle<engine::CanvasGroup> backgroundCanvasGroup;
    engine::Handle<engine::Button> claimButton;
    engine::Handle<engine::SkeletonAnimation> giftBox;
    std::shared_ptr<const engine::SkeletonData> giftBoxDataAsset;
    std::shared_ptr<const engine::SkeletonData> chestDataAsset;
    engine::Handle<engine::RectTransform> giftBoxPoint;
    std::vector<engine::Handle<engine::RectTransform>> rewardTransforms;
    std::vector<engine::Handle<engine::RectTransform>> iconTransforms;

    // Chest skins by skin id 1 to 6; empty outside.
    static std::string_view ChestSkinName(int skinId);
    // "0" followed by the skin id.
    static std::string GiftBoxSkinName(int skinId);
    // The stock skeletons under the names the shows use ("Idle", "Open", "OpenIdle").
    static std::shared_ptr<const engine::SkeletonData> GiftBoxData();
    static std::shared_ptr<const engine::SkeletonData> ChestData();

    static GiftBoxRewardCinematic* Build(engine::GameObject* parent, const RewardTargets& targets,
                                         std::string name = "GiftBoxRewardCinematic");

    GiftBoxRewardCinematic& SetupCinematic(std::string_view placement, int giftId, int skinId);
    GiftBoxRewardCinematic& SetCoinDestination(engine::RectTransform* destination);
    GiftBoxRewardCinematic& SetLifeDestination(engine::RectTransform* destination);
    GiftBoxRewardCinematic& SetBoosterDestination(engine::RectTransform* destination);
    GiftBoxRewardCinematic& AddCoin(int amount);
    GiftBoxRewardCinematic& AddInfiniteLife(int seconds);
    GiftBoxRewardCinematic& AddExtraHole(int amount);
    GiftBoxRewardCinematic& AddHammer(int amount);
    GiftBoxRewardCinematic& AddDoubleToolbox(int amount);
    GiftBoxRewardCinematic& AddMagnet(int amount);
    void StartCinematic();
    // Ignored until the prompt shows.
    void OnClick() override;

    // Where reward i of n stands on the arc.
    static engine::Vector2 FanPosition(int i, int n, float radius, float angleStep, engine::Vector2 center);
    // Starts the fan-out; returns when the last reward arrives (seconds from now).
    float OpenRewardAnimation(float duration, float interval);

protected:
    void StartLive(const Request& request) override;
    bool PopsIconsIn() const override { return false; }

private:
    void LoadSkeleton(int skinId);
    static engine::Routine ShowRoutine(GiftBoxRewardCinematic* self, unsigned serial);
    static engine::Routine FanRoutine(GiftBoxRewardCinematic* self, std::vector<int> order, float duration,
                                      float interval);
    engine::Handle<engine::GameObject> stage;
    engine::Handle<engine::RectTransform> coinTarget;
    bool started = false;
};

}  // namespace glasspin
