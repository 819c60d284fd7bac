#pragma once
// One layer of a stage: its nuts and bolts and the tap rule while it is current. Also draws the
// plate the layer's nuts sit on.
#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/world_renderer.hpp"
#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/move.hpp"
#include "game/daily_challenge/nut_search.hpp"

namespace glasspin {

class Board;
class NutBase;

class Layer final : public engine::WorldRenderer {
public:
    void Init(int index, const LayerInfo& layerInfo, Board& board);
    void EnableScrewing();
    void DisableScrewing();

    void ScrewNut(NutBase* nut);
    void ScrewInActiveBolt();
    void CheckAfterMove();
    bool IsClearing() const;
    std::optional<Move> FindMove() const;
    void Clear();
    bool IsAllBoltsScrewedIn() const;

    bool CanRandomSwap() const;
    bool TryRandomSwap();
    // The first valid set of exactly `size` of `swappableNuts`, in combination order.
    std::optional<std::vector<NutBase*>> FindNutsToSwap(const std::vector<NutBase*>& swappableNuts, int size) const;
    static bool IsValidSwap(const std::vector<NutBase*>& nuts);
    // The smallest valid set (the first in combination order among those), found on the id graph.
    std::optional<std::vector<NutBase*>> FindSwapSet() const;

    void ActivateAutoMove();
    void DeactivateAutoMove();
    void AutoMove();

    const std::vector<NutBase*>& Nuts() const { return nuts; }
    int Index() const { return index; }
    bool IsCleared() const { return isCleared; }
    bool IsAutoMove() const { return isAutoMove; }
    NutBase* ActiveNut() const { return activeNut.Get(); }
    bool IsEnabled() const { return screwingEnabled; }
    // The nuts as plain ids, in layer order.
    std::vector<nut_search::Slot> Slots() const;

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    engine::Routine ClearRoutine();
    std::vector<NutBase*> WrongNuts() const;
    void MoveDone();

    int index = 0;
    bool isCleared = false;
    bool isAutoMove = false;
    bool screwingEnabled = true;
    float brightness = 1;  // the plate brightens with its layer
    Board* board = nullptr;
    engine::Handle<NutBase> activeNut;
    std::vector<NutBase*> nuts;  // owned by the scene; children of this layer's object
    std::vector<engine::Handle<NutBase>> nutHandles;
};

}  // namespace glasspin
