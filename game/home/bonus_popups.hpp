#pragma once
// The templates of the daily bonus, the spin wheel and the card-pick bonus popups.

namespace glasspin {

void RegisterBonusPopups();

}  // namespace glasspin
