/*
 * Builds the lives counter and keeps it in step with the life manager. Enabling it draws the whole
 * state once and then subscribes to four events: two redraw everything, and two, raised as the
 * time runs, rewrite only the countdown text. The choice of visible parts rests on two flags,
 * regenerating and unlimited, which can both be set; unlimited then decides what is shown.
 * Disabling it removes the subscriptions again.
 */
#include "game/core/life_display.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/display_look.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/time_span_extensions.hpp"

namespace glasspin {
namespace {

constexpr const char* kInfinitySprite = "infinity";
constexpr const char* kFullText = "Full";

void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

void SetShown(const engine::Handle<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->gameObject()->SetActive(shown);
}

// A white lemniscate with a dark rim, for the heart during unlimited lives.
void DrawInfinity(engine::Renderer& renderer, const engine::Rect& rect, engine::Color tint) {
    constexpr int kPoints = 64;
    const engine::Vector2 centre = rect.Center();
    const float a = std::min(rect.width * 0.5f, rect.height * 1.3f) * 0.86f;
    engine::Vector2 points[kPoints];
    for (int k = 0; k < kPoints; ++k) {
        const float t = 2.0f * engine::Mathf::PI * static_cast<float>(k) / kPoints;
        const float s = std::sin(t), c = std::cos(t);
        const float d = 1.0f + s * s;
        // Lemniscate of Bernoulli: k = 0 gives the right tip at centre.x + a, and k = 16, a
        // quarter turn, gives the crossing at the centre. The loops reach about 0.35 a above and
        // below it.
        points[k] = {centre.x + a * c / d, centre.y + a * s * c / d};
    }
    const float thickness = a * 0.26f;
    const engine::Color rim = engine::Palette::Multiply(engine::Color::Hex(0x9E1F33), tint);
    const engine::Color face = engine::Palette::Multiply(engine::Color::White(), tint);
    // The wider rim goes first and the face over it, leaving the rim visible on both sides of the
    // line. With a = 100 the face is 26 thick and the rim about 40.
    renderer.StrokePolyline(points, thickness * 1.55f, rim, true);
    renderer.StrokePolyline(points, thickness, face, true);
}

// Create calls this before it makes the sprite by name. The check means that further displays
// reuse the drawable already registered.
void EnsureInfinityDrawable() {
    if (!engine::Drawables::Has(kInfinitySprite)) engine::Drawables::Register(kInfinitySprite, DrawInfinity);
}

}  // namespace

// The parts are held as handles and looked up at each use, so one that no longer exists is skipped
// while the rest still update.
LifeDisplay::LifeDisplay(engine::GameObject* maxObject, engine::GameObject* unlimitedObject,
                         engine::Text* lifeAmountTmp, engine::Text* countdownTmp)
    : maxObject(engine::HandleOf(maxObject)),
      unlimitedObject(engine::HandleOf(unlimitedObject)),
      lifeAmountTmp(engine::HandleOf(lifeAmountTmp)),
      countdownTmp(engine::HandleOf(countdownTmp)) {}

LifeDisplay* LifeDisplay::Create(engine::GameObject* parent, engine::Vector2 size) {
    EnsureInfinityDrawable();
    engine::Image* pill = DisplayLook::CreatePill(parent, "LifeDisplay", size);
    engine::GameObject* go = pill->gameObject();
    engine::Image* heart = DisplayLook::CreateIcon(go, "heart", size);
    const float iconSize = DisplayLook::IconSize(size);

    // The number sits on the heart, a little above its middle where the heart is widest.
    engine::Text* number = engine::UiFactory::CreateTitle(heart->gameObject(), "0", iconSize * 0.44f,
                                                          {iconSize * 0.72f, iconSize * 0.52f});
    number->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, iconSize * 0.03f});
    number->outlineColor = engine::Color::Hex(0x9E1F33);
    number->shadowColor = engine::Palette::WithAlpha(engine::Color::Hex(0x7A1426), 0.7f);

    engine::Image* infinity =
        engine::UiFactory::CreateSprite(heart->gameObject(), kInfinitySprite, {iconSize * 0.62f, iconSize * 0.34f});
    infinity->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, iconSize * 0.04f});
    infinity->raycastTarget = false;

    // Both texts use the same area, clear of the icon on the left. They never show together:
    // "Full" needs both flags off, the countdown needs at least one on.
    const engine::Vector2 textInsetMin{DisplayLook::IconInset(size), 0};
    const engine::Vector2 textInsetMax{-size.y * 0.3f, 0};
    engine::Text* full = DisplayLook::CreateNumber(go, kFullText, size);
    full->GetComponent<engine::RectTransform>()->Stretch(textInsetMin, textInsetMax);
    engine::Text* countdown = DisplayLook::CreateNumber(go, "", size);
    countdown->GetComponent<engine::RectTransform>()->Stretch(textInsetMin, textInsetMax);

    // Added last because its constructor takes the finished parts.
    return go->AddComponent<LifeDisplay>(full->gameObject(), infinity->gameObject(), number, countdown);
}

void LifeDisplay::OnEnable() {
    // Changes made while the display was disabled were not heard, so everything is read afresh
    // before listening starts.
    UpdateDisplay();
    LifeManager* lives = LifeManager::Ins();
    amountListener = lives->LifeAmountChanged.Add([this] { UpdateDisplay(); });
    stateListener = lives->UnlimitedStateChanged.Add([this] { UpdateDisplay(); });
    // This and the next handler write the same text, but do not compete: the manager withholds the
    // regeneration time during an unlimited period.
    regenListener = lives->RegeningDurationUpdated.Add([this](engine::TimeSpan left) { UpdateDurationTmp(left); });
    unlimitedListener = lives->UnlimitedDurationUpdated.Add([this](engine::TimeSpan left) { UpdateDurationTmp(left); });
}

void LifeDisplay::OnDisable() {
    // The ids belong to the manager that issued them; if it is gone, its listeners are gone with
    // it and only the ids need clearing.
    if (LifeManager::HasInstance()) {
        LifeManager* lives = LifeManager::Ins();
        lives->LifeAmountChanged.Remove(amountListener);
        lives->UnlimitedStateChanged.Remove(stateListener);
        lives->RegeningDurationUpdated.Remove(regenListener);
        lives->UnlimitedDurationUpdated.Remove(unlimitedListener);
    }
    amountListener = stateListener = 0;
    regenListener = unlimitedListener = 0;
}

void LifeDisplay::UpdateDisplay() {
    LifeManager* lives = LifeManager::Ins();
    const bool regening = lives->IsRegening();
    const bool unlimited = lives->IsUnlimited();
    // With neither flag set, "Full" and the number show; while regenerating, the number and the
    // countdown; while unlimited, the infinity mark and the countdown, whether or not a life is
    // also regenerating.
    SetShown(maxObject, !regening && !unlimited);
    SetShown(unlimitedObject, unlimited);
    SetShown(lifeAmountTmp, !unlimited);
    // Written even while the number is hidden, so it is already right when the unlimited period
    // ends.
    if (engine::Text* number = lifeAmountTmp.Get()) number->text = std::to_string(lives->LifeAmount());
    SetShown(countdownTmp, regening || unlimited);
    RefreshCountdown(regening, unlimited);
}

void LifeDisplay::RefreshCountdown(bool regening, bool unlimited) {
    // The manager's next duration notice is a frame away; a display shown now must not wait
    // for it with an old or empty countdown.
    if (!regening && !unlimited) return;
    GameData& data = DataManager::Ins()->gameData;
    const engine::DateTime now = GameManager::Ins()->Now();
    // When both times are running, the end of the unlimited period is the one shown.
    const engine::DateTime end = unlimited ? data.LifeUnlimitedTime() : data.LifeRegenTime();
    if (engine::Text* countdown = countdownTmp.Get()) countdown->text = CountdownText(end - now, unlimited);
}

void LifeDisplay::UpdateDurationTmp(engine::TimeSpan duration) {
    engine::Text* countdown = countdownTmp.Get();
    if (!countdown) return;
    // The event carries only a duration, so the style is taken from the manager's current state;
    // the same handler serves both duration events.
    countdown->text = CountdownText(duration, LifeManager::Ins()->IsUnlimited());
}

std::string LifeDisplay::CountdownText(engine::TimeSpan duration, bool unlimited) {
    // An end time can already have passed when the display redraws before the manager's next
    // Update, and that difference would be negative.
    duration = std::max(duration, engine::TimeSpan::Zero());
    // Tested from the largest unit down, on totals: 86400 s takes DHM, 86399 s and 3600 s take
    // HMS, and 3599 s takes MS.
    const TimeFormat format = duration.TotalDays() >= 1.0    ? TimeFormat::DHM
                              : duration.TotalHours() >= 1.0 ? TimeFormat::HMS
                                                             : TimeFormat::MS;
    return TimeSpanExtensions::ToString(duration, unlimited ? StringFormat::Short : StringFormat::Colon, format);
}

}  // namespace glasspin
