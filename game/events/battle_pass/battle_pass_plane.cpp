/*
 * Makes and starts the UI aeroplane: the renamed skeleton data is built once, each plane gets its
 * own skeleton component with a graphic drawing it, and playback is a separate call that uses the
 * new names.
 */
#include "game/events/battle_pass/battle_pass_plane.hpp"

#include <array>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/stock_skeletons.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace glasspin {

std::shared_ptr<const engine::SkeletonData> PassPlaneData() {
    using R = engine::SkeletonData::Rename;
    static const std::array<R, 2> animations = {R{"fly", "Plane"}, R{"clouds", "Cloud"}};
    // A function-local static is initialised on the first call and kept, so the planes share one
    // data object. Its new names must match those PlayPassPlane asks for.
    static const auto data = engine::SkeletonData::Renamed(*engine::StockSkeletons::Aeroplane(), "pass_plane", {}, animations);
    return data;
}

engine::SkeletonAnimation* MakePassPlane(engine::GameObject* parent, const std::string& name, engine::Vector2 size, float scale) {
    engine::RectTransform* rect = engine::UiFactory::CreateRect(parent, name, size);
    auto* skeleton = rect->gameObject()->AddComponent<engine::SkeletonAnimation>(PassPlaneData());
    auto* drawn = rect->gameObject()->AddComponent<engine::AnimGraphic>();
    drawn->ShowSkeleton(skeleton, {0.5f, 0.5f}, scale);
    return skeleton;
}

void PlayPassPlane(engine::SkeletonAnimation* plane) {
    if (!plane) return;
    plane->SetAnimation(0, "Plane", true);
    plane->SetAnimation(1, "Cloud", true);
}

}  // namespace glasspin
