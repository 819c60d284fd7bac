/*
 * Sets up a box hole's heart rim and hides it once a screw settles.
 */
#include "game/screw/hole_in_box.hpp"

namespace glasspin {

void HoleInBox::OnInit(ScrewColor color, ScrewType type) {
    // Any type but Normal becomes Heart.
    holeType = type != ScrewType::Normal ? ScrewType::Heart : ScrewType::Normal;
    if (holeType != ScrewType::Heart) return;
    if (heartBorder) heartBorder->SetActive(true);
    heartBorder_rend = color;
}

void HoleInBox::OnScrewPulledDown() {
    if (heartBorder) heartBorder->SetActive(false);
}

}  // namespace glasspin
