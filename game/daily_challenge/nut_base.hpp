#pragma once
// A nut: a fixed socket of the daily-challenge board with a colour id, holding at most one bolt.
// Normal nuts belong to a layer; the rainbow nut under the stack takes any bolt. Every nut has a
// polygon trigger collider on the nut layer, which is how taps find it.
#include "engine/tween/tween.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/world_renderer.hpp"
#include "game/daily_challenge/board_geometry.hpp"

namespace engine {
class PolygonCollider2D;
}

namespace glasspin {

class Board;
class Bolt;

class NutBase : public engine::WorldRenderer {
public:
    static constexpr int EmptyId = -1;
    static constexpr int RainbowId = -2;
    static constexpr int LocalLayerAmount = board_geometry::kLocalLayerAmount;
    static constexpr float Size = board_geometry::kCellSize;
    // The physics layer of nut colliders; `Board::nutLayer` is its mask.
    static constexpr int kPhysicsLayer = 8;

    // Fly-off physics.
    float mass = 1;
    float gravity = 1;
    float force = 5;
    float torque = 4;
    float explosionX = 4;

    bool IsDespawned() const { return isDespawned; }
    int Id() const { return id; }
    int Order() const { return order; }
    engine::Transform& MyTransform() const { return transform(); }
    Bolt* GetBolt() const { return bolt.Get(); }
    // Also makes this nut the bolt's nut (unless `value` is none).
    void SetBolt(Bolt* value);
    // No bolt, or a bolt of the nut's id, or the rainbow nut.
    bool IsMatched() const;
    engine::PolygonCollider2D* Collider() const { return myCollider; }
    engine::Vector3 ShadowOffset() const { return shadowOffset; }
    engine::Vector3 ShadowLocalPosition() const { return shadowLocal; }
    // The sorting orders of the nut's parts, as the last SetSortingOrder left them.
    int NutSortingOrder() const { return nutOrder; }
    int ShadowSortingOrder() const { return shadowOrder; }
    int BaseSortingOrder() const { return baseOrder; }
    engine::Color DisplayColor() const { return displayColor; }

    virtual void Init(int id, engine::Vector2 cell, int order);
    virtual void SetSortingOrder(int order);
    virtual void SetColor(engine::Color color);
    virtual void EnableScrewing();
    virtual void DisableScrewing();
    virtual void Screw(Board& board) = 0;
    virtual void Despawn();
    float highlightTweenDuration = 0.75f;
    float highlightValue = 120;
    // A glow that pulses for four seconds, or until a bolt sits on the nut.
    virtual void StartHighlightEffect();
    void StopHighlightEffect();
    bool IsHighlighting() const { return isHighlighting; }

protected:
    void Awake() override;
    void Update() override;

    engine::PolygonCollider2D* myCollider = nullptr;
    bool isDespawned = false;
    int id = 0;
    int order = 0;
    engine::Vector3 shadowOffset{0.05f, -0.075f, 0};
    engine::Vector3 shadowLocal{0.05f, -0.075f, 0};
    engine::Handle<Bolt> bolt;
    int nutOrder = 0, shadowOrder = 0, baseOrder = 0;
    engine::Color displayColor = engine::Color::White();
    // 0..1: the highlight pulse's glow, 0 when none.
    float emission = 0;
    bool isHighlighting = false;
    engine::TweenHandle tween;
};

}  // namespace glasspin
