#pragma once
// The loading scene's start-up: fetch the trusted start time, bring the player record and the
// services up one step per frame, start analytics, then hand over to the first scene.
#include <functional>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Image;
}

namespace glasspin {

class TimeFetcher;

class GameLoader : public engine::Component {
public:
    TimeFetcher* timeFetcher = nullptr;
    // The loading bar; its fill amount is the progress shown.
    engine::Image* fillImage = nullptr;

    float Progress() const { return progress; }
    // The bar while the first scene loads: 60 % plus the load's share of the remaining 40 %.
    static float BarValue(float loadProgress);
    void SetProgress(float value);
    // Puts the game's clock on a fetched start moment, whenever it comes.
    static void TakeStartupTime(engine::DateTime start);
    // True once the start-up has brought every service up and chosen the first scene.
    bool IsDone() const { return done; }
    const std::string& FirstScene() const { return firstScene; }
    // Waits, frame by frame, for the app-open ad manager to hold an ad it can show, then shows it.
    // The start-up does not start it; whoever does owns it through StartRoutine.
    static engine::Routine ShowAppOpenAdRoutine();

protected:
    void Start() override;

private:
    static engine::Routine StartUp(GameLoader* self);
    void LoadFirstScene();

    float progress = 0.0f;
    bool done = false;
    std::string firstScene;
};

// Builds the loading scene: the services that live for the whole run, and the loader.
void BuildLoadScene();

// A service from outside the app shell (a live event) that the loading scene makes after the
// shell's own and that keeps itself across scene switches. The shell cannot depend on the
// subsystems above it, so they hand it their makers before the loading scene is built. A name
// registered again replaces its maker, so registering at every start never makes a service twice.
void RegisterPersistentService(std::string name, std::function<void()> make);

}  // namespace glasspin
