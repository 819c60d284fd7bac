#pragma once
// The pause button of the game screen: it opens the popup service's Pause popup.
#include "engine/core/object.hpp"

namespace glasspin {

class ButtonPause : public engine::Component {
public:
    void OnClick();
};

}  // namespace glasspin
