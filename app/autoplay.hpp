#pragma once
// The autoplay bot (--autoplay): it plays the screw levels the way a player does, by taps
// alone, through the same input road as a finger. On the board it asks the level solver for a
// winning order from the board as it stands and taps the next screw once nothing moves; it
// claims the win popup's plain reward, gives a lost level up (and confirms the life it costs),
// opens the home's daily bonus and spin wheel once a visit while they have something to give
// (with `openBonuses`),
// starts the next level from the home screen, takes one more life by ad when none is left, and
// closes the feature notice, the booster introductions and full-screen ads. It lives across scene
// switches.
//
// Made to lose, it fills the spare holes with screws no box takes (or, with none left to tap,
// lets the countdown run out), gives every loss up, and stops at the more-lives popup once the
// lives are gone. With boosters on, it also uses the boosters it holds, each at most once a level
// and only where one helps: an extra hole before a screw must go to a spare hole, the magnet for
// a screw of the box's colour under glass, the hammer on the nearest plate over a screw, the
// double box while a second box can come, and the freeze when the time left looks short for the
// taps still planned.
//
// With `playDaily` (--autoplay-daily) it also plays the daily challenge once a day: while today's
// free play is left, the home's daily-challenge entry opens the calendar, today is played with
// the daily checker's layer solver (one lift and one put per move), the win popup leads home, and
// the screw levels go on from there.
//
//     engine::Engine e;
//     ...
//     glasspin::AutoplayBot::Create();
#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

struct AutoplayMode {
    bool loseOnPurpose = false;
    bool useBoosters = false;
    bool playDaily = false;
    // Opens the day's bonus and spin wheel on the home (the command line's bot does); off, it
    // only answers them when something else opened them.
    bool openBonuses = false;
};

class AutoplayBot : public engine::Component {
public:
    // Makes the bot on an object of its own, kept across scene switches.
    static AutoplayBot* Create(AutoplayMode mode = {});

    // Levels the bot has seen won and lost, and screws it has tapped, since it was made.
    int LevelsWon() const { return levelsWon; }
    int LevelsLost() const { return levelsLost; }
    int ScrewTaps() const { return screwTaps; }
    bool LosesOnPurpose() const { return loseOnPurpose; }
    // Boosters the bot has used, of all five kinds together.
    int BoostersUsed() const { return boostersUsed; }
    bool UsesBoosters() const { return useBoosters; }
    // Presses of a home bonus's ad claim since the last claim that went through (the bot gives up
    // on it after a few), and where the claims stood then.
    struct BonusTries {
        int adPresses = 0;
        int lastProgress = -1;
    };

    // Daily challenges the bot has seen won.
    int DailyWon() const { return dailyWon; }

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
    // One step on the battle pass's popups (rules, screen, claim panel): claims what can be
    // claimed, then closes them. Only started while one of them is open.
    static engine::Routine PlayPass(AutoplayBot* self, std::uint64_t scene);
    static bool PassOpen();
    // Waits until the button stands still on screen and takes taps, then taps its centre and
    // gives its action a moment before the caller looks again.
    static engine::Routine PressButton(AutoplayBot* self, std::uint64_t scene,
                                       engine::Handle<engine::GameObject> button);
    // Presses the hammer button and taps the plate once the tap mode is armed.
    static engine::Routine UseHammer(AutoplayBot* self, std::uint64_t scene, engine::Handle<engine::GameObject> button,
                                     engine::Vector2 platePoint);

    // Raised by every scene-loaded notice: a routine playing a scene stops once it changes.
    std::uint64_t sceneSerial = 0;
    int sceneListener = 0;
    int levelsWon = 0;
    int levelsLost = 0;
    // The home visit whose pass button has been pressed.
    std::uint64_t passVisitedScene = ~std::uint64_t{0};
    // Presses of the daily bonus and spin wheel buttons in one home visit.
    struct HomeTries {
        std::uint64_t scene = ~std::uint64_t{0};
        int bonus = 0;
        int spin = 0;
    };
    HomeTries homeTries;
    int screwTaps = 0;
    bool loseOnPurpose = false;
    bool saidNoLives = false;
    int boostersUsed = 0;
    bool useBoosters = false;
    int dailyWon = 0;
    bool playDaily = false;
    bool openBonuses = false;
    BonusTries bonusTries;
};

}  // namespace glasspin
