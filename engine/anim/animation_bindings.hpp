#pragma once
// What an animated property writes to. The animator knows properties only by kind; a binding
// turns a value into a call on whatever holds it, so the same clip can move a transform, a UI
// rect or an image's alpha without the animator knowing those classes.
//
// Transforms and active flags bind by themselves. Other systems teach the animator their types
// with a resolver, e.g. the UI could bind Alpha to an object's canvas group:
//
//   AnimationBindings::AddResolver([](GameObject& go, TrackProperty p, std::string_view) -> PropertySink {
//       if (p != TrackProperty::Alpha) return {};
//       auto* group = go.GetComponent<CanvasGroup>();
//       if (!group) return {};
//       return [h = HandleOf(group)](Vector3 v) { if (h) h->SetAlpha(v.x); };
//   });
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/callback.hpp"
#include "engine/core/math.hpp"

namespace engine {

class GameObject;

enum class TrackProperty : std::uint8_t {
    Position,  // local position (x, y, z)
    Scale,     // local scale (x, y, z)
    Rotation,  // degrees about the screen's axis, in x
    Alpha,     // opacity 0..1, in x
    Active,    // the object's active flag: on while x >= 0.5, never blended
    Float,     // any named number, in x; bound by name
};

// Receives a track's value each time it is applied: vectors whole, numbers in x. Kept inline (or
// in the block pool): animators made during play bind without reaching the heap.
using PropertySink = Callback<void(Vector3)>;

class AnimationBindings {
public:
    // Returns an empty sink when it does not handle the property on that object.
    using Resolver = std::function<PropertySink(GameObject& target, TrackProperty property, std::string_view name)>;

    // Resolvers are asked newest first, before the built-in transform and active-flag bindings.
    static int AddResolver(Resolver resolver);
    static void RemoveResolver(int id);
    // The sink for a property of `target`, or an empty one when nothing can drive it.
    static PropertySink Resolve(GameObject& target, TrackProperty property, std::string_view name);

    static const char* Name(TrackProperty property);
};

}  // namespace engine
