#pragma once
// The game screen's booster bar: the five booster buttons in a strip above the banner, kept below
// the plates' area, the hammer mode's hint and cancel button, the icon-flight animator, and the
// board's extra-hole spot; and the templates of the boosters' introduction, buy-more and use
// popups. The game screen builds it:
//
//     BoosterBar bar = BuildBoosterBar(form, screen, bottomBar);
#include <array>

#include "engine/core/handle.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace glasspin {

class ButtonBoosterBase;
class ButtonBreakGlass;
class ButtonDualBox;
class ButtonExtraHole;
class ButtonFreezeTime;
class ButtonMagnet;
class CollectBoosterAnimator;
class FormGame;
class MoreHole;

struct BoosterBar {
    ButtonExtraHole* extraHole = nullptr;
    ButtonBreakGlass* breakGlass = nullptr;
    ButtonDualBox* dualBox = nullptr;
    ButtonFreezeTime* freezeTime = nullptr;
    ButtonMagnet* magnet = nullptr;
    CollectBoosterAnimator* animator = nullptr;
    MoreHole* moreHole = nullptr;

    // In their authored order: the order of the introductions too.
    std::array<ButtonBoosterBase*, 5> Buttons() const;
};

// Height of the strip the buttons fill, above the banner's room: with the clearance kept from the
// banner it takes all the room up to the plates' lowest line.
inline constexpr float kBoosterBarHeight = 70.0f;

BoosterBar BuildBoosterBar(FormGame* form, engine::GameObject* screen, engine::RectTransform* bar);

// The fifteen booster popups' templates; later calls replace them with the same.
void RegisterBoosterPopups();

}  // namespace glasspin
