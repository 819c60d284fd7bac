#pragma once
// The autoplay bot (--autoplay): it plays the screw levels the way a player does, by taps
// alone, through the same input road as a finger. On the board it asks the level solver for a
// winning order from the board as it stands and taps the next screw once nothing moves; it
// claims the win popup's plain reward, replays a lost level, starts the next level from the home
// screen, and closes the feature notice and full-screen ads. It lives across scene switches.
//
// With `daily` (--autoplay-daily) it also plays the daily challenge once a day: while today's
// free play is left, the home's daily-challenge entry opens the calendar, today is played with
// the daily checker's layer solver (one lift and one put per move), the win popup leads home, and
// the screw levels go on from there.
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
    static AutoplayBot* Create(bool daily = false);

    // Levels the bot has seen won, and screws it has tapped, since it was made.
    int LevelsWon() const { return levelsWon; }
    int ScrewTaps() const { return screwTaps; }
    // Daily challenges the bot has seen won.
    int DailyWon() const { return dailyWon; }
    bool playDaily = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine Run(AutoplayBot* self);
    static engine::Routine PlayGame(AutoplayBot* self, std::uint64_t scene);
    static engine::Routine PlayHome(AutoplayBot* self, std::uint64_t scene);
    static engine::Routine PlayDaily(AutoplayBot* self, std::uint64_t scene);
    // The calendar when it is open: claims its show, plays today while free, else closes it.
    static engine::Routine PlayCalendar(AutoplayBot* self, std::uint64_t scene);
    // Waits until the button stands still on screen and takes taps, then taps its centre and
    // gives its action a moment before the caller looks again.
    static engine::Routine PressButton(AutoplayBot* self, std::uint64_t scene,
                                       engine::Handle<engine::GameObject> button);

    // Raised by every scene-loaded notice: a routine playing a scene stops once it changes.
    std::uint64_t sceneSerial = 0;
    int sceneListener = 0;
    int levelsWon = 0;
    int screwTaps = 0;
    int dailyWon = 0;
};

}  // namespace glasspin
