#pragma once
// The pass's aeroplane: the stock aeroplane skeleton with its animations named "Plane" (the
// plane's flight) and "Cloud" (the clouds drifting past), drawn in the UI where it is placed.
//
//     engine::SkeletonAnimation* plane = MakePassPlane(header, "Plane", {220, 160}, 0.6f);
//     PlayPassPlane(plane);   // "Plane" on track 0, "Cloud" on track 1, both looping
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace glasspin {

std::shared_ptr<const engine::SkeletonData> PassPlaneData();
// A rect of `size` under `parent` showing the plane at its middle, `scale` canvas units a pixel.
engine::SkeletonAnimation* MakePassPlane(engine::GameObject* parent, const std::string& name, engine::Vector2 size, float scale);
void PlayPassPlane(engine::SkeletonAnimation* plane);

}  // namespace glasspin
