/*
 * Moves an indicator along a bar and turns its x position into a reward multiplier. Filling in the
 * bands comes first; initialising then places the indicator and sends the first value, and the
 * tween calls back as it runs, passing a multiplier on only when the band under the indicator
 * changes. Stopping sends the final value and drops the listeners of both events.
 */
#include "game/screw/popup_win_multi.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

void PopupWinMulti::UseAuthoredBands() {
    // Shared edges belong to both neighbours; the first listed wins, so no point is left out.
    multipliers = {2.0f, 3.0f, 4.0f, 5.0f};
    rotationZRangeCollections = {
        {{{-320.0f, -230.0f}, {230.0f, 320.0f}}},
        {{{-230.0f, -130.0f}, {130.0f, 230.0f}}},
        {{{-130.0f, -40.0f}, {40.0f, 130.0f}}},
        {{{-40.0f, 40.0f}}},
    };
}

float PopupWinMulti::rotationZ() const {
    const engine::RectTransform* rect = indicatorHolderTransform.Get();
    return rect ? rect->AnchoredPosition().x : kStartX;
}

void PopupWinMulti::Initialize() {
    if (engine::RectTransform* rect = indicatorHolderTransform.Get()) rect->SetAnchoredPosition({kStartX, kIndicatorY});
    previousMultiplier = GetMultiplier(rotationZ());
    RotationUpdating.Invoke(previousMultiplier);
}

void PopupWinMulti::StartRotate() {
    rotateTween.Kill();
    rotateTween = engine::UiTween::AnchorPosX(indicatorHolderTransform.Get(), rotationXRange.max, tweenDuration)
                      .SetEase(engine::Ease::InOutCubic)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .OnUpdate([self = engine::HandleOf(this)] {
                          if (PopupWinMulti* bar = self.Get()) bar->OnSweep();
                      });
}

void PopupWinMulti::OnSweep() {
    const float m = GetMultiplier(rotationZ());
    // Exact float comparison works here because both values are copied from the same table, not
    // computed.
    if (m == previousMultiplier) return;
    previousMultiplier = m;
    RotationUpdating.Invoke(m);
}

void PopupWinMulti::StopRotate() {
    // The tween dies first, so the position read next is final. Both events are emptied
    // afterwards, so another round needs its listeners added again.
    rotateTween.Kill();
    RotationStopped.Invoke(GetMultiplier(rotationZ()));
    RotationUpdating.Clear();
    RotationStopped.Clear();
}

void PopupWinMulti::PauseRotate() { rotateTween.Pause(); }

void PopupWinMulti::ContinueRotate() { rotateTween.Play(); }

float PopupWinMulti::GetMultiplier(float x) const {
    const std::size_t bands = std::min(multipliers.size(), rotationZRangeCollections.size());
    // Table order settles shared edges: x = 40 lies in the third and fourth bands and returns 4.
    for (std::size_t i = 0; i < bands; ++i)
        if (rotationZRangeCollections[i].IsInRange(x)) return multipliers[i];
    engine::Log::Error("Invalid rotation Z");
    return -1.0f;
}

void PopupWinMulti::OnDestroy() { rotateTween.Kill(); }

}  // namespace glasspin
