/*
 * Runs a box from setup through filling to its exit. A landing leads to CheckFull, which starts
 * NextBoxRoutine; that waits for the screws to settle, closes the lid and schedules NextBox, which
 * slides the box out, starts the win check and destroys it. In double-box mode the current box
 * decides for both, and neither closes until both are full and still.
 */
#include "game/screw/box_screw.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/hole_in_box.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {

void BoxScrew::Awake() { RegisterInvoke("NextBox", [this] { NextBox(); }); }

void BoxScrew::InitBox(ScrewColor type, const std::vector<ScrewType>& holesData) {
    boxType = type;
    // Holes beyond the end of the type list become Normal: three holes with two listed types leave
    // the third Normal.
    for (std::size_t i = 0; i < list_holes.size(); ++i)
        if (auto* hole = dynamic_cast<HoleInBox*>(list_holes[i]))
            hole->OnInit(type, i < holesData.size() ? holesData[i] : ScrewType::Normal);
    if (Level* level = CurrentLevel()) {
        level->list_boxes.push_back(engine::HandleOf(this));
        // The last box can no longer be paired: the double-toolbox button goes off.
        if (level->IsLastBox(this)) CoreManager::Ins()->SetEnableDoubleBoxes();
    }
    box_anim = GetComponent<engine::Animator>();
    isCentered = false;
}

// The hole must match the type exactly. Once isFull is set the box offers nothing, even if a hole
// were to look free during closing.
Hole* BoxScrew::FindHoldInBox(ScrewType type) const {
    if (isFull) return nullptr;
    for (Hole* h : list_holes)
        if (!h->HasScrew() && h->holeType == type) return h;
    return nullptr;
}

// Unlike FindHoldInBox this ignores the hole's type and looks at the screw handle itself, so the
// caller must match the screw to the returned hole.
Hole* BoxScrew::FindEmptyHole() const {
    if (isFull) return nullptr;
    for (Hole* h : list_holes)
        if (!Live(h->screw)) return h;
    return nullptr;
}

int BoxScrew::CountEmptyHole() const {
    int n = 0;
    for (const Hole* h : list_holes)
        if (!Live(h->screw)) ++n;
    return n;
}

bool BoxScrew::IsFull() const {
    for (const Hole* h : list_holes)
        if (!h->HasScrew()) return false;
    return true;
}

// Empty holes count as stable, so this says nothing about fullness; NextBoxRoutine asks for both.
bool BoxScrew::IsAllScrewStable() const {
    for (const Hole* h : list_holes)
        if (const Screw* s = Live(h->screw); s && s->IsMoving()) return false;
    return true;
}

void BoxScrew::CheckFull() {
    CoreManager* core = CoreManager::Ins();
    // isFull keeps a second landing from starting the close sequence twice. After the game has
    // ended nothing closes, so KeepPlaying asks again on revive.
    if (isFull || core->IsEndGame()) return;
    if (!core->IsDualBoxes) {
        if (!IsFull()) return;
        isFull = true;
        StartRoutine(NextBoxRoutine());
        GameScreen::Current().SetDualBoxButtonEnabled(false);
        return;
    }
    BoxScrew* current = Live(core->currentScrewBox);
    BoxScrew* second = Live(core->nextScrewBox);
    // Only the current box starts the pair's closing, and each box runs its own routine.
    if (this == current && second && IsFull() && second->IsFull()) {
        engine::Log::Info("Check full current box");
        isFull = true;
        StartRoutine(NextBoxRoutine());
        second->StartRoutine(second->NextBoxRoutine());
        GameScreen::Current().SetDualBoxButtonEnabled(false);
    }
    // A landing in the second box may be the one that completes the pair, so the question is
    // passed to the current box. The test against itself prevents endless recursion.
    if (IsSecondBox_DualBox && current && current != this) current->CheckFull();
}

engine::Routine BoxScrew::NextBoxRoutine() {
    co_await engine::Until([this] { return IsFull() && IsAllScrewStable(); });
    CoreManager* core = CoreManager::Ins();
    if (core->IsDualBoxes) {
        // Held as a handle because the partner may be destroyed while this waits; a partner that
        // is gone no longer holds this box back.
        const engine::Handle<BoxScrew> other =
            this == Live(core->currentScrewBox) ? core->nextScrewBox : core->currentScrewBox;
        co_await engine::Until([&other] {
            const BoxScrew* o = Live(other);
            return !o || (o->IsFull() && o->IsAllScrewStable());
        });
    }
    if (!box_lid) co_return;
    box_lid->SetActive(true);
    PlayBoardSound(SoundId::Box_Completed);
    engine::Tween::LocalMoveY(box_lid->transform(), kLidClosedY, 0.1f).OnComplete([this] {
        // The screws must be attached before the exit slide, so that they leave with the box's
        // holes.
        CollectAllScrew();
        if (box_anim) box_anim->SetEnabled(true);
        // The box starts moving about 0.35 seconds after the lid does: 0.1 for the lid, then 0.25
        // here.
        Invoke("NextBox", 0.25f);
    });
}

void BoxScrew::NextBox() {
    PlayBoardSound(SoundId::Box_Move);
    CoreManager* core = CoreManager::Ins();
    if (IsSecondBox_DualBox) {
        engine::Tween::MoveX(transform(), 7.0f, 0.4f).OnComplete([this] {
            CoreManager* c = CoreManager::Ins();
            // The check runs on the core manager because this box is destroyed on the next line.
            if (Level* level = CurrentLevel(); level && level->IsLastBox(this)) c->StartRoutine(c->CheckWin(this));
            engine::Object::Destroy(gameObject());
        });
        return;
    }
    // The second box has returned above, so from here only the current box may leave and bring up
    // the next ones.
    if (this != Live(core->currentScrewBox)) return;
    engine::Tween::MoveX(transform(), 11.0f, 0.5f).OnComplete([this] {
        CoreManager* c = CoreManager::Ins();
        c->StartRoutine(c->CheckWin(this));
        engine::Object::Destroy(gameObject());
    });
    // Called as the slide begins, not when it ends, so the following boxes are set up while this
    // one is still leaving.
    if (Level* level = CurrentLevel()) level->SetUpBoxes();
}

void BoxScrew::CollectAllScrew() {
    for (Hole* h : list_holes)
        if (Screw* s = Live(h->screw)) s->gameObject()->SetParent(h->gameObject(), true);
}

}  // namespace glasspin
