#pragma once
// The framework's popup base: a popup shown and hidden through a stack shared with its host,
// with optional show and hide clips on its animator and a dimmer placed under the top popup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Animator;
}

namespace VornPlugins {

class BasePopup;
// Bottom first; the back is the top popup.
using PopupStack = std::vector<engine::Handle<BasePopup>>;

class BasePopup : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::string showAnimationClip;
    std::string hideAnimationClip;
    bool isShowed = false;
    int mSortOrder = 0;
    bool overlay = false;
    std::shared_ptr<PopupStack> refStacks;
    std::function<void()> showCompletedCallback;
    std::function<void()> hideCompletedCallback;

    void Show(std::function<void()> showCompleted = {}, bool overlay = false, std::function<void()> hideCompleted = {});
    virtual void Hide();
    void Hide(std::function<void()> hideCompleted);
    void OnCloseClick() { Hide(); }
    bool IsShowed() const { return isShowed; }
    int SortOrder() const { return mSortOrder; }
    // Its sibling index follows it.
    void SetSortOrder(int order);

protected:
    void Awake() override;

private:
    void StartShow();
    void OnShowFinish();
    void DestroyPopup();
    void MoveElementToTopStack(int sortOrder);
    bool InStack() const;
    // The length of `clip` among the clips of `popup`'s animator; 0 when it has none.
    static float ClipLengthOf(const BasePopup& popup, const std::string& clip);
};

}  // namespace VornPlugins
