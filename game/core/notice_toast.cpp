/*
 * Builds a pill-shaped message in code and plays its whole life as one tween sequence: fade in
 * while rising, hold, fade out, destroy. Show measures the text first, because the pill's height
 * and corner radius follow from it. The returned toast belongs to the object that the sequence
 * destroys at its end, so a caller must not keep the pointer beyond that.
 */
#include "game/core/notice_toast.hpp"

#include <algorithm>

#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {
namespace {

constexpr float kWidth = 860;
constexpr float kFontSize = 44;
constexpr engine::Vector2 kPadding{56, 34};
// In the middle of the screen, rising a little as it appears.
constexpr float kRestY = 0;
constexpr float kRiseFrom = -50;

}  // namespace

NoticeToast* NoticeToast::Show(engine::GameObject* parent, std::string_view text) {
    const std::string message(text);
    // 860 - 2 * 56 leaves 748 units. The label gets the same width as the measurement, so its
    // lines break where they were measured.
    const float textWidth = kWidth - 2 * kPadding.x;
    const engine::Vector2 measured = engine::Text::Measure(message, kFontSize, textWidth);
    // Text up to 52 units high keeps the minimum of 120; text 106 high gives 106 + 68 = 174. Half
    // of this height as corner radius makes the ends round.
    const float height = std::max(120.0f, measured.y + 2 * kPadding.y);

    engine::Image* pill = engine::UiFactory::CreateImage(parent, "Notice", engine::Color{0.07f, 0.06f, 0.22f, 0.9f},
                                                         {kWidth, height}, height * 0.5f);
    engine::Shadow shadow;
    shadow.offset = {0, 10};
    shadow.blur = 28;
    shadow.color = engine::Color{0.03f, 0.02f, 0.12f, 0.45f};
    pill->SetShadow(shadow);
    pill->outlineWidth = 3;
    pill->outlineColor = engine::Color{1, 1, 1, 0.14f};
    pill->raycastTarget = false;
    engine::RectTransform* rect = pill->GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0, kRiseFrom});

    engine::Text* label = engine::UiFactory::CreateText(pill->gameObject(), message, kFontSize, engine::Color::White(),
                                                        {textWidth, height});
    label->GetComponent<engine::RectTransform>()->Stretch({kPadding.x, 0}, {-kPadding.x, 0});
    label->wrap = true;
    label->shadowOffset = {0, -3};
    label->shadowColor = engine::Color{0, 0, 0, 0.35f};

    engine::GameObject* go = pill->gameObject();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    // Extends to the label what raycastTarget = false does for the pill's image.
    group->blocksRaycasts = false;
    auto* toast = go->AddComponent<NoticeToast>();
    toast->label = engine::HandleOf(label);

    // The rise takes 0.22 * 1.2 = 0.264 s, slightly longer than the fade, so the pill is still
    // settling when it is fully opaque.
    engine::Tween::Sequence()
        .Append(engine::UiTween::Fade(group, 1.0f, kFadeInSeconds))
        .Join(engine::UiTween::AnchorPosY(rect, kRestY, kFadeInSeconds * 1.2f).SetEase(engine::Ease::OutQuad))
        .AppendInterval(kHoldSeconds)
        .Append(engine::UiTween::Fade(group, 0.0f, kFadeOutSeconds))
        .AppendCallback([go] { engine::Object::Destroy(go); })
        .SetUpdate(true)
        .SetTarget(toast);
    return toast;
}

// The static empty string keeps the returned reference valid when the label is gone.
const std::string& NoticeToast::Message() const {
    static const std::string none;
    return label ? label->text : none;
}

}  // namespace glasspin
