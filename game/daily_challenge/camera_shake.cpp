/*
 * Shakes by placing the transform at a fresh random offset from its starting pose each frame until
 * the duration has passed. Offsets are taken from that stored pose, so they don't add up to a
 * drift.
 */
#include "game/daily_challenge/camera_shake.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"

namespace glasspin {

void CameraShake::ShakePosition(float duration, float magnitude) { StartRoutine(PositionRoutine(duration, magnitude)); }

void CameraShake::ShakeRotation(float duration, float magnitude) { StartRoutine(RotationRoutine(duration, magnitude)); }

engine::Routine CameraShake::PositionRoutine(float duration, float magnitude) {
    engine::Transform& t = transform();
    const engine::Vector3 start = t.LocalPosition();
    engine::Random& random = engine::Random::Shared();
    for (float elapsed = 0; elapsed < duration; elapsed += static_cast<float>(engine::Engine::Current().deltaTime())) {
        // With a magnitude of 0.2, x and y each stay within 0.2 of the start; depth is kept.
        t.SetLocalPosition(start + engine::Vector3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0} * magnitude);
        co_await engine::NextFrame();
    }
    // Ends on the exact starting position; a duration of zero comes straight here.
    t.SetLocalPosition(start);
}

engine::Routine CameraShake::RotationRoutine(float duration, float magnitude) {
    engine::Transform& t = transform();
    const engine::Vector3 start = t.LocalEulerAngles();
    engine::Random& random = engine::Random::Shared();
    for (float elapsed = 0; elapsed < duration; elapsed += static_cast<float>(engine::Engine::Current().deltaTime())) {
        // Rolls about z alone, by up to `magnitude` degrees either way.
        t.SetLocalEulerAngles({start.x, start.y, start.z + magnitude * random.Range(-1.0f, 1.0f)});
        co_await engine::NextFrame();
    }
    t.SetLocalEulerAngles(start);
}

}  // namespace glasspin
