#pragma once
// World objects that draw themselves through the main camera. The world pass runs after the
// background and before the UI: renderers are drawn by sorting layer, then farther first (world
// depth along the camera's view, larger z first for a camera looking along +z), then by order in
// layer, then in the order they were enabled.
#include "engine/core/object.hpp"

namespace engine {

class Camera;
class Renderer;

class WorldRenderer : public Component {
public:
    ~WorldRenderer() override;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Paints this object; `camera` maps world points to the pixels of `renderer`.
    virtual void DrawWorld(Renderer& renderer, const Camera& camera) = 0;
    // The depth used for sorting: the object's world z unless overridden.
    virtual float SortDepth() const;
    // The sorting layer used for sorting: `sortingLayer` unless overridden (an object that must
    // show over what lies in front of it, for one).
    virtual int SortLayer() const { return sortingLayer; }

    // Draws every active, enabled world renderer through Camera::Main(); nothing without a camera.
    // The cameras' screen size is brought to the renderer's first, so world points land on its pixels.
    static void DrawAll(Renderer& renderer);
    static int Count();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
