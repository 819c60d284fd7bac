/*
 * Runs a tap mode in which the next press on a glass plate breaks it. ExecuteBooster sets
 * isExecuting, blocks board input through CoreManager and fires OnExecuted; while the flag is set,
 * Update turns each mouse press into a broken plate, a cancelled mode or nothing. TerminateBooster
 * is the shared way out after a break, a miss or a click on cancel, and it undoes the flag and the
 * input block before firing OnTerminated.
 */
#include "game/screw/button_break_glass.hpp"

#include "engine/anim/animator.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pointer_utils.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hammer.hpp"

namespace glasspin {
namespace {

// Looked up anew on each use and may be null, so callers check the result.
CoreManager* Core() { return CoreManager::Find(); }

}  // namespace

bool ButtonBreakGlass::IsIntroduceFinished() const { return DataManager::Ins()->gameData.isBreakGlassIntroduceFinished; }
int ButtonBreakGlass::GetAmount() const { return DataManager::Ins()->gameData.breakGlassAmount; }
int ButtonBreakGlass::GetUnlockLevel() const { return GameManager::Ins()->Config().breakGlassUnlockLevel; }
Event<>& ButtonBreakGlass::AmountChanged() const { return DataManager::Ins()->BreakGlassAmountChanged; }

std::string_view ButtonBreakGlass::TriggerName(Animation animation) {
    switch (animation) {
        case Animation::Execute: return "Execute";
        case Animation::Terminate: return "Terminate";
        case Animation::Highlight: return "Highlight";
        case Animation::Idle: return "Idle";
        case Animation::None: break;
    }
    return "None";
}

void ButtonBreakGlass::Start() {
    // Update passes this layer to IsOverUI, so presses on the UI neither break a plate nor end the
    // mode.
    uiLayer = BoardLayers::kUI;
    ButtonBoosterBase::Start();
}

void ButtonBreakGlass::ExecuteBooster() {
    // A second call while armed would fire OnExecuted again for listeners that have already
    // reacted.
    if (isExecuting) return;
    isExecuting = true;
    if (CoreManager* core = Core()) core->IsBlockInput = true;
    ChangeAnimation(Animation::Execute);
    OnExecuted.Invoke();
}

void ButtonBreakGlass::UsedByCheat() { ExecuteBooster(); }

void ButtonBreakGlass::UnblockInput() {
    if (CoreManager* core = Core()) core->IsBlockInput = false;
}

Glass* ButtonBreakGlass::BreakableGlass(const engine::Collider* collider) {
    Glass* glass = collider ? collider->GetComponentInParent<Glass>() : nullptr;
    if (!Live(glass)) return nullptr;
    // A plate on its way down is gone already; breaking it would only cost a hammer.
    if (glass->gameObject()->layer == BoardLayers::kFallingGlass || glass->HoleHasScrew() == 0) return nullptr;
    // The swing under way breaks its own plate; a second one would take it over.
    if (CoreManager* core = Core())
        if (const Hammer* hammer = Live(core->hammer); hammer && hammer->gameObject()->ActiveSelf()) return nullptr;
    return glass;
}

void ButtonBreakGlass::Update() {
    if (!isExecuting || !engine::Input::GetMouseButtonDown(0)) return;
    if (PointerUtils::IsOverUI(uiLayer)) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::RaycastHit hit;
    // The ray sees only glassLayer, so a miss means no plate lies under the pointer within
    // kRayLength.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::MousePosition()), hit, kRayLength,
                                  glassLayer)) {
        TerminateBooster();
        return;
    }
    Glass* glass = BreakableGlass(hit.collider);
    // The mode stays armed here, so the player can pick another plate.
    if (!glass) return;
    CoreManager* core = Core();
    // The hammer is spent only once CoreManager has accepted the plate; a refusal costs nothing
    // and leaves the mode armed.
    if (!core || !core->BreakGlass(glass)) return;
    DataManager::Ins()->ChangeHammerAmount(-1);
    TerminateBooster();
}

void ButtonBreakGlass::TerminateBooster() {
    UpdateAmount();
    isExecuting = false;
    ChangeAnimation(Animation::Terminate);
    UnblockInput();
    OnTerminated.Invoke();
}

void ButtonBreakGlass::OnClickTerminate() {
    if (!isExecuting) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    TerminateBooster();
}

void ButtonBreakGlass::SetHighlight(bool on) { ChangeAnimation(on ? Animation::Highlight : Animation::Idle); }

void ButtonBreakGlass::ChangeAnimation(Animation next) {
    if (next == currentAnimation) return;
    engine::Animator* anim = animator.Get();
    // The previous trigger is cleared first so two are not pending at once: going from Execute to
    // Terminate resets "Execute", then sets "Terminate". None has no trigger to clear.
    if (anim && currentAnimation != Animation::None) anim->ResetTrigger(TriggerName(currentAnimation));
    if (anim) anim->SetTrigger(TriggerName(next));
    currentAnimation = next;
}

}  // namespace glasspin
