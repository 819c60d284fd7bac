#pragma once
// A hole a screw can sit in: a spare hole of the board, a hole of a colour box, or a plate hole.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/screw/screw_types.hpp"

namespace glasspin {

class HoleView;
class Screw;

class Hole : public engine::Component {
public:
    // The screw that holds this hole, or has reserved it and is on its way.
    engine::Handle<Screw> screw;
    engine::Transform* trans = nullptr;
    HoleView* meshRend = nullptr;
    ScrewType holeType = ScrewType::Normal;
    int screwLayer = 0;
    // Draw order of the hole's body and its rim relative to the board; -1 keeps the view's own.
    int meshRendQueue = -1;
    int borderRendQueue = -1;

    // The rim draws right after the board, the body before it.
    void OnInit(int renderQueue);
    // Whether a screw holds or has reserved the hole.
    bool HasScrew() const;
    // A screw has settled in the hole.
    virtual void OnScrewPulledDown() {}

protected:
    void Awake() override;
};

}  // namespace glasspin
