#pragma once
// Sounds and haptics of the board, through the run's audio and haptics services.
#include "game/core/audio_manager.hpp"

namespace glasspin {

void PlayBoardSound(SoundId id, int volume = 100);
void VibrateBoard();
// The screw board is played in the game scene; elsewhere (a preview) screws register nowhere.
bool IsGameScene();

}  // namespace glasspin
