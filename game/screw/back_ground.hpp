#pragma once
// The board under the plates, with its spare holes: the base holes shown from the start, extra
// holes opened one at a time by the extra-hole booster and the ad offers, and revive holes opened
// two at a time by a revive.
#include <vector>

#include "engine/core/object.hpp"

namespace glasspin {

class BoardView;
class Hole;

class BackGround : public engine::Component {
public:
    std::vector<Hole*> list_holes;
    std::vector<Hole*> list_extra_holes;
    std::vector<Hole*> list_keep_playing_holes;
    engine::GameObject* unlockAdsButton = nullptr;
    BoardView* meshRend = nullptr;
    // The board's draw order, the reference for its holes.
    int renderQueue = 2000;
    int extraHoleOpened_index = -1;
    int revive_unlock_count = 0;

    // The next extra hole, shown; none once every authored extra hole is open.
    Hole* UnlockExtraHole();
    // Shows the next pair of revive holes and appends them to the play core's board holes.
    // False when no authored revive hole is left.
    bool UnlockHoleRevive();
    void UnlockAdsHole();
    // Extra holes opened so far, by the booster and by ads.
    int ExtraHolesOpened() const {
        const int count = static_cast<int>(list_extra_holes.size());
        return extraHoleOpened_index + 1 < count ? extraHoleOpened_index + 1 : count;
    }
    bool HasExtraHoleLeft() const {
        return extraHoleOpened_index + 1 < static_cast<int>(list_extra_holes.size());
    }

protected:
    void Start() override;
};

}  // namespace glasspin
