/*
 * Answers the game screen's questions about the board by asking the play core and the current
 * level at the moment of the call, with nothing cached. When the one asked is absent, the answer
 * is neutral: false, zero or an empty census. BoardLink::Current() hands out this default unless
 * Install has put another link in its place.
 */
#include "game/screw/board_link.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {
namespace {

// The play core and the level of the scene, found without making either: a screen shown
// without a board (a test, a tool) reads as an untouched, undecided level.
CoreManager* Core() {
    if (CoreManager::HasInstance()) return CoreManager::Ins();
    return engine::Engine::Current().FindObjectOfType<CoreManager>();
}

class PlayCoreLink final : public BoardLink {
public:
    bool IsEndGame() override {
        CoreManager* core = Core();
        return core && core->IsEndGame();
    }
    void SetEndGame() override {
        if (CoreManager* core = Core()) core->SetEndGame(true);
    }
    bool IsMoved() override {
        CoreManager* core = Core();
        return core && core->IsMoved();
    }
    int ReviveCountLeft() override {
        CoreManager* core = Core();
        return core ? core->ReviveCountLeft() : 0;
    }
    // False without a core, which tells the caller that the revive changed nothing and is not to
    // be paid for.
    bool KeepPlaying(LoseType loseType, bool force) override {
        CoreManager* core = Core();
        return core && core->KeepPlaying(loseType, force);
    }
    bool IsDualBoxAvailable() override {
        CoreManager* core = Core();
        return core && core->IsDualBoxAvailable();
    }
    bool UnlockAdsHole() override {
        CoreManager* core = Core();
        return core && core->UnlockAdsHole();
    }
    bool CanUnlockAdsHole() override {
        CoreManager* core = Core();
        return core && core->CanUnlockAdsHole();
    }
    int NewHoleOpenedAmount() override {
        Level* level = CurrentLevel();
        return level ? level->newHoleOpened_amount : 0;
    }
    int ExtraHolesOpened() override {
        CoreManager* core = Core();
        // Live reads a background that is being destroyed as none, so its holes no longer count.
        const BackGround* board = core ? Live(core->background) : nullptr;
        return board ? board->ExtraHolesOpened() : 0;
    }
    int ScrewCount() override {
        Level* level = CurrentLevel();
        return level ? level->screwCount : 0;
    }
    ScrewCensus CountScrews() override {
        ScrewCensus census;
        Level* level = CurrentLevel();
        if (!level) return census;
        for (Screw* screw : level->ScrewsOnPlates()) {
            ++census.total;
            // Glass is asked first, so a screw both under glass and held by a trap counts once, as
            // blockedByGlass; the three parts add up to total.
            if (screw->IsBlockedByGlass()) ++census.blockedByGlass;
            else if (screw->IsBlockedByTrap()) ++census.blockedByTrap;
            else ++census.free;
        }
        return census;
    }
};

std::shared_ptr<BoardLink>& Installed() {
    static std::shared_ptr<BoardLink> installed;
    return installed;
}

}  // namespace

BoardLink& BoardLink::Current() {
    static PlayCoreLink fallback;
    // The reference may die with the next Install, which can release the link behind it; fetch it
    // anew rather than keep it.
    if (const auto& installed = Installed()) return *installed;
    return fallback;
}

void BoardLink::Install(std::shared_ptr<BoardLink> link) { Installed() = std::move(link); }

}  // namespace glasspin
