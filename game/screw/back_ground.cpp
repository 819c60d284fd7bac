/*
 * Opens the board's spare holes, with one counter for the extra holes and another for the revive
 * pairs. Start resets both, and each unlock call moves its own counter on.
 */
#include "game/screw/back_ground.hpp"

#include "game/screw/core_manager.hpp"
#include "game/screw/hole.hpp"

namespace glasspin {

void BackGround::Start() {
    extraHoleOpened_index = -1;
    revive_unlock_count = 0;
    for (Hole* h : list_holes) h->OnInit(renderQueue);
    for (Hole* h : list_extra_holes) h->OnInit(renderQueue);
}

// The index names the last hole opened, -1 for none. With two extra holes it goes 0, 1, then 2,
// where this and later calls return null.
Hole* BackGround::UnlockExtraHole() {
    const int count = static_cast<int>(list_extra_holes.size());
    // Held at the count, so calls past the last hole never read beyond the list.
    if (extraHoleOpened_index < count) ++extraHoleOpened_index;
    if (extraHoleOpened_index >= count) return nullptr;
    Hole* hole = list_extra_holes[static_cast<std::size_t>(extraHoleOpened_index)];
    hole->gameObject()->SetActive(true);
    return hole;
}

bool BackGround::UnlockHoleRevive() {
    // Pair n starts at index 2n. With three revive holes, the first call shows 0 and 1, the second
    // only 2 and still succeeds, and the third starts at 4 and returns false.
    const std::size_t first = static_cast<std::size_t>(revive_unlock_count) * 2;
    if (first >= list_keep_playing_holes.size()) return false;
    CoreManager* core = CoreManager::Ins();
    for (std::size_t i = first; i < first + 2 && i < list_keep_playing_holes.size(); ++i) {
        Hole* hole = list_keep_playing_holes[i];
        hole->gameObject()->SetActive(true);
        core->holes_on_board.push_back(engine::HandleOf(hole));
    }
    ++revive_unlock_count;
    return true;
}

void BackGround::UnlockAdsHole() {
    if (unlockAdsButton) unlockAdsButton->SetActive(false);
}

}  // namespace glasspin
