#pragma once
// One reward icon flying to a point along a dipping curve, then gone. A flight that ends without
// arriving (the particle destroyed, or its tween killed) still raises the arrival notice, once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/particle_config.hpp"
#include "game/core/particle_notice.hpp"

namespace glasspin {

class RewardParticle : public engine::Component {
public:
    ParticleNotice OnReachTarget;
    engine::Transform* target = nullptr;  // the object to move; its own unless set
    std::shared_ptr<const ParticleConfig> config;

    // Flies to the world position `end` (for UI: screen pixels, y up).
    void Move(engine::Vector3 end);
    bool IsMoving() const { return flight_.IsActive(); }

    // World position of an object: the rect's pivot for UI objects.
    static engine::Vector3 WorldPointOf(engine::Transform& t);
    static void PlaceAtWorld(engine::Transform& t, engine::Vector3 world);

protected:
    void OnDestroy() override;

private:
    void Place(float progress);
    void Arrive();
    // Raises the arrival notice once per flight and drops its listeners.
    void RaiseArrival();

    std::vector<engine::Vector3> path_;
    std::vector<float> lengths_;  // cumulative, per point of path_
    float progress_ = 0;
    engine::TweenHandle flight_;
    // Counts flights, so the end of one replaced by a new Move is not taken for an end.
    std::uint64_t flightNumber_ = 0;
    bool flying_ = false;
};

}  // namespace glasspin
