#include "game/core/ui_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/notice_toast.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/ads_ui.hpp"

namespace glasspin {
namespace {

// The ads manager's blocker and notice, drawn by the popup service. The base keeps its own
// count too, so a lower without a raise (or one arriving after the service is gone) is ignored
// and the service's counter stays balanced.
class PopupServiceAdsUi final : public AdsUi {
public:
    explicit PopupServiceAdsUi(engine::Handle<UIManager> owner) : owner(std::move(owner)) {}

    void RaiseBlocker() override {
        AdsUi::RaiseBlocker();
        if (UIManager* ui = owner.Get()) ui->EnableBlocker();
    }
    void LowerBlocker() override {
        if (blockerCount == 0) return;
        AdsUi::LowerBlocker();
        if (UIManager* ui = owner.Get()) ui->DisableBlocker();
    }
    void ShowNotice(std::string_view text) override {
        AdsUi::ShowNotice(text);
        if (UIManager* ui = owner.Get()) ui->ShowNotice(text);
    }

private:
    engine::Handle<UIManager> owner;
};

engine::RectTransform* FullRect(engine::GameObject* parent, const char* name) {
    engine::RectTransform* rect = engine::UiFactory::CreateRect(parent, name);
    rect->Stretch();
    return rect;
}

}  // namespace

UIManager::UIManager() : adsUi(std::make_shared<PopupServiceAdsUi>(engine::HandleOf(this))) {}

UIManager::~UIManager() = default;

void UIManager::Awake() { InstallAdsUi(); }

void UIManager::InstallAdsUi() {
    if (AdsManager::HasInstance()) AdsManager::Ins()->SetUi(adsUi);
}

// ---- popups ----

bool UIManager::IsUsable(const PopupBase* popup) {
    if (!popup || popup->IsDestroyed() || popup->IsDestroyPending()) return false;
    const engine::GameObject* go = popup->gameObject();
    return go && !go->IsDestroyed() && !go->IsDestroyPending();
}

PopupBase* UIManager::GetPopup(PopupId id) const {
    for (const Entry& entry : popupById)
        if (entry.id == id) return IsUsable(entry.popup.Get()) ? entry.popup.Get() : nullptr;
    return nullptr;
}

PopupBase* UIManager::OpenPopup(PopupId id, const std::any& args) {
    PopupBase* popup = GetPopup(id);
    if (!popup) {
        popup = PopupTemplates::Instantiate(PopupTemplateName(id), PopupParent());
        if (!popup) return nullptr;
        // Looked up again: the template's builder may have opened other popups.
        auto it = std::find_if(popupById.begin(), popupById.end(), [id](const Entry& e) { return e.id == id; });
        if (it != popupById.end()) it->popup = engine::HandleOf(popup);
        else popupById.push_back({id, engine::HandleOf(popup)});
    }
    popup->Open(args);
    return popup;
}

bool UIManager::IsPopupOpen(PopupId id) const {
    const PopupBase* popup = GetPopup(id);
    return popup && popup->gameObject()->ActiveSelf() && popup->IsOpen();
}

void UIManager::OnPopupOpened() { ++popupOpenCount; }

void UIManager::OnPopupClosed() {
    if (popupOpenCount == 0) {
        engine::Log::Warning("A popup closed while none was counted open");
        return;
    }
    --popupOpenCount;
}

void UIManager::CloseAll() {
    // A snapshot: closing may open or make other popups.
    std::vector<engine::Handle<PopupBase>> made;
    made.reserve(popupById.size());
    for (const Entry& entry : popupById) made.push_back(entry.popup);
    for (const auto& handle : made) {
        PopupBase* popup = handle.Get();
        if (popup && popup->gameObject()->ActiveSelf()) popup->Close();
    }
}

// ---- blocker ----

void UIManager::EnableBlocker() {
    ++blockCount;
    Blocker();
    SyncBlocker();
}

void UIManager::DisableBlocker() {
    blockCount = std::max(0, blockCount - 1);
    SyncBlocker();
}

void UIManager::SetBlocker(engine::GameObject* blockerObject) {
    blocker = engine::HandleOf(blockerObject);
    SyncBlocker();
}

void UIManager::SyncBlocker() {
    if (engine::GameObject* go = blocker.Get()) go->SetActive(blockCount > 0);
}

// ---- notices ----

void UIManager::ShowNotice(std::string_view text) {
    // The newest notice replaces one still showing rather than stacking on it.
    if (engine::GameObject* old = lastNotice.Get()) engine::Object::Destroy(old);
    NoticeToast* toast = NoticeToast::Show(Notices(), text);
    lastNotice = engine::HandleOf(toast->gameObject());
}

// ---- scene objects ----

engine::GameObject* UIManager::Layer() {
    if (engine::GameObject* existing = layer.Get()) return existing;
    // Under the service's own object when that is no UI element, so the canvas goes with the
    // service and stays a root canvas with its own sorting order.
    engine::GameObject* owner = gameObject()->GetComponent<engine::RectTransform>() ? nullptr : gameObject();
    engine::GameObject* go = engine::GameObject::Create("Popup Canvas", owner);
    go->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    layer = engine::HandleOf(go);
    return go;
}

engine::GameObject* UIManager::Notices() {
    if (engine::GameObject* existing = notices.Get()) return existing;
    engine::GameObject* go = FullRect(Layer(), "Notices")->gameObject();
    notices = engine::HandleOf(go);
    return go;
}

engine::GameObject* UIManager::PopupParent() {
    if (engine::GameObject* existing = popupParent.Get()) return existing;
    engine::GameObject* go = FullRect(Layer(), "Popups")->gameObject();
    // Under the blocker and the notices.
    go->transform().SetAsFirstSibling();
    popupParent = engine::HandleOf(go);
    return go;
}

engine::GameObject* UIManager::Blocker() {
    if (engine::GameObject* existing = blocker.Get()) return existing;
    engine::Image* shield = engine::UiFactory::CreateImage(Layer(), "Blocker", engine::Color{0, 0, 0, 0});
    shield->GetComponent<engine::RectTransform>()->Stretch();
    shield->raycastTarget = true;
    engine::GameObject* go = shield->gameObject();
    // Above the popups, under the notices.
    if (engine::GameObject* noticeLayer = notices.Get()) noticeLayer->transform().SetAsLastSibling();
    blocker = engine::HandleOf(go);
    SyncBlocker();
    return go;
}

}  // namespace glasspin
