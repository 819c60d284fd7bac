/*
 * Turns a board piece into a loose physics body and launches it, with a random factor of 0.9 to
 * 1.1 on mass, gravity, torque and force so that pieces thrown together do not move alike.
 */
#include "game/daily_challenge/fly_off.hpp"

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace glasspin {

void FlyOff(engine::GameObject& piece, float mass, float gravity, float& force, float torque, float explosionX) {
    engine::Random& random = engine::Random::Shared();
    auto* body = piece.AddComponent<engine::Rigidbody2D>();
    body->mass = mass * random.Range(0.9f, 1.1f);
    body->gravityScale = gravity * random.Range(0.9f, 1.1f);
    // One random sign sets both the spin direction and the side of the launch point.
    const float s = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    body->AddTorque(torque * random.Range(0.9f, 1.1f) * s);
    const float r = random.Range(0.2f, 1.0f);
    force *= random.Range(0.9f, 1.1f);
    const engine::Vector3 p = piece.transform().Position();
    const engine::Vector2 from{explosionX * r * s, -10.0f};
    engine::Vector2 dir{p.x - from.x, p.y - from.y};
    const float len = dir.Magnitude();
    // A piece exactly on the launch point gets a zero direction, hence no impulse.
    dir = len > 1e-5f ? dir / len : engine::Vector2{};
    body->AddForce(dir * force, engine::ForceMode2D::Impulse);
    engine::Object::Destroy(&piece, 5.0f);
}

}  // namespace glasspin
