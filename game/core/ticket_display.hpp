#pragma once
// Keeps a CurrencyDisplay on the player's tickets, like CoinDisplay does for coins. It reads
// the record it found when it was made.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/core/event.hpp"

namespace glasspin {

class CurrencyDisplay;
class DataManager;
struct GameData;

class TicketDisplay : public engine::Component {
public:
    TicketDisplay() = default;
    explicit TicketDisplay(CurrencyDisplay* display);

    static TicketDisplay* Create(engine::GameObject* parent, engine::Vector2 size = {260, 96});

    engine::Handle<CurrencyDisplay> display;

    void OnTicketAmountChanged();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The record kept when the display was made; null until then or once its owner is gone.
    GameData* gameData() const;

    engine::Handle<DataManager> record;
    Event<>::Id ticketListener = 0;
};

}  // namespace glasspin
