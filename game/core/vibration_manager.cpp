/*
 * Gates haptic pulses by the game data's vibration flag and copies that flag into the engine's
 * haptics switch.
 */
#include "game/core/vibration_manager.hpp"

#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"

namespace glasspin {

GameData& VibrationManager::gameData() { return DataManager::Ins()->gameData; }

void VibrationManager::Initialize() { ToggleVibration(); }

void VibrationManager::ToggleVibration() { engine::Haptics::Instance().SetEnabled(gameData().isVibrationEnabled); }

void VibrationManager::Vibrate(engine::HapticImpact strength) {
    // Read afresh for each pulse, so switching the flag off silences pulses even before
    // ToggleVibration runs.
    if (!gameData().isVibrationEnabled) return;
    engine::Haptics::Instance().Pulse(strength);
}

}  // namespace glasspin
