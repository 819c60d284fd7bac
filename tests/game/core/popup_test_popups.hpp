/*
 * Defines two singleton popups that differ only in their type, and builds the object tree behind
 * them. TestTemplate wraps BuildTestPopup in a function to be called later with a parent, so
 * declaring a template builds nothing. Each build leaves its tree inactive until something shows
 * it.
 */
#pragma once
// Popup types and templates for the popup-host tests, built as a battle-pass popup would be:
// a full-screen root that fades, a panel named "Content" that the states scale and slide.
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/host_templates.hpp"
#include "game/core/popup_animations.hpp"
#include "game/core/popup_controller.hpp"
#include "game/core/singleton_popup.hpp"

namespace glasspin::testing {

// Each class passes itself to the base, so the two get separate singletons and can be told apart
// by type when a template is looked up.
class RulesPopup : public VornPlugins::SingletonPopup<RulesPopup> {};
class PassPopup : public VornPlugins::SingletonPopup<PassPopup> {};

template <class P>
P* BuildTestPopup(engine::GameObject* parent, const std::string& name, BaseGame::PoopupType type, bool destroy,
                  bool withAnimator = true) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::RectTransform>()->Stretch();
    root->AddComponent<engine::CanvasGroup>();
    auto* dim = root->AddComponent<engine::Image>();
    dim->color = engine::Palette::WithAlpha(engine::Color::Hex(0x140F33), 0.55f);
    if (withAnimator) root->AddComponent<engine::Animator>(BaseGame::PopupAnimations::For(type));
    P* popup = root->AddComponent<P>();
    root->AddComponent<BaseGame::PopupController>(type, destroy);
    engine::Image* panel = engine::UiFactory::CreatePanel(root, {860, 900});
    panel->gameObject()->name = BaseGame::PopupAnimations::kContent;
    engine::UiFactory::CreateHeader(panel->gameObject(), name);
    // The animator was added before the panel existed and had its name, so it must look up its
    // targets again now that the tree is complete.
    if (withAnimator) root->GetComponent<engine::Animator>()->Rebind();
    root->SetActive(false);
    return popup;
}

template <class P>
VornPlugins::PopupTemplate TestTemplate(const std::string& name, BaseGame::PoopupType type, bool destroy,
                                        bool withAnimator = true) {
    // Captures by value, because the name reference may no longer be valid when the function runs.
    return VornPlugins::PopupTemplate::Of<P>(name, [name, type, destroy, withAnimator](engine::GameObject* parent) {
        return BuildTestPopup<P>(parent, name, type, destroy, withAnimator);
    });
}

}  // namespace glasspin::testing
