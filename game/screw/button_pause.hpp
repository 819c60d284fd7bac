#pragma once
// The pause button of the game screen. It opens the popup service's Pause popup when that
// popup's template exists; until the lose flow brings it, a minimal pause popup of the screen's
// own (resume or replay) stands in.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace glasspin {

class PopupPauseMinimal;

class ButtonPause : public engine::Component {
public:
    // The stand-in, made on first use under the popup service's layer.
    engine::Handle<PopupPauseMinimal> fallbackPopup;

    void OnClick();
};

}  // namespace glasspin
