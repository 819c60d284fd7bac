#pragma once
// Keeps a CurrencyDisplay on the player's coins. It subscribes when its object is made and
// unsubscribes when destroyed, so it also follows changes made while it is hidden; the
// unsubscribe only asks a data manager that still exists, so tearing a scene down never makes one.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/core/event.hpp"

namespace glasspin {

class CurrencyDisplay;
struct GameData;

class CoinDisplay : public engine::Component {
public:
    CoinDisplay() = default;
    explicit CoinDisplay(CurrencyDisplay* display);

    // The coin counter of a top bar: a pill with the coin icon and the amount.
    static CoinDisplay* Create(engine::GameObject* parent, engine::Vector2 size = {330, 96});

    engine::Handle<CurrencyDisplay> display;

    void OnCoinAmountChanged();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static GameData& gameData();
    Event<>::Id coinListener = 0;
};

}  // namespace glasspin
