#pragma once
// The lives counter: the number of lives on a heart, with "Full", the time to the next life,
// or, during unlimited lives, an infinity mark and the time the period has left.
//
// It listens to the life manager only while enabled, and redraws itself fully each time it is
// enabled; the unsubscribe only asks a life manager that still exists, so tearing a scene down
// never makes one.
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/core/event.hpp"

namespace engine {
class Text;
}

namespace glasspin {

class LifeDisplay : public engine::Component {
public:
    LifeDisplay() = default;
    LifeDisplay(engine::GameObject* maxObject, engine::GameObject* unlimitedObject, engine::Text* lifeAmountTmp,
                engine::Text* countdownTmp);

    // The lives counter of a top bar.
    static LifeDisplay* Create(engine::GameObject* parent, engine::Vector2 size = {330, 96});

    // Shown when lives are full and not unlimited.
    engine::Handle<engine::GameObject> maxObject;
    // Shown during unlimited lives.
    engine::Handle<engine::GameObject> unlimitedObject;
    engine::Handle<engine::Text> lifeAmountTmp;
    engine::Handle<engine::Text> countdownTmp;

    void UpdateDisplay();
    // Writes the time left: "1d 2h 0m" / "3h 5m 9s" while unlimited, "01:02:05" / "59:30" else.
    void UpdateDurationTmp(engine::TimeSpan duration);

    // The countdown text for `duration`: days, hours and minutes from one whole day up, hours,
    // minutes and seconds from one whole hour up, else minutes and seconds. Never negative.
    static std::string CountdownText(engine::TimeSpan duration, bool unlimited);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The time left of what the countdown shows, read from the record.
    void RefreshCountdown(bool regening, bool unlimited);

    Event<>::Id amountListener = 0;
    Event<>::Id stateListener = 0;
    Event<engine::TimeSpan>::Id regenListener = 0;
    Event<engine::TimeSpan>::Id unlimitedListener = 0;
};

}  // namespace glasspin
