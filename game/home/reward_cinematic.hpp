#pragma once
// The home scene's reward show: the screen dims, the rewards pop in on a circle, a tap (or, with
// the auto claim, one second of real time) claims them, and each flies away and is credited as it
// arrives. Callers chain the set-up, the add calls and the layout:
//
//     form->RewardCinematic()->SetupCinematic("daily_bonus", false).AddCoin(150).AddHammer(1).ArrangeCircle();
//
// An amount of 0 adds nothing. A show with no rewards ends at once. The caller polls IsComplete.
#include <string_view>
#include <vector>

#include "game/home/reward_show_base.hpp"

namespace glasspin {

class RewardCinematic : public RewardShowBase {
public:
    float minRadius = 220;
    float maxRadius = 380;
    engine::Vector2 center{0, 80};
    // The slots the layout considers, in layout order.
    std::vector<engine::Handle<engine::RectTransform>> rewardTransforms;

    // The show on its own canvas over the screen it is made in.
    static RewardCinematic* Build(engine::GameObject* parent, const RewardTargets& targets);

    RewardCinematic& SetupCinematic(std::string_view placement, bool autoClaim);
    RewardCinematic& AddCoin(int amount);
    RewardCinematic& AddInfiniteLife(int seconds);
    RewardCinematic& AddExtraHole(int amount);
    RewardCinematic& AddHammer(int amount);
    RewardCinematic& AddDoubleToolbox(int amount);
    RewardCinematic& AddMagnet(int amount);
    void ArrangeCircle();

    // The circle's places for n of S slots.
    static std::vector<engine::Vector2> CirclePositions(int n, int slotCount, float minRadius, float maxRadius,
                                                        engine::Vector2 center);

protected:
    void StartLive(const Request& request) override;
    bool PopsIconsIn() const override { return true; }
    void OnDestroy() override;

private:
    static engine::Routine ShowRoutine(RewardCinematic* self, unsigned serial, bool autoClaim);
    engine::TweenHandle autoClaimTimer;
};

}  // namespace glasspin
