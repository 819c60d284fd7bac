/*
 * Turns a popup id into its name through a table, and into its template name by putting "Popup" in
 * front. A value with no row gives its number instead: 28 becomes "28", and its template name
 * "Popup28".
 */
#include "game/core/popup_id.hpp"

#include <string_view>
#include <utility>

namespace glasspin {
namespace {

// A new enumerator needs a row here too. Without one the code still compiles, but the id yields
// its number and the template registered under its name is not found. Rows are matched by value,
// so neither their order nor gaps in the numbering matter.
constexpr std::pair<PopupId, std::string_view> Names[] = {
    {PopupId::None, "None"},
    {PopupId::Settings, "Settings"},
    {PopupId::Profile, "Profile"},
    {PopupId::Pause, "Pause"},
    {PopupId::Spin, "Spin"},
    {PopupId::DailyBonus, "DailyBonus"},
    {PopupId::DailyBonus2, "DailyBonus2"},
    {PopupId::IntroduceExtraHole, "IntroduceExtraHole"},
    {PopupId::IntroduceBreakGlass, "IntroduceBreakGlass"},
    {PopupId::IntroduceDualBox, "IntroduceDualBox"},
    {PopupId::IntroduceFreezeTime, "IntroduceFreezeTime"},
    {PopupId::IntroduceMagnet, "IntroduceMagnet"},
    {PopupId::MoreExtraHole, "MoreExtraHole"},
    {PopupId::MoreBreakGlass, "MoreBreakGlass"},
    {PopupId::MoreDualBox, "MoreDualBox"},
    {PopupId::MoreFreezeTime, "MoreFreezeTime"},
    {PopupId::MoreMagnet, "MoreMagnet"},
    {PopupId::Restart, "Restart"},
    {PopupId::UnlockFeature, "UnlockFeature"},
    {PopupId::HardLevel, "HardLevel"},
    {PopupId::UseExtraHole, "UseExtraHole"},
    {PopupId::UseBreakGlass, "UseBreakGlass"},
    {PopupId::UseDualBox, "UseDualBox"},
    {PopupId::UseFreezeTime, "UseFreezeTime"},
    {PopupId::UseMagnet, "UseMagnet"},
    {PopupId::LoseLife, "LoseLife"},
    {PopupId::MoreLife, "MoreLife"},
    {PopupId::NoInternet, "NoInternet"},
    {PopupId::DailyChallenge, "DailyChallenge"},
    {PopupId::WinDC, "WinDC"},
    {PopupId::LoseDC, "LoseDC"},
    {PopupId::PauseDC, "PauseDC"},
    {PopupId::DCTut, "DCTut"},
    {PopupId::WSL, "WSL"},
    {PopupId::SC, "SC"},
    {PopupId::SCIntroduce, "SCIntroduce"},
};

}  // namespace

std::string ToString(PopupId id) {
    for (const auto& [value, name] : Names)
        if (value == id) return std::string(name);
    return std::to_string(static_cast<int>(id));
}

// None is not filtered out: it gives "PopupNone".
std::string PopupTemplateName(PopupId id) { return "Popup" + ToString(id); }

}  // namespace glasspin
