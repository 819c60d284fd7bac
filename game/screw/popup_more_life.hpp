#pragma once
// The more-lives popup (PopupId::MoreLife), in the game scene (a replay with fewer than two
// lives) and in the home scene (Play with no life): a refill to the maximum for coins, or one
// life after a rewarded ad. Too few coins close it at home and leave it open in the game.
//
//     UIManager::Ins()->OpenPopup(PopupId::MoreLife);
//
// The template is registered once for the whole run (the game mode registers it with its
// scenes), so both scenes open the same popup.
#include <any>
#include <cstdint>
#include <string_view>

#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace glasspin {

class PopupMoreLife : public PopupBase {
public:
    static constexpr std::string_view kPlacement = "popup_more_life";
    static constexpr std::string_view kAdButtonName = "button_one_more_life";
    static constexpr std::string_view kRefillItem = "refill";

    engine::Handle<engine::Text> refillPriceText;
    engine::Handle<engine::Button> refillButton;
    engine::Handle<engine::Button> oneMoreButton;
    engine::Handle<engine::Button> closeButton;

    static void RegisterTemplate();
    static PopupMoreLife* Build(engine::GameObject* parent);

    // The argument is not read.
    void Open(const std::any& args) override;
    void OnClickRefill();
    void OnClickOneMore();
    void OnClickClose();

    bool IsAdPending() const { return adPending; }
    // Open in the home scene (not over a game): too few coins close it.
    static bool InHomeScene();

private:
    void OnAdGranted(std::uint64_t forOpening);
    void OnAdEnded(std::uint64_t forOpening);

    bool adPending = false;
    // Raised by every opening, so a late grant cannot pay into a later one.
    std::uint64_t opening = 0;
};

}  // namespace glasspin
