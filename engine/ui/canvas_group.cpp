/*
 * Lets each group register itself in its RectTransform's slot, then answers queries by walking
 * from an object up through its parents and reading those slots. Nothing is cached, so changed
 * values count at the next query.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

void CanvasGroup::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::GroupSlot(*rt) = this;
}

void CanvasGroup::OnDestroy() {
    if (RectTransform* rt = detail::RectAccess::Of(gameObject()); rt && detail::RectAccess::GroupSlot(*rt) == this)
        detail::RectAccess::GroupSlot(*rt) = nullptr;
}

namespace {
// An inactive or disabled group is treated as absent, so its ignoreParentGroups does not stop the
// walk either.
CanvasGroup* GroupOn(const GameObject* go) {
    RectTransform* rt = detail::RectAccess::Of(const_cast<GameObject*>(go));
    CanvasGroup* g = rt ? detail::RectAccess::GroupSlot(*rt) : nullptr;
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const GameObject* o = go; o; o = o->Parent()) {
        if (CanvasGroup* g = GroupOn(o)) {
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // block its own subtree.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::InheritedAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const GameObject* o = go; o; o = o->Parent()) {
        if (CanvasGroup* g = GroupOn(o)) {
            // Alpha 0.5 here under a parent's 0.8 gives 0.4, or 0.5 if this group ignores its
            // parents.
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

}  // namespace engine
