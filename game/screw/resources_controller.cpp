/*
 * Builds the screw mode's colour tables, object templates and animation controllers in code. Awake
 * fills the tables and stores factories; a factory call then creates a fresh object tree with its
 * parts already wired to each other. Controllers are made on first request and shared by the
 * animators that receive them. Tracks and events are joined to objects purely by name, so a name
 * changed in a controller must also change in the binding or the trigger that uses it.
 */
#include "game/screw/resources_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics3d/physics.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/box_view.hpp"
#include "game/screw/hole_in_box.hpp"
#include "game/screw/hole_view.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/screw_view.hpp"
#include "game/screw/board_art_traps.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {
namespace {

// Sets how many plate colours are tabled, not how many layers may exist: GlassMat asks board_art
// directly for a layer past the table.
constexpr int kGlassTints = 10;
const engine::Vector3 kTemplateBoxEuler{90, 180, 0};

// The body, collider, view and bomb come first because the Screw component keeps pointers to them;
// MakeTrapParts runs last, on a screw that is already wired. The result has no hole, plate or
// colour until OnInit.
Screw* MakeScrew() {
    engine::GameObject* go = engine::GameObject::Create("Screw");
    go->layer = BoardLayers::kScrew;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Tweens move the screw, so the body is kinematic and free of gravity; otherwise the
    // simulation would pull it away from its hole.
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    auto* collider = go->AddComponent<engine::SphereCollider>();
    collider->radius = BoardMetrics::kScrewColliderRadius;
    auto* view = go->AddComponent<ScrewView>();
    view->sortingOrder = 10;

    engine::GameObject* bomb = engine::GameObject::Create("Bomb", go);
    auto* bombView = bomb->AddComponent<BombView>();
    // One above the screw's own 10, to keep the bomb in front of the head it sits on.
    bombView->sortingOrder = 11;

    auto* anim = go->AddComponent<engine::Animator>(ResourcesController::ScrewAnimation());
    auto* screw = go->AddComponent<Screw>();
    screw->rb = rb;
    screw->boxCol = collider;
    screw->screwAnim = anim;
    screw->screwRend = view;
    screw->glassLayer = BoardLayers::kGlassMask;
    screw->trapLayer = BoardLayers::kTrapMask;
    screw->bomb_Obj = bomb;
    view->screw = screw;
    bombView->screw = screw;

    // The empty path means the animated object itself. Path and property must match the Track("",
    // "flash") call in ScrewAnimation, or the flash value never reaches the view.
    anim->BindFloat("", "flash", [view](float v) { view->flash = v; });
    anim->On("SetFlash", [screw] { screw->SetFlash(); });
    anim->On("ResetFlash", [screw] { screw->ResetFlash(); });
    anim->On("PlayBeepBeep", [screw] { screw->PlayBeepBeep(); });
    // A flash cut short by another state (a bomb step) would never reach its ResetFlash and leave
    // the screw untappable for good.
    anim->onStateEnter = [screw, view](std::string_view state) {
        // Flash is left out because it carries its own ResetFlash at 0.6 s. When it ends normally,
        // Idle is entered and the reset runs a second time, so ResetFlash must stay harmless when
        // repeated.
        if (state == "Flash") return;
        screw->ResetFlash();
        view->flash = 0;
    };
    // OnInit shows the bomb again for a screw whose trap is Bomb.
    bomb->SetActive(false);
    MakeTrapParts(screw);
    return screw;
}

BoxScrew* MakeBoxOf(int holes, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Box" + std::to_string(holes), parent);
    auto* box = go->AddComponent<BoxScrew>();
    auto* view = go->AddComponent<BoxView>();
    view->box = box;
    view->holeCount = holes;
    box->meshRend = view;
    // The holes are laid out for the conveyor's default box rotation, so they face the viewer.
    const engine::Quaternion toLocal = engine::Quaternion::Euler(kTemplateBoxEuler).Inverse();
    box->list_holes.reserve(static_cast<std::size_t>(holes));
    for (int i = 0; i < holes; ++i) {
        // Centres the row on the box: three holes stand at -1, 0 and 1 spacings, four at -1.5,
        // -0.5, 0.5 and 1.5.
        const float x = (static_cast<float>(i) - static_cast<float>(holes - 1) * 0.5f) * BoardMetrics::kBoxHoleSpacing;
        engine::GameObject* h = engine::GameObject::Create("Hole" + std::to_string(i), go);
        // The offset is given as the viewer sees it and turned into box space by the inverse
        // rotation. The -0.01 lifts the holes slightly off the box face, toward the viewer.
        h->transform().SetLocalPosition(toLocal * engine::Vector3{x, 0, -0.01f});
        engine::GameObject* rim = engine::GameObject::Create("HeartBorder", h);
        auto* hole = h->AddComponent<HoleInBox>();
        hole->trans = &h->transform();
        hole->heartBorder = rim;
        hole->screwLayer = BoardLayers::kScrewMask;
        auto* hv = h->AddComponent<HoleView>();
        hv->hole = hole;
        hv->radius = BoardMetrics::kBoxHoleRadius;
        hv->sortingOrder = 1;
        hole->meshRend = hv;
        rim->SetActive(false);
        box->list_holes.push_back(hole);
    }
    engine::GameObject* lid = engine::GameObject::Create("Lid", go);
    // The lid waits at its open height, inactive, so whatever closes the box has to activate it
    // before moving it.
    lid->transform().SetLocalPosition({0, BoxScrew::kLidOpenY, 0});
    auto* lidView = lid->AddComponent<LidView>();
    lidView->boxView = view;
    lidView->sortingOrder = 20;
    lid->SetActive(false);
    box->box_lid = lid;

    auto* anim = go->AddComponent<engine::Animator>(ResourcesController::BoxAnimation());
    anim->BindFloat("", "squash", [view](float v) { view->squash = v; });
    // Close is the controller's default state, so an animator left enabled would squash the box as
    // soon as it is made. Enabling it is what starts the closing.
    anim->SetEnabled(false);
    return box;
}

}  // namespace

// The vectors are cleared before they are filled, so a repeated call gives the same tables and no
// doubled entries.
void ResourcesController::Awake() {
    glassMats.clear();
    for (int layer = 0; layer < kGlassTints; ++layer) glassMats.push_back(board_art::PlateColorForLayer(layer));
    for (int c = 0; c < kScrewColorCount; ++c) {
        screwMats[static_cast<std::size_t>(c)] = board_art::ScrewColorValue(static_cast<ScrewColor>(c));
        // Boxes take the screw colours, which is how a player matches a screw to its box.
        boxMats[static_cast<std::size_t>(c)] = screwMats[static_cast<std::size_t>(c)];
    }
    screwPrefab = MakeScrew;
    key_lock_mats.clear();
    for (std::size_t i = 0; i < board_art::KeyLockColorCount(); ++i)
        key_lock_mats.push_back(board_art::KeyLockColor(static_cast<int>(i)));
    box_prefabs.clear();
    // The order matters: MakeBox finds a template at hole count minus two. Each lambda captures
    // its own copy of the count.
    for (int holes = 2; holes <= 4; ++holes)
        box_prefabs.push_back([holes](engine::GameObject* parent) { return MakeBoxOf(holes, parent); });
}

// Layer -1 reads entry 0, layer 9 the last entry, and layer 10 is computed by board_art. Before
// Awake has run the table is empty and the colour is computed too.
engine::Color ResourcesController::GlassMat(int layer) const {
    if (glassMats.empty()) return board_art::PlateColorForLayer(layer);
    const std::size_t i = static_cast<std::size_t>(std::max(0, layer));
    return i < glassMats.size() ? glassMats[i] : board_art::PlateColorForLayer(layer);
}

// Three holes give index 1. One hole gives -1 and five give 3, both outside the table, so the
// caller gets null and must check for it.
BoxScrew* ResourcesController::MakeBox(int holeAmount, engine::GameObject* parent) const {
    const int index = holeAmount - 2;
    if (index < 0 || index >= static_cast<int>(box_prefabs.size())) return nullptr;
    return box_prefabs[static_cast<std::size_t>(index)](parent);
}

std::shared_ptr<const engine::AnimatorController> ResourcesController::ScrewAnimation() {
    // One constant controller serves all screws, so anything that differs per screw belongs in its
    // Animator or Screw. BombWarning loops, which repeats the beep every 0.5 s. Screw::ChangeAnim
    // fires the AnyState triggers by these names.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("Screw")
            .State("Idle", 0)
            .State("Flash", 0.6f)
            .Track("", "flash")
            .Key(0, 0.0f).Key(0.1f, 1.0f).Key(0.2f, 0.1f).Key(0.3f, 1.0f).Key(0.4f, 0.1f).Key(0.5f, 0.8f).Key(0.6f, 0.0f)
            .Event(0, "SetFlash")
            .Event(0.6f, "ResetFlash")
            .OnEnd("Idle")
            .State("BombWarning", 0.5f)
            .Loop()
            .Track("Bomb", engine::TrackProperty::Scale)
            .Key(0, {1, 1, 1}).Key(0.25f, {1.18f, 1.18f, 1}).Key(0.5f, {1, 1, 1})
            .Event(0, "PlayBeepBeep")
            .State("BombPop", 0.25f)
            .Track("Bomb", engine::TrackProperty::Scale)
            .Key(0, {1, 1, 1}).Key(0.1f, {1.25f, 1.25f, 1}).Key(0.25f, {1, 1, 1})
            .AnyState("flash", "Flash")
            .AnyState("bomb_warning", "BombWarning")
            .AnyState("bomb_pop", "BombPop")
            .AnyState("idle", "Idle")
            .Default("Idle")
            .Build();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> ResourcesController::BoxAnimation() {
    // The squash reaches its full value at 0.08 s and eases off until 0.25 s, a quick hit with a
    // slower release.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("BoxClose")
            .State("Close", 0.25f)
            .Track("", "squash")
            .Key(0, 0.0f).Key(0.08f, 1.0f).Key(0.25f, 0.0f)
            .Default("Close")
            .Build();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> ResourcesController::HammerAnimation() {
    // The hammer draws back from 30 to 60 degrees by 0.3 s and strikes 0 at 0.45 s, the moment
    // BreakGlass fires. Move that key and the event together, or the glass breaks before or after
    // the blow. OnDespawn comes with the last key.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("Hammer")
            .State("Slam", 0.9f)
            .Track("", engine::TrackProperty::Scale)
            .Key(0, {0.6f, 0.6f, 1}).Key(0.15f, {1, 1, 1})
            .Track("", engine::TrackProperty::Rotation)
            .Key(0, 30.0f).Key(0.3f, 60.0f).Key(0.45f, 0.0f, engine::Ease::InQuad).Key(0.6f, 10.0f).Key(0.9f, 5.0f)
            .Event(0.45f, "BreakGlass")
            .Event(0.9f, "OnDespawn")
            .Default("Slam")
            .Build();
    return controller;
}

}  // namespace glasspin
