/*
 * Holds the home scene's hooks in one function-local static and gives the climb and out-of-lives
 * defaults their behaviour.
 */
#include "game/home/home_hooks.hpp"

#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/home_scene.hpp"

namespace glasspin {

namespace {
constexpr std::string_view kNoLivesText = HomeScene::NoLivesText;
}

void ClimbHook::CheckEvent() {
    if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
}

void OutOfLivesHook::Open() {
    if (PopupTemplates::Has(PopupTemplateName(PopupId::MoreLife))) UIManager::Ins()->OpenPopup(PopupId::MoreLife);
    else UIManager::Ins()->ShowNotice(kNoLivesText);
}

HomeHooks& HomeHooks::Get() {
    static HomeHooks hooks;
    return hooks;
}

// Assigns into the existing object, so references from Get stay valid while the hooks they lead to
// are replaced.
void HomeHooks::Reset() { Get() = HomeHooks{}; }

}  // namespace glasspin
