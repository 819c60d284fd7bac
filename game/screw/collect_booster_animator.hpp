#pragma once
// Booster icons flying to where they are kept: one icon from the animator's place straight to the
// destination, or several that first burst out around it and then fly in one after another.
// Callers point it at an icon template and a landing element, then start a flight:
//
//     animator->Init(icon, button->iconTransform.Get());
//     animator->PlayCollectMultiple(3, [] { UIManager::Ins()->DisableBlocker(); });
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class CollectBoosterAnimator : public engine::Component {
public:
    // Makes one flying icon under `parent` and returns its element.
    using IconTemplate = std::function<engine::RectTransform*(engine::GameObject* parent)>;

    engine::Handle<engine::RectTransform> myTransform;
    float spawnRadius = 100.0f;
    float spawnInterval = 0.2f;
    float spawnTweenDuration = 0.2f;
    float collectDelay = 0.5f;
    float collectTweenDuration = 0.5f;
    IconTemplate iconPrefab;
    engine::Vector3 destination{};

    // The destination is the landing element's world position; the animator draws on top.
    void Init(IconTemplate icon, const engine::RectTransform* iconTransform);
    void Init(IconTemplate icon, engine::Vector3 destinationPoint);

    void PlayCollectSingle(std::function<void()> onComplete);
    void PlayCollectSingle(float scale, std::function<void()> onComplete);
    void PlayCollectMultiple(int amount, std::function<void()> onComplete);

    engine::Routine CollectSingleRoutine(std::function<void()> onComplete);
    engine::Routine CollectSingleRoutine(float scale, std::function<void()> onComplete);
    engine::Routine CollectMultipleRoutine(int amount, std::function<void()> onComplete);
    engine::Routine SpawnSingleRoutine(std::function<void()> onComplete);

    // Icons on their way.
    int FlyingCount() const { return flying; }

protected:
    void Awake() override;

private:
    engine::RectTransform* MakeIcon();
    // Flies the icon to the destination, then runs `onComplete` and destroys it.
    void FlyIn(engine::Handle<engine::RectTransform> icon, float scale, bool scaled, std::function<void()> onComplete);

    int flying = 0;
};

}  // namespace glasspin
