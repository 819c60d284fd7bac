#pragma once
// Named events for the attribution service.
#include <string_view>

namespace glasspin::AttributionEventRegister {

// Interstitials: the request passed the ad manager's checks, an ad finished loading, one showed.
void af_inters_ad_eligible();
void af_inters_api_called();
void af_inters_displayed();
// Rewarded ads: requested with ads on, finished loading, shown, reward earned.
void af_rewarded_ad_eligible();
void af_rewarded_api_called();
void af_rewarded_displayed();
void af_rewarded_ad_completed();

// "session_start_" followed by `count`.
void session_start(std::string_view count);
// "af_tutorial_completion" with "af_success" ("True" or "False") and "af_tutorial_id".
void af_tutorial_completion(bool success, std::string_view tutorialId);
// "af_level_achieved" with "af_level" and "af_score".
void af_level_achieved(int level, int score);
// "level_achieved_" followed by `count`.
void level_achieved(std::string_view count);

}  // namespace glasspin::AttributionEventRegister
