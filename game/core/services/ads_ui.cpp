/*
 * Keeps the input blocked until the last of several overlapping raises is lowered, and counts and
 * logs each notice.
 */
#include "game/core/services/ads_ui.hpp"

#include "engine/core/log.hpp"

namespace glasspin {

void AdsUi::RaiseBlocker() { ++blockerCount; }

void AdsUi::LowerBlocker() {
    if (blockerCount > 0) --blockerCount;
}

void AdsUi::ShowNotice(std::string_view text) {
    ++noticeCount;
    lastNotice = std::string(text);
    engine::Log::Info("Notice: " + lastNotice);
}

}  // namespace glasspin
