#include "game/screw/popup_break_glass.hpp"

#include "engine/input/input.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/glass.hpp"

namespace glasspin {

void PopupBreakGlass::Update() {
    // Shown without being opened (built active, or made visible from outside): it takes no tap,
    // so it can never be closed without having been opened.
    if (!IsOpen() || !engine::Input::GetMouseButtonDown(0)) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()), hit,
                                  ButtonBreakGlass::kRayLength, glassLayer)) {
        Close();
        return;
    }
    Glass* glass = hit.collider ? hit.collider->GetComponentInParent<Glass>() : nullptr;
    CoreManager* core = CoreManager::Find();
    if (!glass || !core || !core->BreakGlass(glass)) return;
    GlassBroken.Invoke();
    Close();
}

void PopupBreakGlass::Close() {
    if (!IsOpen()) return;
    PopupBase::Close();
    GlassBroken.Clear();
}

}  // namespace glasspin
