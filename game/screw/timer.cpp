/*
 * Counts the level time down on frame time and runs the freeze on a second counter that holds the
 * first one still. Each update first decides whether time may run, brings the clock face in line,
 * then spends the frame either on the freeze or on the level, not on both. A freeze starts its
 * counter at once while the ball is still in flight; the ball's arrival only brings up the
 * effects. Ending the freeze undoes those effects and then runs the stored reaction.
 */
#include "game/screw/timer.hpp"

#include <cmath>
#include <utility>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/clock_animation.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/time_span_extensions.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/game_screen.hpp"

namespace glasspin {
namespace {

float FreezeDuration() { return static_cast<float>(GameManager::Ins()->Config().freezeDuration); }

using TransformExtensions::SetActive;

}  // namespace

std::string Timer::Label(float seconds) {
    return TimeSpanExtensions::ToString(engine::TimeSpan::FromSeconds(seconds), StringFormat::Colon, TimeFormat::MS);
}

// The total starts equal to the counter, so the played time starts at 0.
void Timer::Start() {
    if (!myTransform) myTransform = engine::HandleOf(GetComponent<engine::RectTransform>());
    levelDuration = static_cast<float>(GameManager::Ins()->Config().levelDuration);
    counter = totalLevelDuration = levelDuration;
    ShowCounter();
    if (ClockAnimation* face = clock.Get()) face->Play();
}

void Timer::SyncClock(bool running) {
    ClockAnimation* face = clock.Get();
    // A face whose isPaused differs from `running` is already in the right state: paused while
    // stopped, or playing while running. This keeps Play and Pause from being called on every
    // frame.
    if (!face || face->isPaused != running) return;
    if (running) face->Play();
    else face->Pause();
}

void Timer::Update() {
    // A decided level keeps its time: no loss can follow a win.
    const bool stopped = !isCounting || counter < 0 || UIManager::Ins()->HasOpenPopup() || BoardLink::Current().IsEndGame();
    // This comes before the early return, so the face also stops on the frames where the time
    // does.
    SyncClock(!stopped && freezeCounter <= 0);
    if (stopped) return;
    const float dt = engine::Time::deltaTime();
    if (freezeCounter > 0) {
        freezeCounter -= dt;
        // Landing exactly on 0 ends the freeze too, or it would never end.
        if (freezeCounter <= 0) {
            UnfreezeTime();
        } else if (engine::Image* fill = freezeFillImage.Get()) {
            fill->fillAmount = freezeCounter / FreezeDuration();
        }
        return;
    }
    counter -= dt;
    // Exactly 0 still counts as time left. Once below 0, the counter itself makes later updates
    // stop early, so the lose popup is opened once, until a revive lifts the counter again.
    if (counter < 0) {
        SyncClock(false);
        if (engine::Text* text = countdownTmp.Get()) text->text = Label(0);
        GameScreen::Current().Open_PopupLose(LoseType::out_of_time);
        return;
    }
    ShowCounter();
}

void Timer::ShowCounter() {
    const float left = std::max(counter, 0.0f);
    // The label drops the fraction: 59.98 seconds left shows as 59.
    const int seconds = static_cast<int>(left);
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    if (engine::Text* text = countdownTmp.Get()) text->text = Label(left);
}

// With a total of 180 and 100.4 left, 79.6 floors to 79.
int Timer::CountPlayedTime() const { return static_cast<int>(std::floor(totalLevelDuration - counter)); }

// Both numbers grow by the same amount, so the played time does not jump. Out of time at -0.02 of
// 180 is 180 seconds played; after 60 more, 240 - 59.98 is still 180.
void Timer::Revive() {
    counter += reviveDuration;
    totalLevelDuration += reviveDuration;
    ShowCounter();
}

// Called during a freeze, this starts the full duration again and replaces the stored reaction
// without running the earlier one.
void Timer::FreezeTime(std::function<void()> onUnfreeze) {
    if (ClockAnimation* face = clock.Get()) face->Pause();
    freezeCounter = FreezeDuration();
    SetActive(freezeProgressObject, true);
    OnUnfreeze = std::move(onUnfreeze);
    SetActive(snowEffect, true);
    SetActive(ballObject, true);
    // Without a ball to fly, the arrival effects start at once.
    engine::RectTransform* ball = freezeEnergyBallTransform.Get();
    if (!ball) {
        OnBallArrived();
        return;
    }
    ball->gameObject()->SetActive(true);
    // A ball still flying from an earlier freeze is stopped before it is put back at the button.
    engine::Tween::Kill(ball);
    engine::RectTransform* from = freezeTimeButtonTransform.Get();
    engine::RectTransform* to = myTransform.Get();
    if (from) ball->transform().SetPosition(from->transform().Position());
    const engine::Vector3 end = to ? to->transform().Position() : ball->transform().Position();
    // The callback holds a handle to the timer, not a pointer, because the timer may be gone
    // before the ball lands.
    engine::Tween::Move(ball->transform(), end, kBallFlightSeconds)
        .SetTarget(ball)
        .OnComplete([self = engine::HandleOf(this)] {
            if (Timer* timer = self.Get()) timer->OnBallArrived();
        });
}

void Timer::OnBallArrived() {
    SetActive(ballObject, false);
    SetActive(explodeObject, true);
    if (engine::Image* fill = freezeFillImage.Get()) fill->fillAmount = 1.0f;
    for (engine::CanvasGroup* group : {freezeGroup.Get(), freezeGroup2.Get()}) {
        if (!group) continue;
        // A fade-out left from the last freeze would otherwise work against this fade-in.
        engine::Tween::Kill(group);
        engine::UiTween::Fade(group, 1.0f, kFadeSeconds);
    }
}

void Timer::UnfreezeTime() {
    // Killing the flight keeps a ball that is still on its way from bringing the freeze effects
    // back after the end.
    if (engine::RectTransform* ball = freezeEnergyBallTransform.Get()) {
        engine::Tween::Kill(ball);
        ball->gameObject()->SetActive(false);
    }
    SetActive(explodeObject, false);
    if (ClockAnimation* face = clock.Get()) face->Play();
    freezeCounter = -1.0f;
    SetActive(freezeProgressObject, false);
    if (engine::CanvasGroup* group = freezeGroup2.Get()) {
        engine::Tween::Kill(group);
        engine::UiTween::Fade(group, 0.0f, kFadeSeconds);
    }
    if (engine::CanvasGroup* group = freezeGroup.Get()) {
        engine::Tween::Kill(group);
        // The snow is hidden only when its group has faded out; with no group to fade, it goes at
        // once.
        engine::UiTween::Fade(group, 0.0f, kFadeSeconds).OnComplete([snow = snowEffect] {
            if (engine::GameObject* go = snow.Get()) go->SetActive(false);
        });
    } else {
        SetActive(snowEffect, false);
    }
    // Taken out before the call: the reaction runs once, even if it freezes again.
    std::function<void()> done = std::move(OnUnfreeze);
    // Moving from a std::function leaves it in an unspecified state, so it is emptied explicitly.
    OnUnfreeze = nullptr;
    if (done) done();
}

}  // namespace glasspin
