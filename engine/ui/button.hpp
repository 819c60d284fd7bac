#pragma once
// A button: a click event, a press that shrinks it a little (to pressedScale, 0.95 by the guide)
// and springs back on release. UiFactory::CreateButton makes the game's pill-shaped looks.
#include "engine/tween/tween.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;
    float pressedScale = 0.95f;
    float pressSeconds = 0.06f;
    float releaseSeconds = 0.14f;

    // Sends onClick as a click would, when interactable.
    void Click();
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnPressChanged(bool pressed) override;
    void OnDestroy() override;

private:
    TweenHandle scaleTween_;
    Vector3 restScale_{1, 1, 1};
    bool scaled_ = false;
};

}  // namespace engine
