/*
 * Makes the screw a plate hole starts with and asks the physics world whether a plate lies over
 * the hole.
 */
#include "game/screw/hole_on_glass.hpp"

#include "engine/physics3d/physics.hpp"
#include "game/screw/resources_controller.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {

void HoleOnGlass::OnInit(Glass* glass) {
    if (!hasScrewInit) return;
    // Whatever is not Normal becomes Heart before the type is handed to the screw.
    if (holeType != ScrewType::Normal) holeType = ScrewType::Heart;
    Screw* made = ResourcesController::Ins()->screwPrefab();
    if (!made) return;
    screw = engine::HandleOf(made);
    made->startHoleId = id;
    std::vector<HoleOnGlass*> connected;
    for (const auto& h : holes_connected)
        if (HoleOnGlass* c = h.Get()) connected.push_back(c);
    Rope* tied = Live(rope);
    if (tied) {
        // The rope hangs at the depth of its holes.
        engine::Vector3 p = tied->transform().Position();
        p.z = transform().Position().z;
        tied->transform().SetPosition(p);
    }
    made->OnInit(this, screwColor, glass, holeType, tied, trap, bombCountdown, isOpenFirst, connected);
}

bool HoleOnGlass::IsVisible() const {
    const engine::Vector3 p = transform().Position();
    // The capsule's axis starts 0.3 in front of the hole, so with its radius of 0.25 it comes no
    // nearer than 0.05: for a hole at z = 1 it reaches from z = 0.95 out to -4.25.
    return engine::Physics::CheckCapsule(p - engine::Vector3{0, 0, 0.3f}, p - engine::Vector3{0, 0, 5.0f}, 0.25f,
                                         glassLayer);
}

}  // namespace glasspin
