/*
 * Makes popup copies from templates, keeps the dimmer directly under the popup that needs it, and
 * closes a stack one popup per call. ResetOrder returns the canvas to the sorting order it had
 * when Awake ran.
 */
#include "game/core/popup_host.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "game/core/popup_controller.hpp"
#include "game/core/singleton.hpp"

namespace VornPlugins {

void PopupHost::Awake() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    defaultSortingOrder = canvas ? canvas->sortingOrder : 0;
}

BasePopup* PopupHost::CopyOf(const PopupTemplate& t) {
    engine::GameObject* under = parent ? &parent->gameObject() : gameObject();
    BasePopup* made = t.instantiate ? t.instantiate(under) : nullptr;
    if (!made) {
        engine::Log::Error("The popup template " + t.name + " made no popup");
        return nullptr;
    }
    return made;
}

void PopupHost::ChangeTransparentOrder(engine::Transform* top, bool active) {
    if (!transparent) return;
    auto placeBelow = [&](int places) {
        if (!top) return;
        engine::Transform& dim = transparent->transform();
        int topIndex = top->GetSiblingIndex();
        // Taking the dimmer out from under top shifts top down by one. With dimmer, A, top at 0,
        // 1, 2, topIndex becomes 1: one place below puts the dimmer at 1, between A and top, and
        // two places puts it at 0, under A.
        if (dim.Parent() == top->Parent() && dim.GetSiblingIndex() < topIndex) --topIndex;
        dim.SetSiblingIndex(std::max(0, topIndex - (places - 1)));
    };
    if (active) {
        placeBelow(1);
        transparent->SetActive(usingDefaultTransparent);
        return;
    }
    if (parent && parent->ChildCount() > 2) placeBelow(2);
    else transparent->SetActive(false);
}

bool PopupHost::SequenceHidePopup() {
    PopupStack& stack = *popupStacks;
    if (stack.empty()) {
        if (transparent) transparent->SetActive(false);
        return false;
    }
    // An entry whose popup no longer exists is only dropped, so that call hides nothing.
    if (BasePopup* top = stack.back().Get()) top->Hide();
    else stack.pop_back();
    return !stack.empty();
}

void PopupHost::SetSortingOrder(int order) {
    if (canvas) canvas->sortingOrder = order;
}

void PopupHost::ResetOrder() { SetSortingOrder(defaultSortingOrder); }

}  // namespace VornPlugins
