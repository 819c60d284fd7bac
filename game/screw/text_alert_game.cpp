/*
 * Ties the alert's animation to the object being active: enabling it starts the sequence, the last
 * step deactivates it, and disabling it stops whatever is still running.
 */
#include "game/screw/text_alert_game.hpp"

#include "engine/tween/ease.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

// Changes the text only. During a running alert the new text gets just the time that is left.
void TextAlertGame::ShowAlert(const std::string& content) {
    if (engine::Text* text = textAlert.Get()) text->text = content;
}

void TextAlertGame::DisableAlert() { gameObject()->SetActive(false); }

void TextAlertGame::OnEnable() {
    engine::CanvasGroup* group = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
    // The previous run ended faded out at full scale, so both start values are set again.
    group->alpha = 0;
    transform().SetLocalScale({0.8f, 0.8f, 1});
    // Lasts 0.25 + 1.4 + 0.35 = 2 seconds in all; the joined fade runs alongside the scaling.
    animation = engine::Tween::Sequence()
                    .Append(engine::Tween::Scale(transform(), 1.0f, kInSeconds).SetEase(engine::Ease::OutBack))
                    .Join(engine::UiTween::Fade(group, 1.0f, kInSeconds))
                    .AppendInterval(kHoldSeconds)
                    .Append(engine::UiTween::Fade(group, 0.0f, kOutSeconds))
                    .AppendCallback([self = engine::HandleOf(this)] {
                        // The handle is checked because the component may be gone by then.
                        if (TextAlertGame* alert = self.Get()) alert->DisableAlert();
                    })
                    .SetTarget(this);
}

void TextAlertGame::OnDisable() { animation.Kill(); }

}  // namespace glasspin
