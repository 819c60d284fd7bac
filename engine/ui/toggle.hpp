#pragma once
// An on/off widget. It can show a checkmark (faded in when on) and/or work as a switch: a knob
// that slides across a track whose colour follows the state.
#include "engine/core/handle.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Graphic;
class Image;
class RectTransform;

class Toggle : public Selectable, public PointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    // Seconds the knob and colours take to follow a change; 0 jumps.
    float transitionSeconds = 0.14f;
    Color onColor = Color::Hex(0x3CC46A);
    Color offColor = Color::Hex(0xC9C4E3);

    bool IsOn() const { return isOn_; }
    // Sends onValueChanged when the value changes and `notify` holds.
    void SetIsOn(bool on, bool notify = true);
    void SetCheckmark(Graphic* checkmark);
    // The knob's anchors move from the track's left edge to its right; `inset` keeps it off the edges.
    void SetSwitch(RectTransform* knob, Image* track, float inset = 6);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    void Show(float t);
    bool isOn_ = false;
    float shown_ = 0;  // 0 off .. 1 on, as drawn
    float inset_ = 6;
    Handle<Graphic> checkmark_;
    Handle<RectTransform> knob_;
    Handle<Image> track_;
};

}  // namespace engine
