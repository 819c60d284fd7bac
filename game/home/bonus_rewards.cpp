/*
 * Moves bonus rewards from the owed list in the player record into the player's balances. Owe adds
 * an entry, Present credits it through the show or at once, and Credited removes it and saves.
 * PayLeftovers settles whatever is still listed. Entries are found again by placement, kind and
 * amount, so the same three values must be passed at each stage.
 */
#include "game/home/bonus_rewards.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/reward_cinematic.hpp"

namespace glasspin::BonusRewards {

// `kind` is written only when the result is true; callers must not read it after false.
bool KindOf(LCRewardType type, RewardKind& kind) {
    switch (type) {
        case LCRewardType::Coin: kind = RewardKind::Coin; return true;
        case LCRewardType::ExtraHole: kind = RewardKind::ExtraHole; return true;
        case LCRewardType::Hammer: kind = RewardKind::Hammer; return true;
        case LCRewardType::DoubleToolbox: kind = RewardKind::DoubleToolbox; return true;
        case LCRewardType::Life: kind = RewardKind::InfiniteLife; return true;
        case LCRewardType::Magnet: kind = RewardKind::Magnet; return true;
        default: return false;
    }
}

void Owe(std::string_view placement, LCRewardType type, int amount) {
    RewardKind kind;
    // Zero, negative or unknown rewards never enter the list, so each entry can be matched by
    // Credited later.
    if (amount <= 0 || !KindOf(type, kind)) return;
    DataManager::Ins()->gameData.bonusRewardsOwed.push_back({std::string(placement), type, amount});
}

void Credited(std::string_view placement, RewardKind kind, int amount) {
    if (!DataManager::HasInstance()) return;
    DataManager* data = DataManager::Ins();
    auto& owed = data->gameData.bonusRewardsOwed;
    // The record stores LCRewardType while the show reports RewardKind, so each entry is converted
    // before comparing. Of two equal entries only the first is removed, one for each credit.
    const auto it = std::find_if(owed.begin(), owed.end(), [&](const BonusRewardOwed& r) {
        RewardKind k;
        return r.placement == placement && KindOf(r.type, k) && k == kind && r.amount == amount;
    });
    // No match means no change to the list and no save.
    if (it == owed.end()) return;
    owed.erase(it);
    data->SaveData();
}

void CreditNow(std::string_view placement, LCRewardType type, int amount) {
    if (amount <= 0) return;
    DataManager* data = DataManager::Ins();
    switch (type) {
        case LCRewardType::Coin: data->ChangeCoinAmount(amount, placement); break;
        case LCRewardType::ExtraHole: data->ChangeExtraHoleAmount(amount, placement); break;
        case LCRewardType::Hammer: data->ChangeHammerAmount(amount, placement); break;
        case LCRewardType::DoubleToolbox: data->ChangeDoubleToolboxAmount(amount, placement); break;
        case LCRewardType::Magnet: data->ChangeMagnetAmount(amount, placement); break;
        // For Life the amount is handed over as unlimited time, not as a number of lives.
        case LCRewardType::Life: LifeManager::Ins()->AddUnlimitedTime(amount); break;
        default: engine::Log::Error("Invalid type"); break;
    }
}

void Present(RewardCinematic* show, std::string_view placement, LCRewardType type, int amount) {
    RewardKind kind;
    const bool known = KindOf(type, kind);
    if (!show) {
        // Without a show the credit and the removal from the list follow each other directly, in
        // the order the show keeps too.
        if (known) {
            CreditNow(placement, type, amount);
            Credited(placement, kind, amount);
        }
        return;
    }
    show->SetupCinematic(placement, false);
    // Set before any reward is added. The listener holds its own string, because the view may
    // point to text that is gone when the reward arrives.
    show->SetCreditListener([place = std::string(placement)](RewardKind k, int a) { Credited(place, k, a); });
    if (known) {
        switch (kind) {
            case RewardKind::Coin: show->AddCoin(amount); break;
            case RewardKind::InfiniteLife: show->AddInfiniteLife(amount); break;
            case RewardKind::ExtraHole: show->AddExtraHole(amount); break;
            case RewardKind::Hammer: show->AddHammer(amount); break;
            case RewardKind::DoubleToolbox: show->AddDoubleToolbox(amount); break;
            case RewardKind::Magnet: show->AddMagnet(amount); break;
        }
    }
    // Runs for an unknown type too, with nothing added to the show.
    show->ArrangeCircle();
}

RewardCinematic* HomeShow() {
    if (!UIManager::HasInstance()) return nullptr;
    FormHome* form = UIManager::Ins()->Form<FormHome>();
    return form ? form->RewardCinematic() : nullptr;
}

int PayLeftovers() {
    if (!DataManager::HasInstance()) return 0;
    DataManager* data = DataManager::Ins();
    std::vector<BonusRewardOwed> owed;
    // Swapping empties the record's list before the first credit, so the loop walks a private copy
    // and the save below writes the new balances together with an empty list.
    owed.swap(data->gameData.bonusRewardsOwed);
    if (owed.empty()) return 0;
    for (const BonusRewardOwed& r : owed) {
        engine::Log::Info("Owed " + r.placement + " reward credited: " + std::to_string(r.amount));
        CreditNow(r.placement, r.type, r.amount);
    }
    data->SaveData();
    return static_cast<int>(owed.size());
}

}  // namespace glasspin::BonusRewards
