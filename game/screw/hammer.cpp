#include "game/screw/hammer.hpp"

#include "engine/anim/animator.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/glass.hpp"

namespace glasspin {

void Hammer::OnSpawn(Glass* glass) {
    glassToBreak = engine::HandleOf(glass);
    const engine::Vector3 p = glass->transform().Position();
    // In front of every plate, so the swing is drawn over the board.
    transform().SetPosition({p.x, p.y, -2.0f});
    if (hammerSlam) hammerSlam->SetActive(false);
    // A second use while the swing still plays starts it again.
    if (animator && animator->Controller()) animator->Play(animator->Controller()->State(animator->Controller()->DefaultState()).name);
    PlayBoardSound(SoundId::Break_Glass_start);
}

void Hammer::BreakGlass() {
    // The plate may have fallen out of the board during the swing.
    Glass* glass = Live(glassToBreak);
    if (!glass) return;
    const engine::Vector3 p = glass->transform().Position();
    glass->OnBroke();
    PlayBoardSound(SoundId::Break_Glass_impact);
    if (hammerSlam) {
        hammerSlam->transform().SetPosition({p.x, p.y, -2.1f});
        hammerSlam->SetActive(true);
    }
}

void Hammer::OnDespawn() {
    gameObject()->SetActive(false);
    if (hammerSlam) hammerSlam->SetActive(false);
}

}  // namespace glasspin
