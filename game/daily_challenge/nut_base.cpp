/*
 * Holds what nuts have in common: the link to a bolt, the collider, the sorting orders, the
 * highlight pulse and the fly-off. Awake creates the collider that enabling, disabling and
 * despawning later switch, and Init places the nut by its cell and gives it its id and order.
 */
#include "game/daily_challenge/nut_base.hpp"

#include "engine/physics2d/physics2d.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/fly_off.hpp"
#include "game/core/schedule_utils.hpp"

namespace glasspin {

void NutBase::Awake() {
    gameObject()->layer = kPhysicsLayer;
    myCollider = gameObject()->AddComponent<engine::PolygonCollider2D>();
    // Six corners at the same radius NormalNut draws with, so the touch area follows the picture.
    myCollider->SetRegular(6, board_geometry::kNutRadiusCells * Size, 0.0f);
    myCollider->isTrigger = true;
}

void NutBase::Update() {
    // A flying nut leaves its shadow behind at the same offset from wherever it is.
    if (isDespawned) shadowLocal = shadowOffset;
    if (isHighlighting && bolt.Get()) StopHighlightEffect();
}

void NutBase::StartHighlightEffect() {
    if (isHighlighting) return;
    isHighlighting = true;
    float value = 0;
    // The tween runs over 0..highlightValue and is scaled back to 0..1: 60 of 120 gives an
    // emission of 0.5. A highlightValue of 0 gives no glow instead of a division by zero.
    tween = engine::Tween::To([value]() mutable { return value; },
                              [this](float v) { emission = highlightValue > 0 ? v / highlightValue : 0.0f; },
                              highlightValue, highlightTweenDuration)
                .SetTarget(this)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
    // The delayed task holds a handle, not `this`, because the nut may be gone when the four
    // seconds are over.
    ScheduleUtils::DelayTask(4.0f, [self = engine::HandleOf(this)] {
        if (NutBase* nut = self.Get()) nut->StopHighlightEffect();
    });
}

void NutBase::StopHighlightEffect() {
    isHighlighting = false;
    tween.Kill();
    emission = 0;
}

void NutBase::SetBolt(Bolt* value) {
    // The nut the bolt came from keeps its own link until its SetBolt is called, so a transfer has
    // to set both nuts, as Move::Execute does.
    bolt = engine::HandleOf(value);
    if (value) value->SetNut(this);
}

bool NutBase::IsMatched() const {
    const Bolt* b = bolt.Get();
    return !b || b->Id() == id || id == RainbowId;
}

void NutBase::Init(int nutId, engine::Vector2 cell, int sortingLevel) {
    id = nutId;
    transform().SetLocalPosition({cell.x * Size, cell.y * Size, 0});
    order = sortingLevel;
    SetSortingOrder(sortingLevel);
}

void NutBase::SetSortingOrder(int o) {
    nutOrder = LocalLayerAmount * o - 3;
    shadowOrder = LocalLayerAmount * o - 4;
    sortingOrder = nutOrder;
}

void NutBase::SetColor(engine::Color color) { displayColor = color; }

void NutBase::EnableScrewing() {
    if (myCollider) myCollider->SetEnabled(true);
    if (Bolt* b = bolt.Get()) b->EnableScrewing();
}

void NutBase::DisableScrewing() {
    if (myCollider) myCollider->SetEnabled(false);
    if (Bolt* b = bolt.Get()) b->DisableScrewing();
}

void NutBase::Despawn() {
    isDespawned = true;
    if (Bolt* b = bolt.Get()) b->Despawn();
    if (myCollider) {
        // The collider stops being a trigger for the flight, and is switched on even if screwing
        // was disabled.
        myCollider->isTrigger = false;
        myCollider->SetEnabled(true);
    }
    // Draws the flying nut two levels higher. `order` itself stays, so Order() still gives the
    // level from Init.
    SetSortingOrder(order + 2);
    FlyOff(*gameObject(), mass, gravity, force, torque, explosionX);
}

}  // namespace glasspin
