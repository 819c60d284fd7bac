/*
 * Each function sends one event through Send, which hands the name and an optional set of text
 * values to the attribution service and keeps no state of its own. Names are fixed, or a fixed
 * prefix joined to the caller's text.
 */
#include "game/core/services/attribution_event_register.hpp"

#include <string>

#include "engine/platform/attribution_service.hpp"

namespace glasspin::AttributionEventRegister {

namespace {

void Send(std::string_view name, const engine::AttributionValues& values = {}) {
    engine::AttributionService::Instance().LogEvent(name, values);
}

}  // namespace

void af_inters_ad_eligible() { Send("af_inters_ad_eligible"); }
void af_inters_api_called() { Send("af_inters_api_called"); }
void af_inters_displayed() { Send("af_inters_displayed"); }
void af_rewarded_ad_eligible() { Send("af_rewarded_ad_eligible"); }
void af_rewarded_api_called() { Send("af_rewarded_api_called"); }
void af_rewarded_displayed() { Send("af_rewarded_displayed"); }
void af_rewarded_ad_completed() { Send("af_rewarded_ad_completed"); }

// The joined name is a temporary that lives until Send returns, long enough for the view passed to
// it; a count of "3" sends "session_start_3".
void session_start(std::string_view count) { Send("session_start_" + std::string(count)); }

void af_tutorial_completion(bool success, std::string_view tutorialId) {
    // Values travel as text, so the flag is spelled out as a capitalised word.
    Send("af_tutorial_completion", {{"af_success", success ? "True" : "False"}, {"af_tutorial_id", std::string(tutorialId)}});
}

void af_level_achieved(int level, int score) {
    Send("af_level_achieved", {{"af_level", std::to_string(level)}, {"af_score", std::to_string(score)}});
}

void level_achieved(std::string_view count) { Send("level_achieved_" + std::string(count)); }

}  // namespace glasspin::AttributionEventRegister
