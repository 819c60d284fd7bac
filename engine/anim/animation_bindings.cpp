/*
 * Finds the function that writes an animated property to an object. Resolve asks the registered
 * resolvers and takes the first sink that is not empty; if all decline, TransformSink covers
 * position, scale, rotation and the active flag, and returns an empty sink for Alpha and Float.
 * The resolver list is shared by the whole program.
 */
#include "engine/anim/animation_bindings.hpp"

#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {
namespace {

struct Entry {
    int id;
    AnimationBindings::Resolver resolve;
};

std::vector<Entry>& Resolvers() {
    // Built on first use, so resolvers can be added during static initialisation of other files.
    static std::vector<Entry> resolvers;
    return resolvers;
}

int gNextId = 1;

PropertySink TransformSink(GameObject& target, TrackProperty property) {
    // A sink can outlive its object; through the handle it then does nothing.
    Handle<GameObject> h = HandleOf(&target);
    switch (property) {
        case TrackProperty::Position:
            return [h](Vector3 v) {
                if (GameObject* g = h.Get()) g->transform().SetLocalPosition(v);
            };
        case TrackProperty::Scale:
            return [h](Vector3 v) {
                if (GameObject* g = h.Get()) g->transform().SetLocalScale(v);
            };
        case TrackProperty::Rotation:
            return [h](Vector3 v) {
                if (GameObject* g = h.Get()) {
                    // Only z is replaced: with v.x = 90, angles (10, 20, 0) become (10, 20, 90).
                    Vector3 e = g->transform().LocalEulerAngles();
                    e.z = v.x;
                    g->transform().SetLocalEulerAngles(e);
                }
            };
        case TrackProperty::Active:
            return [h](Vector3 v) {
                if (GameObject* g = h.Get()) g->SetActive(v.x >= 0.5f);
            };
        case TrackProperty::Alpha:
        case TrackProperty::Float: break;
    }
    return {};
}

}  // namespace

int AnimationBindings::AddResolver(Resolver resolver) {
    const int id = gNextId++;
    Resolvers().push_back({id, std::move(resolver)});
    return id;
}

void AnimationBindings::RemoveResolver(int id) {
    // An unknown id removes nothing, and sinks already handed out keep working.
    std::erase_if(Resolvers(), [id](const Entry& e) { return e.id == id; });
}

PropertySink AnimationBindings::Resolve(GameObject& target, TrackProperty property, std::string_view name) {
    auto& all = Resolvers();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (PropertySink sink = it->resolve(target, property, name)) return sink;
    return TransformSink(target, property);
}

const char* AnimationBindings::Name(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Scale: return "scale";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Alpha: return "alpha";
        case TrackProperty::Active: return "active";
        case TrackProperty::Float: return "float";
    }
    return "?";
}

}  // namespace engine
