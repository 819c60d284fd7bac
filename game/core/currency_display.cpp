/*
 * Builds a counter from a pill, an icon and a number, and animates the number and the icon
 * independently. Create stores handles to the text and to the icon's object; the animating methods
 * look these up on each call and start no tween when the lookup gives null. The last target is
 * carried from one count to the next, so the starting amount has to be set before the first count
 * or that count runs up from 0.
 */
#include "game/core/currency_display.hpp"

#include <utility>

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/display_look.hpp"

namespace glasspin {
namespace {

void Write(engine::Text* text, int amount) {
    if (text) text->text = std::to_string(amount);
}

}  // namespace

void CurrencyAmount::InitAmount(int amount) {
    // A count still running would write over the new amount on its next step.
    counting.Kill();
    previousAmount = amount;
    SetAmountTmp(amount);
}

void CurrencyAmount::TweenAmount(int currentAmount) {
    counting.Kill();
    const int from = previousAmount;
    // The target is stored before the count runs, even when the text is gone. A count cut short is
    // therefore followed by one from its target, not from the number on screen: 120 to 170
    // interrupted by 200 continues as 170 to 200.
    previousAmount = currentAmount;
    engine::Text* text = amountTmp.Get();
    if (!text) return;
    // Bound to the text, so the count dies with it.
    counting = engine::Tween::To([from] { return from; }, [text](int value) { Write(text, value); }, currentAmount,
                                 duration)
                   .SetTarget(text);
}

void CurrencyAmount::SetAmountTmp(int amount) { Write(amountTmp.Get(), amount); }

engine::AnimationCurve CurrencyIcon::DefaultCurve() {
    return engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 4.5f}, {1.0f / 3.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
}

void CurrencyIcon::TweenIcon() {
    engine::GameObject* go = icon.Get();
    if (!go) return;
    // Finishing the old pulse first brings the icon back to its resting scale; a pulse begun
    // halfway would take the enlarged scale as its rest.
    engine::Tween::Complete(go->transform(), false);
    engine::Tween::Scale(go->transform(), scale, duration).SetEase(curve);
}

CurrencyDisplay* CurrencyDisplay::Create(engine::GameObject* parent, const std::string& iconSprite,
                                         engine::Vector2 size, std::string name) {
    engine::Image* pill = DisplayLook::CreatePill(parent, std::move(name), size);
    engine::GameObject* go = pill->gameObject();
    engine::Image* iconImage = DisplayLook::CreateIcon(go, iconSprite, size);
    engine::Text* number = DisplayLook::CreateNumber(go, "0", size);
    // For a 330 by 96 pill the text begins about 99 from the left and ends about 35 before the
    // right edge.
    number->GetComponent<engine::RectTransform>()->Stretch({DisplayLook::IconInset(size), 0}, {-size.y * 0.36f, 0});

    auto* display = go->AddComponent<CurrencyDisplay>();
    display->amount.amountTmp = engine::HandleOf(number);
    display->icon.icon = engine::HandleOf(iconImage->gameObject());
    return display;
}

}  // namespace glasspin
