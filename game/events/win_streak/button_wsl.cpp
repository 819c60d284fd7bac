/*
 * Runs the win-streak entry on the home screen. Build creates the widgets and keeps handles to
 * them, Start decides whether the entry stays visible, and Update refreshes the countdown until
 * the period ends. The count animation brings wslWinAmountHome, the number last shown here, up to
 * wslWinAmount; callers start it with NextStreakAnimation and poll IsNextStreakAnimationComplete.
 * FinishCount settles a count that is cut short by hiding or disabling.
 */
#include "game/events/win_streak/button_wsl.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/raised_disc.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/time_span_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/win_streak/wsl_manager.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

// Needs a live DataManager, so code that may run during teardown checks HasInstance first.
GameData& Record() { return DataManager::Ins()->gameData; }

}  // namespace

// Picks the format by the largest unit that is at least one: 26 hours gives days and hours, 90
// minutes gives H:M:S, 90 seconds gives M:S and 45 seconds gives seconds alone.
std::string ButtonWSL::TimeLeftText(engine::TimeSpan left) {
    using TimeSpanExtensions::ToString;
    if (left.TotalDays() >= 1) return ToString(left, StringFormat::Short, TimeFormat::DH);
    if (left.TotalHours() >= 1) return ToString(left, StringFormat::Colon, TimeFormat::HMS);
    if (left.TotalMinutes() >= 1) return ToString(left, StringFormat::Colon, TimeFormat::MS);
    return ToString(left, StringFormat::Colon, TimeFormat::S);
}

ButtonWSL* ButtonWSL::Build(engine::GameObject* parent, engine::Vector2 position, GiftBoxRewardCinematic* show) {
    const Color color = Palette::ScrewRed;
    engine::Image* disc = CreateRaisedDisc(parent, "ButtonWSL", color, 170);
    disc->rectTransform()->Place(Anchor::BottomRight, position, {170, 170});
    auto* button = disc->gameObject()->AddComponent<ButtonWSL>();
    button->rewardCinematic = engine::HandleOf(show);

    engine::Image* icon = UiFactory::CreateSprite(disc->gameObject(), "chest_4", {100, 100});
    icon->rectTransform()->Place(Anchor::Center, {0, 12}, {100, 100});
    icon->raycastTarget = false;
    button->iconTransform = engine::HandleOf(icon->rectTransform());

    // The streak count on a badge over the top-left edge.
    engine::Image* badge = UiFactory::CreateImage(disc->gameObject(), "WinAmount", Palette::Header, {76, 76});
    badge->shape = engine::ImageShape::Ellipse;
    badge->outlineWidth = 5;
    badge->outlineColor = Color::White();
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::TopLeft, {-6, 6}, {76, 76});
    engine::Text* amount = UiFactory::CreateTitle(badge->gameObject(), "0", 44, {70, 60});
    amount->autoFit = true;
    button->winAmountText = engine::HandleOf(amount);

    // The "+1" strip slides in from the left inside a window over the icon.
    engine::RectTransform* window = UiFactory::CreateRect(disc->gameObject(), "CollectWindow", {150, 60});
    window->Place(Anchor::Center, {0, -36}, {150, 60});
    window->gameObject()->AddComponent<engine::RectMask>();
    engine::Image* strip = UiFactory::CreateImage(window->gameObject(), "Collect", Palette::ButtonGreen, {120, 54}, 27);
    strip->raycastTarget = false;
    // Starts outside the mask: the 120-wide strip centred at -188 ends at -128, while the 150-wide
    // window begins at -75.
    strip->rectTransform()->Place(Anchor::Center, {-188, 0}, {120, 54});
    UiFactory::CreateTitle(strip->gameObject(), "+1", 42, {110, 50});
    strip->gameObject()->SetActive(false);
    button->collectTransform = engine::HandleOf(strip->rectTransform());

    // The time left, on a pill under the disc where the other entries have their caption.
    engine::Image* pill = UiFactory::CreateImage(disc->gameObject(), "TimeCounter", Color::Hex(0x231E5C), {200, 56}, 28);
    pill->raycastTarget = false;
    pill->rectTransform()->Place(Anchor::Bottom, {0, -58}, {200, 56});
    engine::Text* time = UiFactory::CreateTitle(pill->gameObject(), "", 36, {186, 50});
    time->autoFit = true;
    button->timeCounterText = engine::HandleOf(time);

    engine::Image* hand = UiFactory::CreateSprite(disc->gameObject(), "play", {90, 90});
    hand->rectTransform()->Place(Anchor::Left, {-80, 0}, {90, 90});
    hand->raycastTarget = false;
    hand->gameObject()->name = "TutorialHand";
    hand->gameObject()->SetActive(false);
    button->handObject = engine::HandleOf(hand->gameObject());

    auto* tap = disc->gameObject()->AddComponent<engine::Button>();
    // Captures a handle, not the pointer, so a tap after the entry is destroyed does nothing.
    tap->onClick.AddListener([h = engine::HandleOf(button)] {
        if (ButtonWSL* b = h.Get()) b->OnClick();
    });
    return button;
}

void ButtonWSL::Start() {
    GameData& d = Record();
    const GameConfig& config = GameManager::Ins()->Config();
    // levelIndex counts from zero: with wslEnableLevel 10, index 8 hides the entry and index 9
    // lets it through.
    if (d.levelIndex < config.wslEnableLevel - 1) {
        Hide();
        return;
    }
    d.isDelayNewWS = false;
    now = GameManager::Ins()->Now();
    if (now > d.WSLResetTime()) {
        // Read before CheckPeriod, so the choice rests on the flag as it stood when the old period
        // ran out. A player who had opened the ladder has the entry hidden; a first-time player
        // goes on.
        const bool opened = !d.isFirstTimeOpenWSL;
        WSLManager::CheckPeriod(now);
        if (opened) {
            Hide();
            return;
        }
    }
    // The hand appears just on the enabling level itself. With wslEnableLevel 10, index 9 shows
    // it, while index 12 clears the first-time flag without a hand.
    if (d.isFirstTimeOpenWSL) {
        if (d.levelIndex + 1 == config.wslEnableLevel) {
            if (engine::GameObject* hand = handObject.Get()) hand->SetActive(true);
        } else {
            d.isFirstTimeOpenWSL = false;
        }
    }
    // Shows the last displayed count, not the current one, so the animation still has a difference
    // to play.
    if (engine::Text* t = winAmountText.Get()) t->text = std::to_string(d.wslWinAmountHome);
    Update();
}

void ButtonWSL::Update() {
    if (!DataManager::HasInstance() || !GameManager::HasInstance()) return;
    now = GameManager::Ins()->Now();
    GameData& d = Record();
    const engine::DateTime end = d.WSLResetTime();
    if (now >= end) {
        // Hiding comes first, so a running count is settled from the record before CheckPeriod
        // touches the period.
        Hide();
        WSLManager::CheckPeriod(now);
        return;
    }
    if (engine::Text* t = timeCounterText.Get()) t->text = TimeLeftText(end - now);
}

void ButtonWSL::Hide() {
    // Clears `counting`, so the call from OnDisable that may follow the deactivation returns at
    // once.
    FinishCount();
    gameObject()->SetActive(false);
}

void ButtonWSL::OnDisable() { FinishCount(); }

// The count ends however the button goes away, so the start sequence never waits on it.
void ButtonWSL::FinishCount() {
    // Without a running count nothing is settled: wslWinAmountHome keeps its old value and the
    // difference can still be animated later.
    if (!counting) return;
    counting = false;
    if (DataManager::HasInstance()) {
        GameData& d = Record();
        d.wslWinAmountHome = d.wslWinAmount;
        if (engine::Text* t = winAmountText.Get()) t->text = std::to_string(d.wslWinAmount);
    }
    if (engine::RectTransform* strip = collectTransform.Get()) strip->gameObject()->SetActive(false);
    animationComplete = true;
}

// Completes at once when there is nothing to play. If the entry is inactive but the counts differ,
// both stay as they are, so a later call can still animate the change.
void ButtonWSL::NextStreakAnimation() {
    animationComplete = false;
    GameData& d = Record();
    if (!gameObject()->ActiveInHierarchy() || d.wslWinAmount == d.wslWinAmountHome) {
        if (d.wslWinAmount == d.wslWinAmountHome)
            if (engine::Text* t = winAmountText.Get()) t->text = std::to_string(d.wslWinAmount);
        animationComplete = true;
        return;
    }
    // Set before the routine starts, so a disable at any moment from here on goes through
    // FinishCount.
    counting = true;
    StartRoutine(CountRoutine(this));
}

// Takes about 1.5 s: a 0.5 s pause, the slide, then the pulse. The badge changes and
// wslWinAmountHome catches up between slide and pulse, in one jump, so 3 to 5 does not show 4.
engine::Routine ButtonWSL::CountRoutine(ButtonWSL* self) {
    engine::RectTransform* strip = self->collectTransform.Get();
    if (strip) {
        strip->SetAnchoredPosition({-188, 0});
        strip->gameObject()->SetActive(true);
    }
    co_await engine::Seconds(0.5);
    // The strip slides to the middle in 0.75 s with the default ease.
    for (double t = 0; t < 0.75; t += engine::Time::deltaTime()) {
        if (strip) {
            // OutQuad runs fast first: halfway through the time k is 0.75 and the strip is already
            // at -47.
            const float k = engine::Easing::Evaluate(engine::Ease::OutQuad, static_cast<float>(t / 0.75));
            strip->SetAnchoredPosition({-188.0f * (1 - k), 0});
        }
        co_await engine::NextFrame();
    }
    if (strip) strip->gameObject()->SetActive(false);
    GameData& d = Record();
    if (engine::Text* t = self->winAmountText.Get()) t->text = std::to_string(d.wslWinAmount);
    d.wslWinAmountHome = d.wslWinAmount;
    // The icon pulses up to 1.2 and back in 0.25 s.
    engine::RectTransform* icon = self->iconTransform.Get();
    for (double t = 0; t < 0.25; t += engine::Time::deltaTime()) {
        if (icon) {
            const float k = static_cast<float>(t / 0.25);
            // A triangle wave: k of 0.25 gives 1.1, 0.5 gives the peak of 1.2, and 0.75 gives 1.1
            // again.
            const float s = 1.0f + 0.2f * (k < 0.5f ? k * 2 : (1 - k) * 2);
            icon->transform().SetLocalScale({s, s, 1});
        }
        co_await engine::NextFrame();
    }
    // The loop stops without drawing k = 1, so the resting scale is set exactly here.
    if (icon) icon->transform().SetLocalScale({1, 1, 1});
    self->counting = false;
    self->animationComplete = true;
}

void ButtonWSL::OnClick() {
    if (engine::GameObject* hand = handObject.Get()) hand->SetActive(false);
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Start reads this flag too: once cleared, an entry whose period has run out is hidden at the
    // next Start.
    Record().isFirstTimeOpenWSL = false;
    // PopupWSL::Open looks for exactly this pointer type with any_cast; another type would leave
    // the popup without a show.
    UIManager::Ins()->OpenPopup(PopupId::WSL, rewardCinematic.Get());
}

}  // namespace glasspin
