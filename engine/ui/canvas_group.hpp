#pragma once
// Alpha and interaction for a whole subtree: a fading popup, a disabled panel.
//
// Alpha multiplies down the tree; interactable and blocksRaycasts hold only if every group above
// agrees. A group with ignoreParentGroups starts afresh from its own values.
#include "engine/core/object.hpp"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    // false: widgets below take no clicks or values (they still block what is behind them).
    bool interactable = true;
    // false: nothing below is hit by raycasts, so pointers reach what is behind.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups above (and on) `go` let its widgets be used.
    static bool AllowsInteraction(const GameObject* go);
    // The alpha the groups above (and on) `go` give it.
    static float InheritedAlpha(const GameObject* go);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
