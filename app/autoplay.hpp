#pragma once
// The autoplay bot (--autoplay): it plays the screw levels the way a player does, by taps
// alone, through the same input road as a finger. On the board it asks the level solver for a
// winning order from the board as it stands and taps the next screw once nothing moves; it
// claims the win popup's plain reward, replays a lost level, starts the next level from the home
// screen, and closes the feature notice and full-screen ads. It lives across scene switches.
//
//     engine::Engine e;
//     ...
//     glasspin::AutoplayBot::Create();
#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

class AutoplayBot : public engine::Component {
public:
    // Makes the bot on an object of its own, kept across scene switches.
    static AutoplayBot* Create();

    // Levels the bot has seen won, and screws it has tapped, since it was made.
    int LevelsWon() const { return levelsWon; }
    int ScrewTaps() const { return screwTaps; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine Run(AutoplayBot* self);
    static engine::Routine PlayGame(AutoplayBot* self, std::uint64_t scene);
    static engine::Routine PlayHome(AutoplayBot* self, std::uint64_t scene);
    // One step on the battle pass's popups (rules, screen, claim panel): claims what can be
    // claimed, then closes them. Only started while one of them is open.
    static engine::Routine PlayPass(AutoplayBot* self, std::uint64_t scene);
    static bool PassOpen();
    // Waits until the button stands still on screen and takes taps, then taps its centre and
    // gives its action a moment before the caller looks again.
    static engine::Routine PressButton(AutoplayBot* self, std::uint64_t scene,
                                       engine::Handle<engine::GameObject> button);

    // Raised by every scene-loaded notice: a routine playing a scene stops once it changes.
    std::uint64_t sceneSerial = 0;
    int sceneListener = 0;
    int levelsWon = 0;
    // The home visit whose pass button has been pressed.
    std::uint64_t passVisitedScene = ~std::uint64_t{0};
    int screwTaps = 0;
};

}  // namespace glasspin
