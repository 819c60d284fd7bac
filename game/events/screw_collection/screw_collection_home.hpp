#pragma once
// Puts the screw collection into the home scene: its entry, popups and start-sequence steps.
namespace glasspin {

void RegisterScrewCollection();

}  // namespace glasspin
