#pragma once
// A glass plate: held while two or more of its screws remain, swinging on its last screw, falling
// out of the board when that one leaves. A nearer plate covers the screws of the plates behind it.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics.hpp"

namespace glasspin {

class GlassPieceView;
class HoleOnGlass;

// The outline as a convex solid `thickness` deep, centred on the plate's depth.
std::vector<engine::Vector3> ExtrudeOutline(const std::vector<engine::Vector2>& outline, float thickness);

class Glass : public engine::Component, public engine::CollisionReceiver {
public:
    std::vector<engine::Handle<HoleOnGlass>> list_holes;
    engine::HingeJoint* hinge = nullptr;
    engine::Rigidbody* rb = nullptr;
    // 0 for the plate nearest the viewer, larger numbers deeper.
    int layer = 0;
    // The plate's glass pieces; each is its own object so it can fly off when the plate breaks.
    std::vector<engine::Handle<GlassPieceView>> glass_meshrends;
    // The plate's convex outline in its own space.
    std::vector<engine::Vector2> outline;
    float thickness = 0.2f;
    // The tint the pieces get when the level keeps its own colours.
    engine::Color authoredColor{0.6f, 0.8f, 1.0f, 1.0f};
    static constexpr float kLayerDepth = 0.4f;
    // Pieces fly off with this mass, so the push of a break carries them clear of the board.
    static constexpr float kPieceMass = 0.3f;

    void OnInitGlass();
    // The hold rule, after a screw has left the plate.
    void CheckHoldForHinge();
    int HoleHasScrew() const;
    int FindHoleHasScrew() const;
    void EnableHingeJoint();
    void DisableHingeJoint();
    // The hammer breaks the plate: its pieces fly, its screws stay where they are.
    void OnBroke();

    void OnCollisionEnter(const engine::Collision& collision) override;

    bool IsSwinging() const { return hinge != nullptr; }

protected:
    void Start() override;
};

}  // namespace glasspin
