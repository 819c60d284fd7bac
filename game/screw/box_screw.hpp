#pragma once
// A colour box on the conveyor: it takes screws of its colour, closes when full and leaves.
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Animator;
}

namespace glasspin {

class BoxView;
class Hole;

class BoxScrew : public engine::Component {
public:
    ScrewColor boxType = ScrewColor::a;
    // The box's holes in template order; the first free one is taken first. In the block pool:
    // boxes are made all through play.
    engine::PoolVector<Hole*> list_holes;
    BoxView* meshRend = nullptr;
    bool IsSecondBox_DualBox = false;
    // Marked full: the close sequence has started.
    bool isFull = false;
    engine::GameObject* box_lid = nullptr;
    engine::Animator* box_anim = nullptr;
    // The lid's local height once closed, and while open.
    static constexpr float kLidClosedY = 0.02f;
    static constexpr float kLidOpenY = 0.6f;

    void InitBox(ScrewColor type, const std::vector<ScrewType>& holesData);
    Hole* FindHoldInBox(ScrewType type) const;
    Hole* FindEmptyHole() const;
    int CountEmptyHole() const;
    bool IsFull() const;
    bool IsAllScrewStable() const;
    // The fill test after a landing.
    void CheckFull();
    engine::Routine NextBoxRoutine();
    void NextBox();
    void CollectAllScrew();
    void SetCenter() { isCentered = true; }
    bool IsCentered() const { return isCentered; }
    void SetCentered(bool centered) { isCentered = centered; }

protected:
    void Awake() override;

private:
    bool isCentered = false;
};

}  // namespace glasspin
