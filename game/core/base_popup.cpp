/*
 * Runs a popup from Show to its destruction, using a stack shared with the other popups of its
 * host. Show either clears the stack or stacks on top of it, then StartShow plays the show clip
 * and OnShowFinish reports the end. Hide plays the hide clip, and DestroyPopup removes the popup
 * from the stack and reports in turn. The steps after a clip are timed by its length; without a
 * clip they follow at once.
 */
#include "game/core/base_popup.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "game/core/in_game_popup_controller.hpp"
#include "game/core/popup_manager.hpp"

namespace VornPlugins {

void BasePopup::Awake() {
    isShowed = false;
    if (!animator) animator = GetComponent<engine::Animator>();
    mSortOrder = transform().GetSiblingIndex();
    // Popups of one host need the same stack to order and hide each other. With neither host
    // present, the popup gets a private stack.
    if (PopupManager* manager = PopupManager::Instance()) refStacks = manager->popupStacks;
    else if (InGamePopupController* host = InGamePopupController::HasInstance() ? InGamePopupController::Instance() : nullptr)
        refStacks = host->popupStacks;
    else refStacks = std::make_shared<PopupStack>();
    // Invoke and CancelInvoke find these steps by name, so the strings have to match the ones used
    // below.
    RegisterInvoke("StartShow", [this] { StartShow(); });
    RegisterInvoke("OnShowFinish", [this] { OnShowFinish(); });
    RegisterInvoke("DestroyPopup", [this] { DestroyPopup(); });
}

float BasePopup::ClipLengthOf(const BasePopup& popup, const std::string& clip) {
    if (!popup.animator || clip.empty() || !popup.animator->HasState(clip)) return 0.0f;
    return popup.animator->ClipLength(clip);
}

bool BasePopup::InStack() const {
    return std::any_of(refStacks->begin(), refStacks->end(),
                       [this](const engine::Handle<BasePopup>& p) { return p.Get() == this; });
}

void BasePopup::SetSortOrder(int order) {
    mSortOrder = order;
    transform().SetSiblingIndex(order);
}

void BasePopup::Show(std::function<void()> showCompleted, bool overlayOthers, std::function<void()> hideCompleted) {
    PopupStack& stack = *refStacks;
    PopupManager* manager = PopupManager::Instance();
    // Showing an open popup restarts its show clip and drops the callbacks and overlay flag of
    // this call. The pending finish is cancelled first, or it would fire partway through the
    // restarted clip.
    if (isShowed) {
        if (animator && !showAnimationClip.empty() && animator->Play(showAnimationClip, 0.0f)) {
            CancelInvoke("OnShowFinish");
            Invoke("OnShowFinish", ClipLengthOf(*this, showAnimationClip));
        }
        if (manager) manager->ChangeTransparentOrder(&transform(), true);
        if (stack.size() >= 2 && stack.back().Get() && stack.back()->SortOrder() != mSortOrder)
            MoveElementToTopStack(mSortOrder);
        return;
    }
    showCompletedCallback = std::move(showCompleted);
    hideCompletedCallback = std::move(hideCompleted);
    overlay = overlayOthers;
    isShowed = true;

    float wait = 0.0f;
    if (!overlay) {
        // ForceHideAllCurrent: the others leave first, and this one waits for their hide clips.
        while (!stack.empty()) {
            engine::Handle<BasePopup> other = stack.back();
            // Popped before Hide because a hide clip puts off the removal in DestroyPopup, and
            // this loop would then never empty the stack.
            stack.pop_back();
            if (!other || other.Get() == this) continue;
            wait += ClipLengthOf(*other, hideAnimationClip);
            other->Hide();
        }
    }
    // Placed above the popup under it; a popup alone keeps its place.
    BasePopup* below = stack.empty() ? nullptr : stack.back().Get();
    if (!InStack()) stack.push_back(engine::HandleOf(this));
    // Above a popup of order 4 this one gets 5.
    if (below && below != this) SetSortOrder(below->SortOrder() + 1);

    if (wait > 0.0f) Invoke("StartShow", wait);
    else StartShow();
}

// Without a playable show clip the completion callback runs right here, which is still inside Show
// when there was nothing to wait for.
void BasePopup::StartShow() {
    if (animator && !showAnimationClip.empty() && animator->Play(showAnimationClip, 0.0f)) {
        Invoke("OnShowFinish", ClipLengthOf(*this, showAnimationClip));
    } else if (showCompletedCallback) {
        showCompletedCallback();
    }
    if (PopupManager* manager = PopupManager::Instance()) manager->ChangeTransparentOrder(&transform(), true);
}

void BasePopup::OnShowFinish() {
    if (showCompletedCallback) showCompletedCallback();
}

// The new callback replaces the one given to Show, even when it is empty.
void BasePopup::Hide(std::function<void()> hideCompleted) {
    hideCompletedCallback = std::move(hideCompleted);
    Hide();
}

void BasePopup::Hide() {
    // A second Hide during the hide clip stops here, so DestroyPopup is not scheduled twice.
    if (!isShowed) return;
    isShowed = false;
    if (PopupManager* manager = PopupManager::Instance()) manager->ChangeTransparentOrder(&transform(), false);
    if (animator && !hideAnimationClip.empty() && animator->Play(hideAnimationClip, 0.0f))
        Invoke("DestroyPopup", ClipLengthOf(*this, hideAnimationClip));
    else DestroyPopup();
}

void BasePopup::DestroyPopup() {
    // Only this popup leaves the stack, wherever it stands in it.
    std::erase_if(*refStacks, [this](const engine::Handle<BasePopup>& p) { return !p || p.Get() == this; });
    if (gameObject()->ActiveSelf()) engine::Object::Destroy(gameObject());
    // Runs after the popup has left the stack, so a popup shown from the callback is not placed
    // above this one.
    if (hideCompletedCallback) hideCompletedCallback();
    if (PopupManager* manager = PopupManager::Instance()) manager->ResetOrder();
}

void BasePopup::MoveElementToTopStack(int sortOrder) {
    PopupStack& stack = *refStacks;
    engine::Handle<BasePopup> chosen;
    PopupStack others;
    // Takes the lowest popup with the given order, renumbers the others without gaps from the
    // first one's order, and puts the chosen one last. With orders 3, 4, 5 and 4 chosen, the
    // others become 3 and 4 and the chosen one 5. Dead handles are dropped on the way.
    for (engine::Handle<BasePopup>& p : stack) {
        if (p && p->SortOrder() == sortOrder && !chosen) chosen = p;
        else if (p) others.push_back(p);
    }
    stack.clear();
    int next = others.empty() ? sortOrder : others.front()->SortOrder();
    for (engine::Handle<BasePopup>& p : others) {
        p->SetSortOrder(next++);
        stack.push_back(p);
    }
    if (chosen) {
        chosen->SetSortOrder(next);
        stack.push_back(chosen);
    }
}

}  // namespace VornPlugins
