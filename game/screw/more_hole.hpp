#pragma once
// The extra-hole spot on the board: a "+" over the next closed extra hole that opens the
// use-extra-hole popup. It hides below the extra hole's unlock level and once every extra hole
// it can offer is open; a UI element kept over it takes the taps and receives flying icons.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/screw/collect_booster_animator.hpp"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace glasspin {

class MoreHole : public engine::Component {
public:
    // Hides once more than this many extra holes are open.
    static constexpr int kMaxOpened = 2;
    static constexpr float kIntroduceIconScale = 0.32f;

    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::GameObject> myTransform;
    engine::Handle<engine::RectTransform> canvasTransform;
    CollectBoosterAnimator::IconTemplate iconPrefab;
    engine::Handle<engine::RectTransform> iconDestination;
    engine::Handle<CollectBoosterAnimator> collectBoosterAnimator;

    void OnClick();
    void CheckIntroduce();
    void UpdateUIPosition();
    // Whether the spot (and its UI element) is shown.
    bool IsShown() const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Hide();
    // Moves the spot onto the next closed extra hole; false when none is left to offer.
    bool Follow();
};

}  // namespace glasspin
