/*
 * Creates icons at the animator's own position and tweens them to one stored destination, where
 * they are destroyed. Init has to come before a Play call, as it supplies both the template and
 * the destination. The Play methods only start routines: a single icon waits and flies, while
 * several each get a spawn routine and share a counter, so the caller's callback runs once, after
 * the last landing.
 */
#include "game/screw/collect_booster_animator.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/rect_transform.hpp"

namespace glasspin {

void CollectBoosterAnimator::Awake() {
    if (!myTransform) myTransform = engine::HandleOf(GetComponent<engine::RectTransform>());
}

void CollectBoosterAnimator::Init(IconTemplate icon, const engine::RectTransform* iconTransform) {
    // The position is read once, so an element that moves later is not followed. A null element
    // keeps the destination set before.
    Init(std::move(icon), iconTransform ? iconTransform->transform().Position() : destination);
}

void CollectBoosterAnimator::Init(IconTemplate icon, engine::Vector3 destinationPoint) {
    iconPrefab = std::move(icon);
    destination = destinationPoint;
    transform().SetAsLastSibling();
}

void CollectBoosterAnimator::PlayCollectSingle(std::function<void()> onComplete) {
    StartRoutine(CollectSingleRoutine(std::move(onComplete)));
}

void CollectBoosterAnimator::PlayCollectSingle(float scale, std::function<void()> onComplete) {
    StartRoutine(CollectSingleRoutine(scale, std::move(onComplete)));
}

void CollectBoosterAnimator::PlayCollectMultiple(int amount, std::function<void()> onComplete) {
    StartRoutine(CollectMultipleRoutine(amount, std::move(onComplete)));
}

engine::RectTransform* CollectBoosterAnimator::MakeIcon() {
    // With no template or no icon made, flying stays as it is, which matches the early exit in
    // FlyIn that does not lower it.
    engine::RectTransform* icon = iconPrefab ? iconPrefab(gameObject()) : nullptr;
    if (!icon) return nullptr;
    icon->transform().SetPosition(transform().Position());
    ++flying;
    return icon;
}

void CollectBoosterAnimator::FlyIn(engine::Handle<engine::RectTransform> icon, float scale, bool scaled,
                                   std::function<void()> onComplete) {
    engine::RectTransform* rect = icon.Get();
    // The callback still runs without an icon; otherwise the shared counter of a multiple flight
    // would never reach zero.
    if (!rect) {
        if (onComplete) onComplete();
        return;
    }
    // The tween ends the flight; destroyed with its icon (the scene tears down), it calls nothing.
    engine::Tween::Move(rect->transform(), destination, collectTweenDuration)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self = engine::HandleOf(this), icon, onComplete = std::move(onComplete)] {
            // The count drops before the callback, which therefore sees this icon as landed. The
            // animator is reached through a handle because it may be gone by then.
            if (CollectBoosterAnimator* animator = self.Get()) --animator->flying;
            if (onComplete) onComplete();
            if (engine::RectTransform* done = icon.Get()) engine::Object::Destroy(done->gameObject());
        });
    if (scaled) engine::Tween::Scale(rect->transform(), scale, collectTweenDuration).SetEase(engine::Ease::Linear);
}

engine::Routine CollectBoosterAnimator::CollectSingleRoutine(std::function<void()> onComplete) {
    // A handle is kept across the wait, since the icon may be destroyed during it.
    const engine::Handle<engine::RectTransform> icon = engine::HandleOf(MakeIcon());
    co_await engine::Seconds(collectDelay);
    FlyIn(icon, 1.0f, false, std::move(onComplete));
}

engine::Routine CollectBoosterAnimator::CollectSingleRoutine(float scale, std::function<void()> onComplete) {
    const engine::Handle<engine::RectTransform> icon = engine::HandleOf(MakeIcon());
    co_await engine::Seconds(collectDelay);
    FlyIn(icon, scale, true, std::move(onComplete));
}

engine::Routine CollectBoosterAnimator::SpawnSingleRoutine(std::function<void()> onComplete) {
    const engine::Handle<engine::RectTransform> icon = engine::HandleOf(MakeIcon());
    if (engine::RectTransform* rect = icon.Get()) {
        engine::Random& random = engine::Random::Shared();
        const float angle = random.Range(0.0f, 6.2831853f);
        // This value only decides the rare case of staying at the centre; otherwise the distance
        // is spawnRadius. With radius 100 and a quarter-turn angle the icon moves to about (0,
        // 100).
        const float length = random.Value();
        // A direction too short to point anywhere leaves the icon at the centre.
        const engine::Vector3 out =
            length < 1e-3f ? engine::Vector3{}
                           : engine::Vector3{std::cos(angle) * spawnRadius, std::sin(angle) * spawnRadius, 0};
        engine::Tween::LocalMove(rect->transform(), out, spawnTweenDuration).SetEase(engine::Ease::Linear);
    }
    // Covers the burst and then the pause: 0.2 + 0.5 = 0.7 seconds with the default fields.
    co_await engine::Seconds(spawnTweenDuration + collectDelay);
    FlyIn(icon, 1.0f, false, std::move(onComplete));
}

engine::Routine CollectBoosterAnimator::CollectMultipleRoutine(int amount, std::function<void()> onComplete) {
    // No flight would start for such an amount, so nothing else would call the callback.
    if (amount <= 0) {
        if (onComplete) onComplete();
        co_return;
    }
    // Counter and callback are shared because this routine ends before the icons land. With the
    // defaults and three icons the loop is over after 0.6 seconds, while the landings come at
    // about 1.2, 1.4 and 1.6.
    auto left = std::make_shared<int>(amount);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    for (int i = 0; i < amount; ++i) {
        StartRoutine(SpawnSingleRoutine([left, done] {
            if (--*left == 0 && *done) (*done)();
        }));
        co_await engine::Seconds(spawnInterval);
    }
}

}  // namespace glasspin
