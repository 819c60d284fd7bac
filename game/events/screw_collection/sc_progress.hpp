#pragma once
// A progress bar of the screw collection: the current milestone's count and reward, and the
// count that moves won screws into it. The count itself belongs to SCManager: a bar only runs
// it while it holds it, so the home button's bar and the popup's never pay one milestone twice.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/reward_configs.hpp"

namespace engine {
class GameObject;
class Image;
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class RewardCinematic;

class SCProgress : public engine::Component {
public:
    static constexpr const char* kPlacement = "screw_collection";
    float increaseDuration = 0.5f;
    float rewardScaleDuration = 0.25f;
    // The first screw may never arrive (no particle drawn, a stalled frame): the count goes on
    // after this long instead of holding the blocker up.
    float particleWaitLimit = 2.0f;
    engine::Handle<engine::ParticleEmitter> screwPi;
    engine::Handle<RewardCinematic> rewardCinematic;
    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::RectTransform> rewardRt;
    engine::Handle<engine::Image> rewardImage;
    engine::Handle<engine::Text> rewardAmountText;
    bool isFirstParticleFinish = false;
    SCRewardConfig currentRewardConfig;

    bool IsCollectComplete() const { return collectComplete; }
    void Init();
    void InitComplete();
    void SetProgress(int collected);
    void SetReward(SCRewardType type, int amount);
    void StartCollect();
    void OnFirstParticleFinish() { isFirstParticleFinish = true; }
    // Hands the owed milestone rewards to `show`, each leaving the owed list as it is credited.
    static bool PayOwed(RewardCinematic* show);
    static const char* RewardSprite(SCRewardType type);
    // "x2" for boosters, the duration for unlimited lives, the plain number for coins.
    static std::string AmountText(SCRewardType type, int amount);
    // "1h 30m ", "1m 30s".
    static std::string FromSecondsToDuratonString(int seconds);
    // Builds a bar of `size` under `parent`, its particle drawn on `overlay`.
    static SCProgress* Build(engine::GameObject* parent, engine::Vector2 size, engine::GameObject* overlay,
                             RewardCinematic* show);

protected:
    void OnDisable() override;

private:
    void ScaleReward(float scale);
    void RaiseBlocker();
    void LowerBlocker();
    void Finish();
    static engine::Routine Collecting(SCProgress* self);
    bool collectComplete = true;
    int blocks = 0;
};

}  // namespace glasspin
