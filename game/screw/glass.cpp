/*
 * Turns the number of live screws in a plate's holes into its physical state. OnInitGlass fixes
 * the plate, sets its colour and depth and collects its holes; CheckHoldForHinge later recounts
 * the screws and chooses between fixed, hinged and falling, so the hole list must be complete by
 * then. A plate ends in the destroy zone or in OnBroke, which moves the pieces and holes out of
 * the plate's object before destroying it.
 */
#include "game/screw/glass.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "game/core/constant.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/plate_view.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/resources_controller.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {

// Each outline point yields a front and a back point, so 4 corners become 8, and a thickness of
// 0.2 puts them at -0.1 and 0.1. The points carry no faces, so the outline must be convex for the
// solid to match it.
std::vector<engine::Vector3> ExtrudeOutline(const std::vector<engine::Vector2>& outline, float thickness) {
    std::vector<engine::Vector3> points;
    points.reserve(outline.size() * 2);
    for (engine::Vector2 p : outline) {
        points.push_back({p.x, p.y, -thickness * 0.5f});
        points.push_back({p.x, p.y, thickness * 0.5f});
    }
    return points;
}

void Glass::Start() { OnInitGlass(); }

void Glass::OnInitGlass() {
    // Kinematic until a screw count says otherwise, so gravity and contacts cannot move a plate
    // that is still held.
    if (rb) rb->SetKinematic(true);
    const Level* level = CurrentLevel();
    const bool ownColours = level && level->setGlassColorByDefault;
    const bool layerColours = IsGameScene() && !ownColours;
    for (const auto& handle : glass_meshrends) {
        GlassPieceView* piece = Live(handle);
        if (!piece) continue;
        if (layerColours) {
            piece->color = ResourcesController::Ins()->GlassMat(layer);
            // A higher queue draws later, so nearer plates cover deeper ones: layer 0 gets 4001
            // and layer 3 gets 3701.
            piece->renderQueue = 4001 - 100 * layer;
        } else {
            piece->color = authoredColor;
        }
    }
    engine::Vector3 local = transform().LocalPosition();
    // Layer 3 lies at 1.2. The 0.4 step is twice the default thickness, which leaves a gap between
    // neighbouring plates.
    local.z = static_cast<float>(layer) * kLayerDepth;
    transform().SetLocalPosition(local);
    for (HoleOnGlass* hole : gameObject()->GetComponentsInChildren<HoleOnGlass>()) {
        hole->OnInit(this);
        // Skips holes already listed, so a second call adds no duplicates. A hole listed twice
        // would count its screw twice, and the plate would stay fixed on its last screw.
        const bool known = std::any_of(list_holes.begin(), list_holes.end(),
                                       [hole](const engine::Handle<HoleOnGlass>& h) { return h.Refers(hole); });
        if (!known) list_holes.push_back(engine::HandleOf(hole));
    }
}

int Glass::HoleHasScrew() const {
    int n = 0;
    for (const auto& handle : list_holes)
        if (const HoleOnGlass* h = Live(handle); h && Live(h->screw)) ++n;
    return n;
}

// Searches from the end and returns -1 when no screw is left. CheckHoldForHinge calls it only
// after counting exactly one screw, so there the result is a valid index.
int Glass::FindHoleHasScrew() const {
    for (int i = static_cast<int>(list_holes.size()) - 1; i >= 0; --i)
        if (const HoleOnGlass* h = Live(list_holes[static_cast<std::size_t>(i)]); h && Live(h->screw)) return i;
    return -1;
}

void Glass::EnableHingeJoint() {
    hinge = gameObject()->AddComponent<engine::HingeJoint>();
    // Keeps the joint from working out its own anchor, which would override the one
    // CheckHoldForHinge sets.
    hinge->autoConfigureConnectedAnchor = false;
    if (rb) {
        rb->SetKinematic(false);
        // The board is seen along +z: the plate swings in the screen plane and never in depth.
        rb->SetConstraints(engine::FreezePositionZ | engine::FreezeRotationX | engine::FreezeRotationY);
    }
}

void Glass::DisableHingeJoint() {
    if (!hinge) return;
    // Disabled before it is destroyed, so the joint stops holding at once even if the destruction
    // is carried out later. Clearing the pointer makes IsSwinging false.
    hinge->SetEnabled(false);
    engine::Object::Destroy(hinge);
    hinge = nullptr;
}

void Glass::CheckHoldForHinge() {
    if (!rb) return;
    const int n = HoleHasScrew();
    if (n == 1) {
        if (!hinge) EnableHingeJoint();
        const HoleOnGlass* pin = Live(list_holes[static_cast<std::size_t>(FindHoleHasScrew())]);
        const Screw* screw = pin ? Live(pin->screw) : nullptr;
        hinge->connectedBody = screw ? screw->rb : nullptr;
        // The pivot is the hole's position within the plate, tied to the origin of the screw's
        // body, so the plate hangs from the screw itself.
        hinge->anchor = pin ? pin->transform().LocalPosition() : engine::Vector3{};
        hinge->connectedAnchor = {};
        // Along the view direction, so the plate swings in the screen plane.
        hinge->axis = {0, 0, 1};
        // Comes after the body, anchors and axis are set, so the joint takes them over together.
        hinge->Apply();
        rb->SetUseGravity(true);
    } else if (n == 0) {
        DisableHingeJoint();
        // Moves the plate to the falling layer, so it follows that layer's collision rules instead
        // of those for plates still on the board.
        gameObject()->layer = BoardLayers::kFallingGlass;
        rb->SetUseGravity(true);
        rb->SetKinematic(false);
        rb->SetConstraints(engine::FreezePositionZ | engine::FreezeRotationX | engine::FreezeRotationZ);
    } else {
        // Two or more screws are left: the plate is still kinematic from OnInitGlass and needs no
        // joint.
        DisableHingeJoint();
        rb->SetUseGravity(false);
    }
}

void Glass::OnCollisionEnter(const engine::Collision& collision) {
    if (CoreManager::HasInstance() && CoreManager::Ins()->IsEndGame()) return;
    if (collision.gameObject && collision.gameObject->CompareTag(Constant::TAG_DESTROYZONE))
        engine::Object::Destroy(gameObject());
    const bool first = engine::Random::Shared().Range(0, 2) == 0;
    PlayBoardSound(first ? SoundId::Glass_Collide : SoundId::Glass_Collide2, 50);
}

void Glass::OnBroke() {
    Level* level = CurrentLevel();
    engine::GameObject* root = level ? level->gameObject() : nullptr;
    engine::Random& random = engine::Random::Shared();
    for (const auto& handle : glass_meshrends) {
        GlassPieceView* piece = Live(handle);
        if (!piece) continue;
        engine::GameObject* go = piece->gameObject();
        // Moved out with its world position kept, because a piece left under the plate would be
        // destroyed with it at the end. Without a level the parent is null.
        go->SetParent(root, true);
        go->layer = BoardLayers::kShard;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = kPieceMass;
        body->SetConstraints(engine::FreezePositionZ);
        auto* shape = go->AddComponent<engine::ConvexCollider>();
        shape->points = ExtrudeOutline(piece->outline, thickness);
        const float a = random.Range(-2.0f, 2.0f);
        const float b = random.Range(1.0f, 2.0f);
        // The sideways push is between -200 and 200 and the upward one between 100 and 200, so
        // pieces scatter both ways but start upwards.
        body->AddForce({100.0f * a, 100.0f * b, 0.0f});
        piece->Break();
    }
    for (const auto& handle : list_holes) {
        HoleOnGlass* hole = Live(handle);
        if (!hole) continue;
        // Detached before the plate is destroyed, so a hole whose screw is still in place outlives
        // it.
        hole->gameObject()->SetParent(nullptr, true);
        if (Screw* screw = Live(hole->screw)) {
            // It stays where it is and can still be tapped; its hole goes when it leaves.
            if (screw->boxCol) screw->boxCol->SetTrigger(true);
        } else {
            engine::Object::Destroy(hole->gameObject());
        }
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace glasspin
