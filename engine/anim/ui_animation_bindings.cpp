/*
 * Routes animated Position and Alpha values into UI components through a resolver registered with
 * AnimationBindings. ResolveUi finds the component once and returns a sink that applies each later
 * value; Install and Uninstall share the resolver's id.
 */
#include "engine/anim/ui_animation_bindings.hpp"

#include "engine/anim/animation_bindings.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

int gResolver = 0;

PropertySink ResolveUi(GameObject& target, TrackProperty property, std::string_view) {
    if (property == TrackProperty::Position) {
        if (RectTransform* rt = target.GetComponent<RectTransform>())
            return [h = HandleOf(rt)](Vector3 v) {
                // The handle is checked on every write because the sink can outlive the component.
                if (RectTransform* r = h.Get()) r->SetAnchoredPosition({v.x, v.y});
            };
    }
    if (property == TrackProperty::Alpha) {
        if (CanvasGroup* group = target.GetComponent<CanvasGroup>())
            return [h = HandleOf(group)](Vector3 v) {
                if (CanvasGroup* g = h.Get()) g->alpha = v.x;
            };
        if (Graphic* graphic = target.GetComponent<Graphic>())
            return [h = HandleOf(graphic)](Vector3 v) {
                if (Graphic* g = h.Get()) g->SetAlpha(v.x);
            };
    }
    // Empty for other properties, or when the object lacks a matching component.
    return {};
}

}  // namespace

void UiAnimationBindings::Install() {
    // 0 marks "not installed", so a real id must be nonzero.
    if (gResolver == 0) gResolver = AnimationBindings::AddResolver(ResolveUi);
}

void UiAnimationBindings::Uninstall() {
    if (gResolver != 0) AnimationBindings::RemoveResolver(gResolver);
    gResolver = 0;
}

bool UiAnimationBindings::Installed() { return gResolver != 0; }

}  // namespace engine
