#pragma once
// A bolt: the coloured piece that sits in a nut and moves between nuts. It screws out (the head
// rises while the thread stays in the nut), moves, screws in, or flies off as a free body.
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class CircleCollider2D;
}

namespace glasspin {

class NutBase;

class Bolt final : public engine::WorldRenderer {
public:
    static constexpr const char* MainColor = "_MainColor";
    static constexpr int kPhysicsLayer = 9;
    float screwDuration = 0.5f;  // 0..2 s
    float moveDuration = 0.5f;   // 0..2 s
    float outHeight = 0.45f;     // 0..1; a little over the usual 0.35 so the thread reads at 540x960
    float mass = 1;
    float gravity = 1;
    float force = 5;
    float torque = 4;
    float explosionX = 4;

    bool IsScrewedIn() const { return isScrewedIn; }
    int Id() const { return id; }
    int Order() const { return order; }
    engine::Transform& MyTransform() const { return transform(); }
    engine::Transform& VisualTransform() const { return *visualTransform; }
    engine::Transform& ThreadTransform() const { return *threadTransform; }
    engine::Transform& HeadTransform() const { return *headTransform; }
    NutBase* Nut() const { return nut.Get(); }
    void SetNut(NutBase* value);
    bool IsMatched() const;
    bool IsFlying() const { return isFlying; }
    bool IsMoving() const { return isMoving; }
    engine::Color Color() const { return color; }
    engine::Color DisplayColor() const { return displayColor; }
    int HeadSortingOrder() const { return headOrder; }
    int ThreadSortingOrder() const { return threadOrder; }
    engine::CircleCollider2D* Collider() const { return myCollider; }

    // `color8` is an 8-bit colour (each channel k/255).
    void Init(int id, engine::Vector2 cell, engine::Color color8, int order);
    void SetColor(engine::Color color8);
    void SetSortingOrder(int order);
    void ScrewOut(std::function<void()> onComplete = {});
    void ScrewIn(std::function<void()> onComplete = {});
    void Move(engine::Vector3 destination, std::function<void()> onComplete = {});
    void Despawn();
    void EnableScrewing();
    void DisableScrewing();

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

protected:
    void Awake() override;

private:
    engine::Transform* visualTransform = nullptr;
    engine::Transform* headTransform = nullptr;
    engine::Transform* threadTransform = nullptr;
    engine::CircleCollider2D* myCollider = nullptr;
    bool isScrewedIn = true;
    bool isFlying = false;
    bool isMoving = false;
    int id = 0;
    int order = 0;
    engine::Color color = engine::Color::White();
    engine::Color displayColor = engine::Color::White();
    int headOrder = 0, threadOrder = 0;
    engine::TweenHandle screwTween;
    engine::TweenHandle colorTween;
    engine::Handle<NutBase> nut;
};

}  // namespace glasspin
