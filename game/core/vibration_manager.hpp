#pragma once
// Haptic feedback with one impact strength, under the player's `isVibrationEnabled`, which the
// settings popup flips before calling ToggleVibration. Made in the loading scene, kept for the run.
//
//     VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
#include "engine/audio/haptics.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

struct GameData;

class VibrationManager : public Singleton<VibrationManager> {
public:
    // Once, at start-up: the same as ToggleVibration.
    void Initialize();
    // Sets the haptics' global switch from `isVibrationEnabled`.
    void ToggleVibration();
    // One pulse of `strength` while `isVibrationEnabled` is set; nothing otherwise, and no
    // fallback to a plain vibration. Every caller asks for Medium.
    void Vibrate(engine::HapticImpact strength = engine::HapticImpact::Medium);

private:
    static GameData& gameData();
};

}  // namespace glasspin
