#pragma once
// Fits the orthographic camera to the stage (see board_geometry::FitOrthographicSize).
#include "engine/core/object.hpp"
#include "game/daily_challenge/board_geometry.hpp"

namespace engine {
class Camera;
}

namespace glasspin {

class CameraZoom final : public engine::Component {
public:
    float baseOrthographicSize = 7.5f;
    int baseBoardWidth = 10;
    int baseBoardHeight = 12;
    static constexpr float baseRatio = 0.5625f;
    engine::Camera* cam = nullptr;

    // The stage size in cells, sizeY already counting the rainbow row. The position is kept.
    void Init(float sizeX, float sizeY);

protected:
    void Awake() override;
};

}  // namespace glasspin
