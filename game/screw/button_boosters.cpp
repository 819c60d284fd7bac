/*
 * Supplies each booster's saved count, unlock level and change event to the base button, and
 * carries out its use. ExecuteBooster runs from the base's OnClick, once the count is known to be
 * above 0. The extra hole and double toolbox act first and pay only when the board accepts, while
 * freeze time pays first and starts only if the payment succeeds. ShrinkingBoosterButton scales a
 * button away while the hammer is armed and back afterwards.
 */
#include "game/screw/button_boosters.hpp"

#include "engine/tween/tween.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/timer.hpp"

namespace glasspin {
namespace {

// Returns a reference to the live data, so the getters below read the current count each time and
// no button keeps a copy.
GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
CoreManager* Core() { return CoreManager::Find(); }

}  // namespace

// ---- shrinking while the hammer is armed ----

void ShrinkingBoosterButton::Awake() {
    // A transform assigned before Awake is kept; only an empty handle falls back to the object's
    // own.
    if (!myTransform) myTransform = engine::HandleOf(GetComponent<engine::RectTransform>());
}

void ShrinkingBoosterButton::OnBreakGlassExecuted() {
    engine::RectTransform* rect = myTransform.Get();
    if (!rect) return;
    // Ends a scale tween still running from the opposite call, so that two tweens never pull the
    // scale towards 0 and 1 at once.
    engine::Tween::Kill(rect->transform());
    engine::Tween::Scale(rect->transform(), 0.0f, tweenDuration);
}

void ShrinkingBoosterButton::OnBreakGlassTerminated() {
    engine::RectTransform* rect = myTransform.Get();
    if (!rect) return;
    engine::Tween::Kill(rect->transform());
    engine::Tween::Scale(rect->transform(), 1.0f, tweenDuration);
}

// ---- extra hole ----

bool ButtonExtraHole::IsIntroduceFinished() const { return gameData().isExtraHoleIntroduceFinished; }
int ButtonExtraHole::GetAmount() const { return gameData().extraHoleAmount; }
int ButtonExtraHole::GetUnlockLevel() const { return gameConfig().extraHoleUnlockLevel; }
Event<>& ButtonExtraHole::AmountChanged() const { return DataManager::Ins()->ExtraHoleAmountChanged; }

void ButtonExtraHole::ExecuteBooster() {
    CoreManager* core = Core();
    // Every extra hole already open: the booster would open nothing.
    if (!core || !core->ExtraHoleBooster()) return;
    // Reached only after the board has opened a hole, so a refused use leaves the count untouched.
    DataManager::Ins()->ChangeExtraHoleAmount(-1);
    UpdateAmount();
}

// ---- double toolbox ----

bool ButtonDualBox::IsIntroduceFinished() const { return gameData().isDualBoxIntroduceFinished; }
int ButtonDualBox::GetAmount() const { return gameData().dualBoxAmount; }
int ButtonDualBox::GetUnlockLevel() const { return gameConfig().dualBoxUnlockLevel; }
Event<>& ButtonDualBox::AmountChanged() const { return DataManager::Ins()->DualBoxAmountChanged; }

void ButtonDualBox::ExecuteBooster() {
    CoreManager* core = Core();
    const BoxScrew* box = core ? Live(core->currentScrewBox) : nullptr;
    // With no live current box, or one already full, the tap ends here before the board is asked
    // and nothing is spent.
    if (!box || box->IsFull()) return;
    if (!core->DualBoxBooster()) return;
    DataManager::Ins()->ChangeDoubleToolboxAmount(-1);
    UpdateAmount();
    // Comes after the payment and stays in force: nothing in this method switches the button back
    // on.
    Disable();
}

// ---- freeze time ----

bool ButtonFreezeTime::IsIntroduceFinished() const { return gameData().isFreezeTimeIntroduceFinished; }
int ButtonFreezeTime::GetAmount() const { return gameData().freezeTimeAmount; }
int ButtonFreezeTime::GetUnlockLevel() const { return gameConfig().freezeTimeUnlockLevel; }
Event<>& ButtonFreezeTime::AmountChanged() const { return DataManager::Ins()->FreezeTimeAmountChanged; }

void ButtonFreezeTime::ExecuteBooster() {
    Timer* countdown = timer.Get();
    // A countdown that is already frozen would only be frozen again for the same time.
    if (!countdown || countdown->IsFrozen()) return;
    // Taking one off the count decides the use: if that fails, the countdown keeps running and the
    // button stays enabled.
    if (!DataManager::Ins()->ChangeFreezeTimeAmount(-1)) return;
    // Must precede FreezeTime, whose callback enables the button again; disabling afterwards could
    // undo that if the callback had already run.
    Disable();
    const auto self = engine::HandleOf(this);
    countdown->FreezeTime([self] {
        if (ButtonFreezeTime* button = self.Get()) button->Enable();
    });
}

// ---- magnet ----

bool ButtonMagnet::IsIntroduceFinished() const { return gameData().isMagnetIntroduceFinished; }
int ButtonMagnet::GetAmount() const { return gameData().magnetAmount; }
int ButtonMagnet::GetUnlockLevel() const { return gameConfig().magnetUnlockLevel; }
Event<>& ButtonMagnet::AmountChanged() const { return DataManager::Ins()->MagnetAmountChanged; }

void ButtonMagnet::ExecuteBooster() {
    // Without a core nothing is pulled and only the shown count is refreshed.
    if (CoreManager* core = Core()) core->MagnetBooster();
    UpdateAmount();
}

}  // namespace glasspin
