/*
 * Keeps the spot over the next closed extra hole and turns a tap on it into the booster popup.
 * Start decides whether the level offers the spot at all. After that, LateUpdate runs Follow
 * first, which moves the world object, and then UpdateUIPosition, which projects that new position
 * onto the canvas. When either road finds nothing to offer, Hide switches off both the object and
 * its UI element.
 */
#include "game/screw/more_hole.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/popup_introduce_booster.hpp"
#include "game/screw/popup_use_booster.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }
int UnlockLevel() { return GameManager::Ins()->Config().extraHoleUnlockLevel; }

}  // namespace

void MoreHole::Start() {
    if (!myTransform) myTransform = engine::HandleOf(gameObject());
    // levelIndex counts from 0 and the unlock level from 1. With an unlock level of 5, index 3
    // hides the spot and index 4 keeps it.
    if (gameData().levelIndex < UnlockLevel() - 1) {
        Hide();
        return;
    }
    if (engine::RectTransform* ui = iconDestination.Get()) ui->gameObject()->SetActive(true);
    // No hide here: LateUpdate makes the same check and does the hiding.
    if (!Follow()) return;
    UpdateUIPosition();
}

void MoreHole::LateUpdate() {
    if (BoardLink::Current().ExtraHolesOpened() > kMaxOpened || !Follow()) {
        Hide();
        return;
    }
    UpdateUIPosition();
}

void MoreHole::OnDisable() {
    if (engine::RectTransform* ui = iconDestination.Get()) ui->gameObject()->SetActive(false);
}

bool MoreHole::IsShown() const { return gameObject()->ActiveSelf(); }

void MoreHole::Hide() {
    if (engine::RectTransform* ui = iconDestination.Get()) ui->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

bool MoreHole::Follow() {
    const CoreManager* core = CoreManager::Find();
    const BackGround* board = core ? Live(core->background) : nullptr;
    if (!board || !board->HasExtraHoleLeft()) return false;
    // The opened index names the last hole opened, so the next one is a step further: index 0
    // picks element 1. HasExtraHoleLeft has to pass before this lookup.
    const Hole* next = board->list_extra_holes[static_cast<std::size_t>(board->extraHoleOpened_index + 1)];
    engine::GameObject* spot = myTransform.Get();
    if (spot && next) {
        const engine::Vector3 at = next->transform().Position();
        // Only x and y follow the hole; the spot keeps its own depth.
        spot->transform().SetPosition({at.x, at.y, spot->transform().Position().z});
    }
    // The result says whether a hole is left, not whether the spot moved: a missing spot or hole
    // still gives true.
    return true;
}

void MoreHole::UpdateUIPosition() {
    const engine::Camera* camera = mainCamera.Get();
    engine::RectTransform* canvas = canvasTransform.Get();
    engine::RectTransform* destination = iconDestination.Get();
    engine::GameObject* spot = myTransform.Get();
    if (!camera || !canvas || !destination || !spot) return;
    const engine::Vector3 v = camera->WorldToViewportPoint(spot->transform().Position());
    const engine::Vector2 size = canvas->Size();
    // Viewport points run top-down, the canvas bottom-up.
    destination->SetAnchoredPosition({(v.x - 0.5f) * size.x, (0.5f - v.y) * size.y});
}

void MoreHole::OnClick() {
    if (!IsShown()) return;
    if (const CoreManager* core = CoreManager::Find()) {
        // Not while the hammer waits for a plate or once the level is decided.
        if (core->IsBlockInput || core->IsEndGame()) return;
    }
    auto* popup = UIManager::Ins()->OpenPopup<PopupUseExtraHole>(PopupId::UseExtraHole);
    if (!popup) return;
    const auto self = engine::HandleOf(this);
    popup->StartUse.Add([self] {
        // The booster is spent even if the spot is gone by then; only the hiding needs it.
        DataManager::Ins()->ChangeExtraHoleAmount(-1);
        MoreHole* spot = self.Get();
        if (spot && BoardLink::Current().ExtraHolesOpened() > kMaxOpened) spot->Hide();
    });
}

void MoreHole::CheckIntroduce() {
    // Exact match, unlike the range test in Start: with an unlock level of 5 this passes at index
    // 4 alone.
    if (gameData().isExtraHoleIntroduceFinished || UnlockLevel() != gameData().levelIndex + 1) return;
    auto* popup = UIManager::Ins()->OpenPopup<PopupIntroduceBooster>(PopupId::IntroduceExtraHole);
    if (!popup) return;
    const auto self = engine::HandleOf(this);
    // The popup's Close clears these listeners, so each opening needs its own.
    popup->GetItClicked.Add([self] {
        MoreHole* spot = self.Get();
        CollectBoosterAnimator* animator = spot ? spot->collectBoosterAnimator.Get() : nullptr;
        if (!animator) return;
        animator->Init(spot->iconPrefab, spot->iconDestination.Get());
        animator->PlayCollectSingle(kIntroduceIconScale,
                                    [] { AudioManager::Ins()->PlaySound(SoundId::ClaimBooster, 100); });
    });
}

}  // namespace glasspin
