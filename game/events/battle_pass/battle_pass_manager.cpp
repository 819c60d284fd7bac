#include "game/events/battle_pass/battle_pass_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_loader.hpp"

namespace glasspin {

BattlePassManager* BattlePassManager::Make() {
    if (BattlePassManager* running = Instance()) return running;
    return engine::GameObject::Create("BattlePassManager")->AddComponent<BattlePassManager>();
}

void BattlePassManager::Awake() {
    // Registered as soon as it is made, not at its first frame, so a second make in the same
    // frame already finds it.
    if (BattlePassManager* running = Instance(); running && running != this) {
        engine::Log::Warning("A second BattlePassManager was refused; the running one stays");
        Destroy(this);
        return;
    }
    instance = engine::HandleOf(this);
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

bool BattlePassManager::BattlePassConfigEnable() const {
    if (!isGetRemoteConfig || !battlePassConfigModel || battlePassConfigModel->status != 1) return false;
    return DataManager::Ins()->gameData.levelIndex + 1 >= battlePassConfigModel->levelRequest;
}

void BattlePassManager::AddPoint(int numbPoint, bool /*updateData*/) {
    // A point won while the pass is off is dropped, not kept for when it comes on.
    if (!BattlePassConfigEnable()) return;
    waitingPoint = std::max(waitingPoint + numbPoint, 0);
}

void RegisterBattlePassManager() {
    RegisterPersistentService("BattlePassManager", [] { BattlePassManager::Make(); });
}

}  // namespace glasspin
