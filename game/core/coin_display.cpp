/*
 * Shows the coin amount of the game data in a currency display. Awake subscribes to the change
 * event and sets the first amount, later events tween to the new one, and OnDestroy unsubscribes
 * because the listener holds a raw pointer to this component.
 */
#include "game/core/coin_display.hpp"

#include "game/core/currency_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"

namespace glasspin {

CoinDisplay::CoinDisplay(CurrencyDisplay* display) : display(engine::HandleOf(display)) {}

CoinDisplay* CoinDisplay::Create(engine::GameObject* parent, engine::Vector2 size) {
    CurrencyDisplay* currency = CurrencyDisplay::Create(parent, "coin", size, "CoinDisplay");
    return currency->gameObject()->AddComponent<CoinDisplay>(currency);
}

GameData& CoinDisplay::gameData() { return DataManager::Ins()->gameData; }

void CoinDisplay::Awake() {
    coinListener = DataManager::Ins()->CoinAmountChanged.Add([this] { OnCoinAmountChanged(); });
    if (CurrencyDisplay* shown = display.Get()) shown->Amount().InitAmount(gameData().coinAmount);
}

void CoinDisplay::OnCoinAmountChanged() {
    if (CurrencyDisplay* shown = display.Get()) shown->Amount().TweenAmount(gameData().coinAmount);
}

void CoinDisplay::OnDestroy() {
    // A listener id of 0 means there is no subscription to remove.
    if (coinListener != 0 && DataManager::HasInstance()) DataManager::Ins()->CoinAmountChanged.Remove(coinListener);
    coinListener = 0;
}

}  // namespace glasspin
