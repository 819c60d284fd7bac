#pragma once
// A glass-picking overlay: while it is open, a tap on a plate breaks it (GlassBroken) and a tap
// on empty space closes it. It spends no hammer. Closing one that was never opened does nothing.
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"

namespace glasspin {

class PopupBreakGlass : public PopupBase {
public:
    int glassLayer = 0;
    Event<> GlassBroken;

    void Close() override;

protected:
    void Update() override;
};

}  // namespace glasspin
