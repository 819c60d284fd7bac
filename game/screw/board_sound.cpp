/*
 * Thin wrappers pass the board's sounds and medium haptics to the shared managers; the scene test
 * answers false while no engine exists, before asking for its active scene.
 */
#include "game/screw/board_sound.hpp"

#include "engine/core/engine.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/vibration_manager.hpp"

namespace glasspin {

void PlayBoardSound(SoundId id, int volume) { AudioManager::Ins()->PlaySound(id, volume); }

void VibrateBoard() { VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium); }

bool IsGameScene() {
    if (!engine::Engine::Exists()) return false;
    return engine::Engine::Current().ActiveScene().Name() == SceneName(SceneId::Game);
}

}  // namespace glasspin
