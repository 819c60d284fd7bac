#pragma once
// The base of widgets a player presses: an interactable flag (with every canvas group above),
// a pressed state and state colours on a target graphic.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.88f, 0.88f, 0.9f, 1.0f};
    Color disabled{0.72f, 0.72f, 0.76f, 0.6f};
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    ColorBlock colors;

    // The graphic that shows the state colours; the object's own graphic unless set.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const { return target_.Get(); }
    // Its own flag and every canvas group above agree, and it is active.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    // The press began or ended (also when the widget stops being interactable mid-press).
    virtual void OnPressChanged(bool /*pressed*/) {}
    void ApplyState();

private:
    void SetPressed(bool pressed);
    Handle<Graphic> target_;
    bool pressed_ = false;
};

}  // namespace engine
