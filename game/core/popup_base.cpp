/*
 * Takes a popup from layout to closing: builds a dimmer and a content panel under the root,
 * animates them in and out, then hides or destroys the object. Open reports to UIManager once per
 * opening, and either Close or OnDisable reports its end, whichever comes first. These changes of
 * state raise the generation, and a close remembers the number it got, so the late end of an older
 * close is told apart and ignored.
 */
#include "game/core/popup_base.hpp"

#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/ui_manager.hpp"

namespace glasspin {
namespace {

constexpr float kContentStartScale = 0.7f;
constexpr float kContentEndScale = 0.82f;
// A deep version of the background colour: dims without turning the screen grey.
constexpr engine::Color kDimmerColor = engine::Palette::Darker(engine::Palette::BackgroundTop, 0.6f);

// Stretches the rect even if it existed before, so callers use it only where a placement may be
// overwritten.
engine::RectTransform* StretchedRect(engine::GameObject* go) {
    auto* rect = go->GetOrAddComponent<engine::RectTransform>();
    rect->Stretch();
    return rect;
}

// Looks at direct children only and passes over destroyed ones, so BuildLayout makes a new part
// instead of adopting a dead one.
engine::GameObject* FindChild(engine::GameObject* parent, const char* name) {
    for (engine::GameObject* child : parent->Children())
        if (!child->IsDestroyed() && child->name == name) return child;
    return nullptr;
}

}  // namespace

engine::GameObject* PopupBase::MakeRoot(engine::GameObject* parent, std::string name) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    StretchedRect(go);
    return go;
}

void PopupBase::Awake() { BuildLayout(); }

// May be called repeatedly: it returns at once while all four handles are alive and otherwise
// fills in what is missing. Children already named "Dimmer" or "Content" are adopted with their
// own placement.
void PopupBase::BuildLayout() {
    if (content && dimmer && rootGroup && contentGroup) return;
    engine::GameObject* root = gameObject();
    if (!root->GetComponent<engine::RectTransform>()) StretchedRect(root);
    rootGroup = engine::HandleOf(root->GetOrAddComponent<engine::CanvasGroup>());

    if (!dimmer) {
        engine::GameObject* go = FindChild(root, "Dimmer");
        if (!go) {
            go = engine::GameObject::Create("Dimmer", root);
            StretchedRect(go);
        }
        engine::Image* image = go->GetOrAddComponent<engine::Image>();
        image->color = engine::Palette::WithAlpha(kDimmerColor, kDimAlpha);
        // Taps outside the panel stop here instead of reaching the screen behind.
        image->raycastTarget = true;
        // First among the siblings, the dimmer is drawn behind the content and leaves it the taps
        // on the panel.
        go->transform().SetAsFirstSibling();
        dimmer = engine::HandleOf(image);
    }
    if (!content) {
        engine::GameObject* go = FindChild(root, "Content");
        if (!go) {
            go = engine::GameObject::Create("Content", root);
            StretchedRect(go);
        }
        content = engine::HandleOf(go->GetComponent<engine::RectTransform>());
        contentGroup = engine::HandleOf(go->GetOrAddComponent<engine::CanvasGroup>());
    }
}

engine::RectTransform* PopupBase::Content() {
    BuildLayout();
    return content.Get();
}

engine::Image* PopupBase::Dimmer() {
    BuildLayout();
    return dimmer.Get();
}

// The base ignores the arguments. Opening an open popup only activates it and brings it to the
// front, with no second report, sound or animation.
void PopupBase::Open(const std::any& /*args*/) {
    BuildLayout();
    const bool reopened = isOpen;
    // Over a popup that already dims the screen a lighter dimmer keeps the scene readable.
    const float dimAlpha = !reopened && UIManager::Ins()->HasOpenPopup() ? kStackedDimAlpha : kDimAlpha;
    gameObject()->SetActive(true);
    transform().SetAsLastSibling();
    if (reopened) return;

    isOpen = true;
    closing = false;
    // Must come before the kill below, which can run the end of a pending close. If that close
    // holds 2, this makes the generation 3 and FinishClose returns without hiding the popup.
    ++generation;
    if (rootGroup) {
        rootGroup->blocksRaycasts = true;
        rootGroup->interactable = true;
    }
    // Comes after the choice of dimAlpha, because HasOpenPopup could otherwise count this popup
    // itself.
    UIManager::Ins()->OnPopupOpened();
    AudioManager::Ins()->PlaySound(SoundId::PopupOpen, 100);

    // A closing animation still running ends here; its end sees the newer generation.
    engine::Tween::Kill(this);
    const engine::TweenHandle shown = animated ? AnimateOpen(dimAlpha) : engine::TweenHandle{};
    // Without an animation, or with a part missing, the final look is set at once. This also
    // undoes the shrunken, transparent state an earlier close leaves behind.
    if (!shown.IsActive()) ShowFinal(dimAlpha);
}

void PopupBase::Close() {
    if (!isOpen) return;
    // Cleared before anything else, so the OnDisable caused by hiding or destroying the object
    // later does not report the close a second time.
    isOpen = false;
    closing = true;
    const std::uint64_t closed = ++generation;
    // Nothing on a closing popup takes a tap: no second claim while it scales out.
    if (rootGroup) {
        rootGroup->blocksRaycasts = false;
        rootGroup->interactable = false;
    }
    UIManager::Ins()->OnPopupClosed();
    AudioManager::Ins()->PlaySound(SoundId::PopupClose, 100);

    engine::Tween::Kill(this);
    const engine::TweenHandle hidden =
        animated && gameObject()->ActiveInHierarchy() ? AnimateClose() : engine::TweenHandle{};
    // The callback holds a handle instead of the raw pointer, since the popup may be destroyed
    // before the tween ends.
    if (hidden.IsActive()) {
        // OnKill rather than OnComplete: a kill of every tween still ends the close.
        hidden.OnKill([self = engine::HandleOf(this), closed] {
            if (PopupBase* popup = self.Get()) popup->FinishClose(closed);
        });
    } else {
        FinishClose(closed);
    }
}

void PopupBase::OnDisable() {
    // Hidden or destroyed from outside while open: it no longer holds the board.
    if (!isOpen) return;
    isOpen = false;
    closing = false;
    ++generation;
    // At shutdown the manager may be gone before the popup, so it is used only if it still exists.
    if (UIManager::HasInstance()) UIManager::Ins()->OnPopupClosed();
}

// Acts only for the latest close: a newer opening or closing has changed the generation, and a
// destroyed popup has nothing left to hide.
void PopupBase::FinishClose(std::uint64_t closed) {
    if (closed != generation || isOpen || IsDestroyed()) return;
    closing = false;
    if (destroyOnClose) {
        engine::Object::Destroy(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

void PopupBase::ShowFinal(float dimAlpha) {
    if (content) content->transform().SetLocalScale({1, 1, 1});
    if (contentGroup) contentGroup->alpha = 1;
    if (dimmer) dimmer->SetAlpha(dimAlpha);
}

// The start values are set before the sequence is made, so no frame shows the panel at full size.
// The content is opaque after 45% of the time and the dimmer done after 70%, while the scale still
// settles. The target lets Tween::Kill(this) reach the sequence.
engine::TweenHandle PopupBase::AnimateOpen(float dimAlpha) {
    engine::RectTransform* rect = content.Get();
    engine::CanvasGroup* group = contentGroup.Get();
    engine::Image* dim = dimmer.Get();
    if (!rect || !group || !dim) return {};
    rect->transform().SetLocalScale({kContentStartScale, kContentStartScale, 1});
    group->alpha = 0;
    dim->SetAlpha(0);
    return engine::Tween::Sequence()
        .Append(engine::Tween::Scale(rect->transform(), 1.0f, kOpenSeconds).SetEase(engine::Ease::OutBack))
        .Join(engine::UiTween::Fade(group, 1.0f, kOpenSeconds * 0.45f))
        .Join(engine::UiTween::Fade(dim, dimAlpha, kOpenSeconds * 0.7f))
        .SetUpdate(true)
        .SetTarget(this);
}

// Sets no start values, so a close during the opening goes on from the current scale and alpha.
// InBack swells the panel slightly before it shrinks to 0.82.
engine::TweenHandle PopupBase::AnimateClose() {
    engine::RectTransform* rect = content.Get();
    engine::CanvasGroup* group = contentGroup.Get();
    engine::Image* dim = dimmer.Get();
    if (!rect || !group || !dim) return {};
    return engine::Tween::Sequence()
        .Append(engine::Tween::Scale(rect->transform(), kContentEndScale, kCloseSeconds).SetEase(engine::Ease::InBack))
        .Join(engine::UiTween::Fade(group, 0.0f, kCloseSeconds))
        .Join(engine::UiTween::Fade(dim, 0.0f, kCloseSeconds))
        .SetUpdate(true)
        .SetTarget(this);
}

}  // namespace glasspin
