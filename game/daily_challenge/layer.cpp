/*
 * Builds the nuts and bolts of one layer and plays its rules: taps come in through ScrewNut,
 * automatic moves through AutoMove and swaps through TryRandomSwap. Each of them disables the
 * board, runs an animated Move or Swap, and in the completion callback enables the board again and
 * calls CheckAfterMove. That check either starts ClearRoutine, which tells the board once the
 * bolts are at rest, or reports to the listener whether moves are left. The searches work on plain
 * id slots, whose positions are mapped back to nuts here.
 */
#include "game/daily_challenge/layer.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "game/core/collection_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/daily_art.hpp"
#include "game/daily_challenge/move.hpp"
#include "game/daily_challenge/normal_nut.hpp"
#include "game/daily_challenge/screen_projection.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"
#include "game/daily_challenge/swap.hpp"

namespace glasspin {

namespace {

void RaiseBlocker() {
    if (UIManager::HasInstance()) UIManager::Ins()->EnableBlocker();
}

void LowerBlocker() {
    if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
}

// The layer's measure of unfinished work: an empty nut and a rainbow nut are never wrong, and a
// nut of id 2 is wrong with a bolt of id 3 but not with one of id 2.
bool HasWrongBolt(const NutBase* nut) {
    const Bolt* b = nut->GetBolt();
    return b && nut->Id() != NutBase::RainbowId && b->Id() != nut->Id();
}

}  // namespace

void Layer::Init(int layerIndex, const LayerInfo& info, Board& owner) {
    index = layerIndex;
    board = &owner;
    gameObject()->name = "Layer " + std::to_string(layerIndex + 1);
    // The plate goes under everything of its own level.
    sortingOrder = NutBase::LocalLayerAmount * layerIndex - 5;
    for (std::size_t i = 0; i < info.nuts.size(); ++i) {
        const int nutId = info.nuts[i];
        // Rainbow cells get no nut here; they are reached through the board's RainbowNuts. So
        // positions in the nuts vector can differ from those in LayerInfo, while object names keep
        // the LayerInfo position.
        if (nutId == NutBase::RainbowId) continue;
        const engine::Vector2 c = info.coordinates[i];
        const engine::Vector2 cell{c.x, c.y + 0.5f};
        // The nut id doubles as palette index, so it must lie within colors, which the level
        // validation ensures.
        const engine::Color color8 = ReduceTo8Bit(info.colors[static_cast<std::size_t>(nutId)]);
        engine::GameObject* nutObject = engine::GameObject::Create("Nut " + std::to_string(i), gameObject());
        auto* nut = nutObject->AddComponent<NormalNut>();
        nut->Init(nutId, cell, layerIndex);
        nut->color = color8;
        nut->SetColor(color8);
        nuts.push_back(nut);
        nutHandles.push_back(engine::HandleOf<NutBase>(nut));
        const int boltId = i < info.bolts.size() ? info.bolts[i] : -1;
        if (boltId >= 0) {
            engine::GameObject* boltObject = engine::GameObject::Create("Bolt " + std::to_string(i), gameObject());
            auto* bolt = boltObject->AddComponent<Bolt>();
            bolt->Init(boltId, cell, ReduceTo8Bit(info.colors[static_cast<std::size_t>(boltId)]), layerIndex);
            nut->SetBolt(bolt);
        }
    }
}

void Layer::EnableScrewing() {
    screwingEnabled = true;
    for (NutBase* n : nuts) n->EnableScrewing();
    float from = brightness;
    // Brightness runs from its current value to 1 within one second, so a dark layer fades in
    // rather than jumping.
    engine::Tween::To([from]() mutable { return from; }, [this](float v) { brightness = v; }, 1.0f, 1.0f)
        .SetTarget(this)
        .SetEase(engine::Ease::Linear);
}

void Layer::DisableScrewing() {
    screwingEnabled = false;
    for (NutBase* n : nuts) n->DisableScrewing();
    brightness = 0;
}

// Slot i stands for nuts[i], with -1 for an empty nut. FindMove relies on this matching order to
// turn found positions back into nuts.
std::vector<nut_search::Slot> Layer::Slots() const {
    std::vector<nut_search::Slot> slots;
    slots.reserve(nuts.size());
    for (const NutBase* n : nuts) slots.push_back({n->Id(), n->GetBolt() ? n->GetBolt()->Id() : -1});
    return slots;
}

std::vector<NutBase*> Layer::WrongNuts() const {
    std::vector<NutBase*> out;
    for (NutBase* n : nuts)
        if (HasWrongBolt(n)) out.push_back(n);
    return out;
}

// At most one nut is active, the one whose bolt is lifted. Tapping a nut with a bolt lifts that
// bolt and lowers the former one; tapping the active nut again just lowers it. Tapping an empty
// nut moves the lifted bolt there if the ids match or the nut is a rainbow, and otherwise lowers
// the bolt. With no bolt lifted, an empty nut ignores the tap.
void Layer::ScrewNut(NutBase* nut) {
    if (!nut) return;
    NutBase* active = activeNut.Get();
    if (active && !active->GetBolt()) {
        // Its bolt left by an automatic move: nothing is lifted any more.
        activeNut = nullptr;
        active = nullptr;
    }
    if (Bolt* bolt = nut->GetBolt()) {
        if (active) active->GetBolt()->ScrewIn();
        if (nut != active) {
            bolt->ScrewOut();
            activeNut = engine::HandleOf(nut);
        } else {
            activeNut = nullptr;
        }
        return;
    }
    if (!active) return;
    Bolt* lifted = active->GetBolt();
    if (lifted->Id() == nut->Id() || nut->Id() == NutBase::RainbowId) {
        Move move(active, nut);
        // The board is disabled before Execute because the completion callback enables it; the
        // other way round, a move that finished at once would leave it disabled.
        board->Disable();
        board->OnMoved();
        // The handle keeps the callback from touching a layer destroyed while the animation ran.
        move.Execute([self = engine::HandleOf(this)] {
            if (Layer* layer = self.Get()) layer->MoveDone();
        });
    } else {
        lifted->ScrewIn();
    }
    activeNut = nullptr;
}

void Layer::MoveDone() {
    board->Enable();
    CheckAfterMove();
    // A tapped move made during auto mode is followed by an automatic one. AutoMove's own callback
    // does not chain another.
    if (isAutoMove) AutoMove();
}

void Layer::ScrewInActiveBolt() {
    if (NutBase* active = activeNut.Get())
        if (Bolt* b = active->GetBolt()) b->ScrewIn();
    activeNut = nullptr;
}

void Layer::CheckAfterMove() {
    // Without this guard a second check could start a second ClearRoutine.
    if (isCleared) return;
    BoardListener& listener = board->Listener();
    if (IsClearing()) {
        isCleared = true;
        StartRoutine(ClearRoutine());
        listener.HaveMoveAvailable();
        return;
    }
    // A rainbow nut counts only while it can really take or give a bolt.
    if (board->HaveUsefulRainbowNut() || FindMove() || (isAutoMove && CanRandomSwap())) {
        listener.HaveMoveAvailable();
        return;
    }
    listener.NoMoreMovesAvailable();
}

// Empty nuts do not hold a layer back: ids 0, 1, 2 with bolts 0, -1, 2 are clear. Bolts parked on
// the board's rainbow nuts are not looked at.
bool Layer::IsClearing() const {
    return std::none_of(nuts.begin(), nuts.end(), [](const NutBase* n) { return HasWrongBolt(n); });
}

std::optional<Move> Layer::FindMove() const {
    const std::vector<nut_search::Slot> slots = Slots();
    const auto found = nut_search::FindMove(slots);
    if (!found) return std::nullopt;
    return Move(nuts[static_cast<std::size_t>(found->first)], nuts[static_cast<std::size_t>(found->second)]);
}

void Layer::Clear() {
    isCleared = true;
    StartRoutine(ClearRoutine());
}

// Waits frame by frame, so the board hears of the clearing only after the bolts have finished
// screwing in.
engine::Routine Layer::ClearRoutine() {
    while (!IsAllBoltsScrewedIn()) co_await engine::NextFrame();
    board->OnLayerCleared();
}

bool Layer::IsAllBoltsScrewedIn() const {
    // Rainbow nuts belong to the board, not to this layer's list, so their bolts need a check of
    // their own.
    for (const RainbowNut* r : board->RainbowNuts())
        if (const Bolt* b = r->GetBolt(); b && !b->IsScrewedIn()) return false;
    for (const NutBase* n : nuts)
        if (const Bolt* b = n->GetBolt(); b && !b->IsScrewedIn()) return false;
    return true;
}

std::optional<std::vector<NutBase*>> Layer::FindSwapSet() const {
    const std::vector<NutBase*> swappable = WrongNuts();
    std::vector<nut_search::Slot> slots;
    for (const NutBase* n : swappable) slots.push_back({n->Id(), n->GetBolt()->Id()});
    const auto found = nut_search::FindSwap(slots);
    if (!found) return std::nullopt;
    std::vector<NutBase*> set;
    // The search returns positions among the wrong nuts, not among all nuts: if nuts 1 and 4 are
    // wrong, the result {0, 1} means those two.
    for (int p : *found) set.push_back(swappable[static_cast<std::size_t>(p)]);
    return set;
}

// Asks the same question as FindSwapSet, but needs just a yes or no and builds no set.
bool Layer::CanRandomSwap() const {
    std::vector<nut_search::Slot> slots;
    for (const NutBase* n : nuts)
        if (HasWrongBolt(n)) slots.push_back({n->Id(), n->GetBolt()->Id()});
    return nut_search::HasSwap(slots);
}

// False means that no swap exists and nothing was changed; true means that the swap has started,
// not that it has finished.
bool Layer::TryRandomSwap() {
    const auto set = FindSwapSet();
    if (!set) return false;
    Swap swap(*set);
    RaiseBlocker();
    board->Disable();
    board->OnMoved();
    swap.Execute([self = engine::HandleOf(this)] {
        // Lowered before the handle is checked, so the blocker goes down even if the layer is gone
        // by then.
        LowerBlocker();
        if (Layer* layer = self.Get()) {
            layer->board->Enable();
            layer->CheckAfterMove();
        }
    });
    return true;
}

// The number of combinations grows fast, with 15504 sets of 5 among 20 nuts. TryRandomSwap takes
// its set from FindSwapSet instead.
std::optional<std::vector<NutBase*>> Layer::FindNutsToSwap(const std::vector<NutBase*>& swappableNuts, int size) const {
    for (const std::vector<NutBase*>& set : CollectionExtensions::GetCombinations(swappableNuts, size))
        if (IsValidSwap(set)) return set;
    return std::nullopt;
}

bool Layer::IsValidSwap(const std::vector<NutBase*>& set) {
    std::vector<nut_search::Slot> slots;
    for (const NutBase* n : set) slots.push_back({n->Id(), n->GetBolt() ? n->GetBolt()->Id() : -1});
    return nut_search::IsValidSwap(slots);
}

void Layer::ActivateAutoMove() { isAutoMove = true; }
void Layer::DeactivateAutoMove() { isAutoMove = false; }

// Makes one step: first it parks the last wrong nut's bolt on a free rainbow nut, then it looks
// for an ordinary move, then for a swap. If none of these exists, nothing happens.
void Layer::AutoMove() {
    std::optional<Move> move;
    if (RainbowNut* rainbow = board->GetUnlockedAndEmptyRainbowNut()) {
        // With no wrong bolt left there is nothing to park on it.
        const std::vector<NutBase*> wrong = WrongNuts();
        if (!wrong.empty()) move = Move(wrong.back(), rainbow);
    }
    if (!move) move = FindMove();
    if (!move) {
        TryRandomSwap();
        return;
    }
    board->Listener().HaveMoveAvailable();
    RaiseBlocker();
    board->Disable();
    board->OnMoved();
    move->Execute([self = engine::HandleOf(this)] {
        LowerBlocker();
        if (Layer* layer = self.Get()) {
            layer->board->Enable();
            layer->CheckAfterMove();
        }
    });
}

void Layer::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    // A fixed array avoids an allocation per frame; its size equals the position limit in
    // level_info.cpp.
    std::array<engine::Vector2, 128> centers{};
    std::size_t n = 0;
    for (const NutBase* nut : nuts)
        if (n < centers.size() && !nut->IsDespawned()) centers[n++] = ScreenOf(camera, nut->MyTransform().Position());
    daily_art::PlateLook look;
    look.centers = std::span<const engine::Vector2>(centers.data(), n);
    look.cell = NutBase::Size * camera.PixelsPerUnit(10.0f);
    look.brightness = brightness;
    // Counts from the other end of the board: of three layers, index 2 gets 0 and index 0 gets 2.
    look.index = board ? static_cast<int>(board->Layers().size()) - 1 - index : 0;
    daily_art::DrawPlate(renderer, look);
}

}  // namespace glasspin
