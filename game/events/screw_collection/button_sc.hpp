#pragma once
// The screw collection's home entry: its bar, the week's countdown, and the weekly reset at
// each home visit.
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace glasspin {

class RewardCinematic;
class SCProgress;

// The time left in the week, until it reads "END" once the week is over.
class SCCountdown : public engine::Component {
public:
    engine::Handle<engine::Text> tmp;
    static std::string Text(engine::TimeSpan left);

protected:
    void Update() override;

private:
    bool ended = false;
};

class ButtonSC : public engine::Component {
public:
    engine::Handle<SCProgress> progress;

    void Init();
    bool CanCollect() const;
    void StartCollect();
    bool IsCollectComplete() const;
    void OnClick();
    static ButtonSC* Build(engine::GameObject* parent, engine::Vector2 position, engine::GameObject* overlay,
                           RewardCinematic* show);
};

}  // namespace glasspin
