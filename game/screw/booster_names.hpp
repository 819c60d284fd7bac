#pragma once
// The names of the boosters and of their buy-more and use popups, as analytics and the ad
// network see them: the booster names are the analytics item names (the data manager's own), the
// popup names the places and ad placements.
#include <string_view>

namespace glasspin::BoosterNames {

inline constexpr std::string_view kExtraHole = "extra_hole";
inline constexpr std::string_view kHammer = "hammer";
inline constexpr std::string_view kDoubleToolbox = "double_toolbox";
inline constexpr std::string_view kFreezeTime = "freeze_time";
inline constexpr std::string_view kMagnet = "magnet";

inline constexpr std::string_view kMoreExtraHole = "popup_more_extra_hole";
inline constexpr std::string_view kMoreHammer = "popup_more_hammer";
inline constexpr std::string_view kMoreDoubleToolbox = "popup_more_double_toolbox";
inline constexpr std::string_view kMoreFreezeTime = "popup_more_freeze_time";
inline constexpr std::string_view kMoreMagnet = "popup_more_magnet";

inline constexpr std::string_view kUseExtraHole = "popup_use_extra_hole";
inline constexpr std::string_view kUseHammer = "popup_use_hammer";
inline constexpr std::string_view kUseDoubleToolbox = "popup_use_double_toolbox";
inline constexpr std::string_view kUseFreezeTime = "popup_use_freeze_time";
inline constexpr std::string_view kUseMagnet = "popup_use_magnet";

}  // namespace glasspin::BoosterNames
