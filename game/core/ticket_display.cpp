/*
 * Awake takes the starting amount from the DataManager and subscribes to its ticket event; each
 * later event tweens the shown amount to the current record. Both the display and the DataManager
 * are held by handles, so an event after either is gone changes nothing.
 */
#include "game/core/ticket_display.hpp"

#include "game/core/currency_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"

namespace glasspin {

TicketDisplay::TicketDisplay(CurrencyDisplay* display) : display(engine::HandleOf(display)) {}

TicketDisplay* TicketDisplay::Create(engine::GameObject* parent, engine::Vector2 size) {
    CurrencyDisplay* currency = CurrencyDisplay::Create(parent, "ticket", size, "TicketDisplay");
    return currency->gameObject()->AddComponent<TicketDisplay>(currency);
}

GameData* TicketDisplay::gameData() const {
    DataManager* owner = record.Get();
    return owner ? &owner->gameData : nullptr;
}

void TicketDisplay::Awake() {
    DataManager* data = DataManager::Ins();
    record = engine::HandleOf(data);
    ticketListener = data->TicketAmountChanged.Add([this] { OnTicketAmountChanged(); });
    if (CurrencyDisplay* shown = display.Get()) shown->Amount().InitAmount(data->gameData.ticketAmount);
}

void TicketDisplay::OnTicketAmountChanged() {
    CurrencyDisplay* shown = display.Get();
    GameData* data = gameData();
    if (shown && data) shown->Amount().TweenAmount(data->ticketAmount);
}

void TicketDisplay::OnDestroy() {
    // HasInstance is asked first because Ins could make a new DataManager during teardown.
    if (ticketListener != 0 && DataManager::HasInstance())
        DataManager::Ins()->TicketAmountChanged.Remove(ticketListener);
    // Zero means not subscribed, so a repeated call removes nothing.
    ticketListener = 0;
}

}  // namespace glasspin
