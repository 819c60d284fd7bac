#pragma once
// A coloured nut of a layer.
#include "engine/tween/tween.hpp"
#include "game/daily_challenge/nut_base.hpp"

namespace glasspin {

class NormalNut final : public NutBase {
public:
    static constexpr const char* MainColor = "_MainColor";
    static constexpr const char* EmissionColor = "_EmissionColor";
    // Its own (8-bit) palette colour; the layer sets it.
    engine::Color color = engine::Color::White();

    void InitColor(engine::Color c);
    void SetSortingOrder(int order) override;
    void SetColor(engine::Color c) override;
    void EnableScrewing() override;
    void DisableScrewing() override;
    void Screw(Board& board) override;
    void Despawn() override;

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    engine::TweenHandle colorTween;
    engine::TweenHandle shadowTween;
};

}  // namespace glasspin
