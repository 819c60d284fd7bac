/*
 * Animates and draws one bolt through a small transform tree: the root moves between nuts, Visual
 * lifts the whole piece, and Thread moves against that lift to stay in the nut. ScrewOut, Move and
 * ScrewIn start tweens and report through their callbacks, while the state flags tell other code
 * whether the bolt is at rest. DrawWorld reads the transforms as they stand, so it needs no
 * knowledge of which tween is running. Despawn ends this cycle by handing the object to FlyOff.
 */
#include "game/daily_challenge/bolt.hpp"

#include <cmath>

#include "engine/physics2d/physics2d.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/color_extensions.hpp"
#include "game/daily_challenge/daily_art.hpp"
#include "game/daily_challenge/fly_off.hpp"
#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/nut_base.hpp"
#include "game/daily_challenge/screen_projection.hpp"

namespace glasspin {

namespace {

constexpr float kHeadRadius = 0.3f * board_geometry::kCellSize;

void Play(SoundId id) {
    if (AudioManager::HasInstance()) AudioManager::Ins()->PlaySound(id, 100);
}

}  // namespace

void Bolt::Awake() {
    gameObject()->layer = kPhysicsLayer;
    engine::GameObject* visual = engine::GameObject::Create("Visual", gameObject());
    engine::GameObject* head = engine::GameObject::Create("Head", visual);
    engine::GameObject* thread = engine::GameObject::Create("Thread", visual);
    visualTransform = &visual->transform();
    headTransform = &head->transform();
    threadTransform = &thread->transform();
    myCollider = gameObject()->AddComponent<engine::CircleCollider2D>();
    myCollider->radius = kHeadRadius;
    // Off while the bolt sits in or moves between nuts; Despawn turns it on for the flight.
    myCollider->SetEnabled(false);
}

void Bolt::SetNut(NutBase* value) { nut = engine::HandleOf(value); }

bool Bolt::IsMatched() const {
    const NutBase* n = nut.Get();
    // A rainbow nut matches any bolt, another nut just its own id, and a bolt without a nut is
    // unmatched.
    return n && (n->Id() == NutBase::RainbowId || n->Id() == id);
}

void Bolt::Init(int boltId, engine::Vector2 cell, engine::Color color8, int sortingLevel) {
    id = boltId;
    transform().SetLocalPosition({cell.x * NutBase::Size, cell.y * NutBase::Size, 0});
    color = color8;
    SetColor(color);
    // Keeps the resting level. SetSortingOrder leaves it alone, so ScrewOut and Despawn can raise
    // the drawn order and ScrewIn can return to this value.
    order = sortingLevel;
    SetSortingOrder(sortingLevel);
}

// Changes the shown colour and leaves `color` as it was, so darkening can be undone and doesn't
// build up.
void Bolt::SetColor(engine::Color c) { displayColor = ReduceTo8Bit(c); }

void Bolt::SetSortingOrder(int o) {
    headOrder = NutBase::LocalLayerAmount * o;
    threadOrder = headOrder - 1;
    sortingOrder = headOrder;
}

void Bolt::ScrewOut(std::function<void()> onComplete) {
    Play(SoundId::Screw_Move);
    isScrewedIn = false;
    SetSortingOrder(order + 1);
    engine::Tween::LocalMoveY(*visualTransform, outHeight, screwDuration);
    screwTween.Kill();
    // Thread is a child of Visual, so it must sink locally as Visual rises. With outHeight 0.45 it
    // goes to -0.43, which leaves it 0.02 above its resting place while the head is up by 0.45.
    screwTween = engine::Tween::LocalMoveY(*threadTransform, 0.02f - outHeight, screwDuration)
                     .OnComplete([onComplete = std::move(onComplete)] {
                         if (onComplete) onComplete();
                     });
}

void Bolt::ScrewIn(std::function<void()> onComplete) {
    Play(SoundId::Screw_PullDown);
    engine::Tween::LocalMoveY(*visualTransform, 0.0f, screwDuration);
    screwTween.Kill();
    screwTween = engine::Tween::LocalMoveY(*threadTransform, 0.0f, screwDuration)
                     .OnComplete([this, onComplete = std::move(onComplete)] {
                         // The callback runs before the flag and the sorting order are restored,
                         // so IsScrewedIn() is still false inside it.
                         if (onComplete) onComplete();
                         isScrewedIn = true;
                         SetSortingOrder(order);
                     });
}

void Bolt::Move(engine::Vector3 destination, std::function<void()> onComplete) {
    isScrewedIn = false;
    isMoving = true;
    engine::Tween::LocalMove(transform(), destination, moveDuration).OnComplete([this, onComplete = std::move(onComplete)] {
        // Cleared before the callback, so a callback that starts another Move leaves the flag set
        // for that new move.
        isMoving = false;
        if (onComplete) onComplete();
    });
}

void Bolt::Despawn() {
    if (isFlying) return;
    isFlying = true;
    isScrewedIn = false;
    // Stops a Move still running on the root, which would otherwise keep pulling the bolt to its
    // nut during the flight.
    engine::Tween::Kill(transform());
    myCollider->SetEnabled(true);
    // One level above a bolt that is merely screwed out, which uses order + 1.
    SetSortingOrder(order + 2);
    FlyOff(*gameObject(), mass, gravity, force, torque, explosionX);
}

void Bolt::EnableScrewing() {
    colorTween.Kill();
    const engine::Color dark = ColorExtensions::Blacken(color);
    SetColor(dark);
    float t = 0;
    // The getter gives 0, so the blend runs from the dark colour at 0 to the full one at 1 in one
    // second.
    colorTween = engine::Tween::To([t]() mutable { return t; },
                                   [this, dark](float v) { SetColor(engine::Color::Lerp(dark, color, v)); }, 1.0f, 1.0f)
                     .SetTarget(this)
                     .SetEase(engine::Ease::Linear);
}

void Bolt::DisableScrewing() {
    // A fade still running would overwrite the dark colour on its next step.
    colorTween.Kill();
    SetColor(ColorExtensions::Blacken(color));
}

void Bolt::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const float ppu = camera.PixelsPerUnit(10.0f);
    daily_art::BoltLook look;
    look.head = ScreenOf(camera, headTransform->Position());
    look.threadBase = ScreenOf(camera, threadTransform->Position());
    look.radius = kHeadRadius * ppu * transform().LossyScale().x;
    look.color = displayColor;
    const float z = transform().EulerAngles().z;
    look.degrees = -z;
    // The share of the full rise: a Visual at 0.225 with outHeight 0.45 gives 0.5. The test on
    // outHeight avoids a division by zero.
    look.lift = outHeight > 0 ? std::clamp(visualTransform->LocalPosition().y / outHeight, 0.0f, 1.0f) : 0.0f;
    if (isFlying) {
        // In flight the whole bolt shows: the thread hangs below the head, turning with it.
        const float a = z * engine::Mathf::Deg2Rad;
        // The bolt's own downward direction in world space: at 0 degrees it is (0, -outHeight), at
        // 90 degrees (outHeight, 0).
        const engine::Vector3 down{std::sin(a) * outHeight, -std::cos(a) * outHeight, 0};
        look.threadBase = ScreenOf(camera, headTransform->Position() + down);
        look.lift = 1;
    }
    daily_art::DrawBolt(renderer, look);
}

}  // namespace glasspin
