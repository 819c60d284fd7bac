#pragma once
// The game scene's entry sequence: the game music, the curtain, then the feature notice (once
// per feature), the hard-level notice, the tutorial and the booster introductions, each waiting
// for the one before it to be closed.
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

class FormGame;

class GameBootstrapper : public engine::Component {
public:
    engine::Handle<FormGame> formGame;
    // The booster buttons in their authored order, each introduced through `checkIntroduce` (the
    // game screen sets both), one introduction closed before the next.
    std::vector<engine::Handle<engine::GameObject>> buttonBoosters;
    std::function<void(engine::GameObject* button)> checkIntroduce = [](engine::GameObject*) {};

    bool IsEntryDone() const { return entryDone; }

    // Marks the feature of `levelIndex` introduced, growing a record made when fewer features
    // were configured; true when it had not been introduced yet (the notice is due).
    static bool TakeFeatureIntroduction(int levelIndex);

protected:
    void Start() override;

private:
    static engine::Routine Entry(GameBootstrapper* self);

    bool entryDone = false;
};

}  // namespace glasspin
