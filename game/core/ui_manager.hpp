#pragma once
// The popup service of one scene. It makes every popup from its template on first use and
// reuses that instance, counts the open popups (board taps and countdowns wait while any is
// open), holds the full-screen input blocker that animations raise and lower, and gives access
// to the scene's main form.
//
//     UIManager::Ins()->OpenPopup(PopupId::Settings);
//     if (!UIManager::Ins()->HasOpenPopup()) HandleBoardTap();
//     UIManager::Ins()->EnableBlocker();   // ... and exactly one DisableBlocker() later
//
// Popups and the blocker live on a canvas of their own drawn above the scene's screens, the
// blocker above the popups. A scene may hand in its own popup parent and blocker instead. While
// it lives the service is also the ads manager's blocker and ad-not-ready notice.
#include <any>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class AdsUi;
class PopupBase;

class UIManager : public Singleton<UIManager> {
public:
    // The popup canvas's sorting order: above every screen of a scene.
    static constexpr int kSortingOrder = 100;

    UIManager();
    ~UIManager() override;

    // Makes the popup from its template when there is none yet (or the last one was destroyed),
    // then opens it. Null, with an error logged, when the id has no template.
    PopupBase* OpenPopup(PopupId id, const std::any& args = {});
    template <class T>
    T* OpenPopup(PopupId id, const std::any& args = {}) {
        return dynamic_cast<T*>(OpenPopup(id, args));
    }
    // The instance made for `id`, while it exists.
    PopupBase* GetPopup(PopupId id) const;
    // A popup was made for `id`, still exists, its object is active and it is open.
    bool IsPopupOpen(PopupId id) const;

    bool HasOpenPopup() const { return popupOpenCount > 0; }
    int PopupOpenCount() const { return popupOpenCount; }
    // Called by every popup as it opens and closes. The count never goes below 0.
    void OnPopupOpened();
    void OnPopupClosed();

    // A counter: the blocker takes every tap while it is above 0. Pair each enable with one
    // disable; extra disables leave it at 0.
    void EnableBlocker();
    void DisableBlocker();
    int BlockCount() const { return blockCount; }
    bool IsBlocking() const { return blockCount > 0; }

    // Closes every popup made so far that is shown, in the order they were first made.
    void CloseAll();

    // Shows a short message over everything (see NoticeToast).
    void ShowNotice(std::string_view text);

    // ---- scene objects ----
    engine::GameObject* FormObject() const { return formObject.Get(); }
    template <class T>
    T* Form() const {
        engine::GameObject* form = formObject.Get();
        return form ? form->GetComponent<T>() : nullptr;
    }
    void SetFormObject(engine::GameObject* form) { formObject = engine::HandleOf(form); }
    // Where popups are made; the service's own popup canvas unless the scene sets one.
    engine::GameObject* PopupParent();
    void SetPopupParent(engine::GameObject* parent) { popupParent = engine::HandleOf(parent); }
    // The blocker object, shown while the count is above 0; the service's own unless set.
    engine::GameObject* Blocker();
    void SetBlocker(engine::GameObject* blockerObject);

    // What the ads manager raises, lowers and shows notices on; installed when the service
    // wakes, or by a call here once an ads manager exists.
    AdsUi& AdsPort() { return *adsUi; }
    void InstallAdsUi();

protected:
    void Awake() override;

private:
    struct Entry {
        PopupId id;
        engine::Handle<PopupBase> popup;
    };

    // The popup canvas with its three layers: popups, blocker, notices.
    engine::GameObject* Layer();
    engine::GameObject* Notices();
    void SyncBlocker();
    static bool IsUsable(const PopupBase* popup);

    engine::Handle<engine::GameObject> formObject;
    engine::Handle<engine::GameObject> popupParent;
    engine::Handle<engine::GameObject> blocker;
    engine::Handle<engine::GameObject> layer;
    engine::Handle<engine::GameObject> notices;
    engine::Handle<engine::GameObject> lastNotice;
    // In the order the popups were first made.
    std::vector<Entry> popupById;
    int blockCount = 0;
    int popupOpenCount = 0;
    std::shared_ptr<AdsUi> adsUi;
};

}  // namespace glasspin
