/*
 * Connects the home scene's win-streak hook to the ladder's button, popup and rules.
 * RegisterWinStreak installs the hook object; Build then registers the popup template and makes
 * the button, and the remaining methods answer the home sequence by asking WSLManager, the button
 * or UIManager.
 */
#include "game/events/win_streak/win_streak_home.hpp"

#include <memory>

#include "engine/core/handle.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/win_streak/button_wsl.hpp"
#include "game/events/win_streak/popup_wsl.hpp"
#include "game/events/win_streak/wsl_manager.hpp"
#include "game/home/home_hooks.hpp"

namespace glasspin {
namespace {

class WinStreakHome : public WinStreakHook {
public:
    void Build(const HomeEntrySite& site) override {
        PopupTemplates::Register(PopupTemplateName(PopupId::WSL),
                                 [](engine::GameObject* parent) -> PopupBase* { return PopupWSL::Build(parent); });
        // A site without a page gets no button. The handle then stays empty, and the animation
        // steps below count as finished.
        if (site.page) button = engine::HandleOf(ButtonWSL::Build(site.page, {-40, 520}, site.giftBox));
    }
    // True for a reached chest not yet taken and also for a taken one whose rewards are still
    // owed.
    bool CanClaimReward() override { return WSLManager::CanClaimReward() || WSLManager::HasOwedReward(); }
    void NextStreakAnimation() override {
        if (ButtonWSL* b = button.Get()) b->NextStreakAnimation();
    }
    // A hidden or missing button has nothing to count: the sequence goes on.
    bool IsNextStreakAnimationComplete() override {
        const ButtonWSL* b = button.Get();
        return !b || !b->gameObject()->ActiveInHierarchy() || b->IsNextStreakAnimationComplete();
    }
    // The show travels as the popup's open argument, a plain pointer.
    void OpenRewardPopup(GiftBoxRewardCinematic* show) override { UIManager::Ins()->OpenPopup(PopupId::WSL, show); }
    bool IsRewardPopupOpen() override {
        return UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::WSL);
    }

private:
    engine::Handle<ButtonWSL> button;
};

}  // namespace

void RegisterWinStreak() { HomeHooks::Get().winStreak = std::make_shared<WinStreakHome>(); }

}  // namespace glasspin
