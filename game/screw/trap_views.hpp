/*
 * Declares world renderers that hold plain pointers to their traps; whoever builds a trap part
 * sets them, and a view with a null pointer draws nothing. The chain link view is the exception:
 * it has no trap pointer and carries its own angle and falling flag, set by the chain that makes
 * and drops it.
 */
#pragma once
// How the traps look on the board: each view projects its trap's world state every frame and
// hands it to the board art.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class ChainGroup;
class DoorTrap;
class IceTrap;
class Key;
class Lock;
class Rope;

class IceView : public engine::WorldRenderer {
public:
    // Shared with IceTrap::Update, which ends the break effect at this age, so the drawn progress
    // runs up to 1 and no further.
    static constexpr float kVfxSeconds = 0.45f;
    IceTrap* ice = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class DoorView : public engine::WorldRenderer {
public:
    DoorTrap* door = nullptr;
    // Optional: with no frame set, the door is drawn regardless.
    engine::GameObject* frame = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class ChainGroupView : public engine::WorldRenderer {
public:
    ChainGroup* group = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class ChainLinkView : public engine::WorldRenderer {
public:
    bool odd = false;
    // The chain's angle on the board, used until `falling` is set.
    float degrees = 0;
    bool falling = false;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class KeyView : public engine::WorldRenderer {
public:
    Key* key = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override;
};

class LockView : public engine::WorldRenderer {
public:
    Lock* lock = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class RopeView : public engine::WorldRenderer {
public:
    // The rope may be set here long before it has a body to draw.
    Rope* rope = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override;
};

}  // namespace glasspin
