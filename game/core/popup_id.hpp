#pragma once
// The popups of the popup service. Each id's template is named "Popup" followed by the id's
// name ("PopupSettings" for Settings); subsystems register their templates under that name.
// The gaps (0 to 3, 28, 29, 39, 40) are reserved: saved and reported values never move.
#include <string>

namespace glasspin {

enum class PopupId : int {
    None = -1,
    Settings = 4,
    Profile = 5,
    Pause = 6,
    Spin = 7,
    DailyBonus = 8,
    DailyBonus2 = 9,
    IntroduceExtraHole = 10,
    IntroduceBreakGlass = 11,
    IntroduceDualBox = 12,
    IntroduceFreezeTime = 13,
    IntroduceMagnet = 14,
    MoreExtraHole = 15,
    MoreBreakGlass = 16,
    MoreDualBox = 17,
    MoreFreezeTime = 18,
    MoreMagnet = 19,
    Restart = 20,
    UnlockFeature = 21,
    HardLevel = 22,
    UseExtraHole = 23,
    UseBreakGlass = 24,
    UseDualBox = 25,
    UseFreezeTime = 26,
    UseMagnet = 27,
    LoseLife = 30,
    MoreLife = 31,
    NoInternet = 32,
    DailyChallenge = 33,
    WinDC = 34,
    LoseDC = 35,
    PauseDC = 36,
    DCTut = 37,
    WSL = 38,
    SC = 41,
    SCIntroduce = 42,
};

// The enumerator's name ("DailyBonus2"), or the number of a value outside the enumeration.
std::string ToString(PopupId id);
// "Popup" followed by the name: the template the service makes the popup from.
std::string PopupTemplateName(PopupId id);

}  // namespace glasspin
