#pragma once
// The seasonal battle pass's manager. Exactly one exists for the whole run: the loading scene
// makes it, it registers itself as the static instance and keeps its object across scene
// switches, so it is there before the first level can be won. The win flow and the pass's own
// screens reach it through Instance():
//
//     if (BattlePassManager* pass = BattlePassManager::Instance()) pass->AddPoint(1, false);
//
// The pass is on only once the remote switch has been read and is on for the player's level.
// Reading it belongs to the season engine, which this build does not have yet: until then the
// pass stays off, a won level earns nothing, and the pass record is neither loaded nor written.
#include <optional>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace glasspin {

// The remote switch of the pass.
struct BattlePassConfigModel {
    int status = 0;        // 1: on; any other value: off
    int levelRequest = 0;  // the 1-based level the player must have reached
};

class BattlePassManager : public engine::Component {
public:
    // The running manager, or null before the loading scene has made it.
    static BattlePassManager* Instance() { return instance.Get(); }
    // The running manager when there is one; else a new one on an object of its own.
    static BattlePassManager* Make();

    // The pass is on for this player: the remote switch has been read, is on, and the player
    // has reached its level.
    bool BattlePassConfigEnable() const;
    // Credits won points: the win flow adds one per won level, kept as a waiting point until the
    // pass applies it. While the pass is off nothing is earned. Applying at once (`updateData`,
    // the coin exchange's call) comes with the season engine, as does the record's save.
    void AddPoint(int numbPoint, bool updateData);
    // Points won and not yet applied; never below 0.
    int WaitingPoint() const { return waitingPoint; }

protected:
    void Awake() override;

private:
    // A handle, so a manager destroyed with the engine reads as absent in the next run.
    static inline engine::Handle<BattlePassManager> instance;

    // Absent until the remote switch has been read.
    std::optional<BattlePassConfigModel> battlePassConfigModel;
    bool isGetRemoteConfig = false;
    int waitingPoint = 0;
};

// Has the loading scene make the manager with the app shell's services.
void RegisterBattlePassManager();

}  // namespace glasspin
