#pragma once
// A hole of a colour box; a heart hole shows a heart rim in the box colour until it is covered.
#include "game/screw/hole.hpp"

namespace glasspin {

class HoleInBox : public Hole {
public:
    engine::GameObject* heartBorder = nullptr;
    // The rim's colour: the colour of the screws that fill the box.
    ScrewColor heartBorder_rend = ScrewColor::a;

    void OnInit(ScrewColor color, ScrewType type);
    void OnScrewPulledDown() override;
};

}  // namespace glasspin
