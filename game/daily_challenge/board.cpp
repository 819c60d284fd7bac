/*
 * Runs a stage as a stack of layers played from the last one down to index 0, with the rainbow
 * nuts kept beside the stack. A pointer release passes the input gate in Update, waits in
 * TapRoutine for the drag verdict, and is turned into a nut by HandleTap and PickNut; the nut then
 * gets the board through Screw. currentLayerIndex ties the parts together: it decides which nuts
 * can be tapped, which layer receives the swap and auto-move calls, and whether a cleared layer
 * wins the stage.
 */
#include "game/daily_challenge/board.hpp"

#include <algorithm>
#include <array>

#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "game/core/collection_extensions.hpp"
#include "game/core/pointer_utils.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/camera_swipe.hpp"
#include "game/daily_challenge/camera_zoom.hpp"
#include "game/daily_challenge/click_effect.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"

namespace glasspin {

void Board::Awake() {
    // Closed until the stage starts.
    Disable();
}

Layer* Board::CurrentLayer() const {
    // A stage without layers leaves the index at -1, which gives null here.
    if (currentLayerIndex < 0 || currentLayerIndex >= static_cast<int>(layers.size())) return nullptr;
    return layers[static_cast<std::size_t>(currentLayerIndex)];
}

void Board::SpawnStage(const StageInfo& stageInfo) {
    const engine::Vector2 size = stageInfo.GetSize();
    layers.clear();
    // Set before SpawnRainbow, which passes the index on to the nut's Init. Three layers give 2,
    // so play starts at the last one.
    currentLayerIndex = static_cast<int>(stageInfo.layers.size()) - 1;
    SpawnRainbow(size, stageInfo.layers.empty() ? LayerInfo{} : stageInfo.layers.front());
    for (std::size_t i = 0; i < stageInfo.layers.size(); ++i) {
        engine::GameObject* go = engine::GameObject::Create("Layer", gameObject());
        auto* layer = go->AddComponent<Layer>();
        layer->Init(static_cast<int>(i), stageInfo.layers[i], *this);
        layers.push_back(layer);
        // The last layer alone stays open: with three, layers 0 and 1 are shut here, and
        // OnLayerCleared opens them as play comes down to them.
        if (i + 1 < stageInfo.layers.size()) layer->DisableScrewing();
    }
    // The extra row makes room for the rainbow nut, which stands one row under the stage.
    if (cameraZoom) cameraZoom->Init(size.x, size.y + 1);
}

void Board::SpawnRainbow(engine::Vector2 size, const LayerInfo& /*layerInfo*/) {
    engine::GameObject* go = engine::GameObject::Create("Rainbow Nut", gameObject());
    auto* nut = go->AddComponent<RainbowNut>();
    nut->Init(NutBase::RainbowId, board_geometry::RainbowCell(size), currentLayerIndex);
    nut->SetColor(engine::Color::White());
    rainbowNuts.push_back(nut);
}

void Board::ScrewNut(NutBase* nut) {
    if (Layer* layer = CurrentLayer()) layer->ScrewNut(nut);
}

// Disable and Enable calls are counted, so overlapping closers don't open the board for one
// another. After two Disable calls the first Enable takes the count from 2 to 1 and input stays
// off; the second takes it to 0 and turns input on. A surplus Enable leaves the count at 0.
void Board::Enable() {
    const int before = disableInputTimes;
    disableInputTimes = std::max(disableInputTimes - 1, 0);
    if (before <= 1) inputHandling = true;
}

void Board::Disable() {
    ++disableInputTimes;
    inputHandling = false;
}

void Board::Update() {
    if (!inputHandling) return;
    bool released = engine::Input::GetMouseButtonUp(0);
    engine::Vector2 point = engine::Input::MousePosition();
    // The first touch is looked at when the mouse button reports no release, so a finger lifted or
    // cancelled also counts as a tap, at the touch's own position.
    if (!released && engine::Input::TouchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            released = true;
            point = t.position;
        }
    }
    if (!released) return;
    if (UIManager::HasInstance() && UIManager::Ins()->HasOpenPopup()) return;
    if (PointerUtils::IsOverUI(uiLayer)) return;
    StartRoutine(TapRoutine(point));
}

engine::Routine Board::TapRoutine(engine::Vector2 screenPoint) {
    // After the camera's drag test of this frame.
    co_await engine::EndOfFrame();
    // The swipe settles its flag in its own Update. Reading it at the end of the frame gives the
    // verdict on this very release, whichever Update ran first.
    if (cameraSwipe && cameraSwipe->IsDragged()) co_return;
    HandleTap(screenPoint);
}

void Board::Screwing() { Screwing(engine::Input::MousePosition()); }

// Skips the gate, popup and UI tests of Update, but the drag test in TapRoutine still applies.
void Board::Screwing(engine::Vector2 screenPoint) { StartRoutine(TapRoutine(screenPoint)); }

void Board::HandleTap(engine::Vector2 screenPoint) {
    engine::Camera* cam = mainCamera ? mainCamera : engine::Camera::Main();
    if (!cam) return;
    const engine::Vector3 camPos = cam->transform().Position();
    // The depth given is the distance from the camera to the board's plane at z = 0: a camera at z
    // = -10 gives 10.
    engine::Vector3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, -camPos.z});
    world.z = 0;
    if (clickEffect) clickEffect->Play(world);
    NutBase* nut = PickNut({world.x, world.y});
    // A tap that finds no nut still means something: the current layer is asked to screw its
    // active bolt back in.
    if (!nut) {
        if (Layer* layer = CurrentLayer()) layer->ScrewInActiveBolt();
        return;
    }
    // A despawned nut swallows the tap; the layer's active bolt is left alone too.
    if (!nut->IsDespawned()) nut->Screw(*this);
}

NutBase* Board::PickNut(engine::Vector2 worldPoint) const {
    // A point query: the camera looks straight down the depth axis, so its ray has no length in
    // the board's plane.
    std::array<engine::Collider2D*, 16> hits{};
    // At most 16 colliders under the point are examined, and the first acceptable one in the order
    // of the query wins.
    const int n = engine::Physics2D::OverlapPointNonAlloc(worldPoint, hits, nutLayer);
    const Layer* current = CurrentLayer();
    for (int i = 0; i < n; ++i) {
        auto* nut = hits[static_cast<std::size_t>(i)]->gameObject()->GetComponent<NutBase>();
        if (!nut) continue;
        if (auto* rainbow = dynamic_cast<RainbowNut*>(nut);
            rainbow && std::find(rainbowNuts.begin(), rainbowNuts.end(), rainbow) != rainbowNuts.end())
            return nut;
        // Membership of the current layer's list decides, so a nut of a waiting layer under the
        // same point is passed over and the search goes on.
        if (current && std::find(current->Nuts().begin(), current->Nuts().end(), nut) != current->Nuts().end()) return nut;
    }
    return nullptr;
}

bool Board::IsClearing() const {
    // Also true when there are no layers.
    return std::all_of(layers.begin(), layers.end(), [](const Layer* l) { return l->IsClearing(); });
}

void Board::OnLayerCleared() {
    if (currentLayerIndex == 0) {
        Listener().WinStage();
        return;
    }
    // From here a lower layer exists, because index 0 has already ended in a win.
    --currentLayerIndex;
    Layer* layer = CurrentLayer();
    layer->EnableScrewing();
    // The flag outlives the layer it was set on, so auto-move carries on in the next one.
    if (isAutoMove) layer->ActivateAutoMove();
    for (RainbowNut* rainbow : rainbowNuts) {
        // Tested before Lock() below, because it asks how the nut stood while the solved layer was
        // played. An unlocked nut loses its bolt, which flies off; a nut that was already locked
        // keeps what it holds.
        if (!rainbow->IsLock()) {
            if (Bolt* bolt = rainbow->GetBolt()) {
                bolt->Despawn();
                rainbow->SetBolt(nullptr);
            }
        }
        rainbow->Lock();
        rainbow->SetSortingOrder(currentLayerIndex);
    }
}

bool Board::CanRandomSwap() const {
    const Layer* layer = CurrentLayer();
    return layer && layer->CanRandomSwap();
}

bool Board::TryRandomSwap() {
    Layer* layer = CurrentLayer();
    return layer && layer->TryRandomSwap();
}

void Board::ActivateAutoMove() {
    isAutoMove = true;
    if (Layer* layer = CurrentLayer()) layer->ActivateAutoMove();
}

void Board::DeactivateAutoMove() {
    isAutoMove = false;
    if (Layer* layer = CurrentLayer()) layer->DeactivateAutoMove();
}

void Board::HelpOnRevive() {
    if (rainbowNuts.empty()) return;
    RainbowNut* last = CollectionExtensions::Last(rainbowNuts);
    // If the last rainbow nut is already unlocked, the revive changes nothing, and neither the
    // listener nor the guide is touched.
    if (!last->IsLock()) return;
    last->Restore();  // a revive brings a used-up nut back where it can be seen and tapped
    last->Unlock();
    Listener().HaveMoveAvailable();
    if (engine::GameObject* guide = reviveGuide) {
        guide->transform().SetPosition(last->MyTransform().Position());
        guide->SetActive(true);
        // The guide may be destroyed within the five seconds, so the task holds a handle and looks
        // it up again instead of keeping the pointer.
        ScheduleUtils::DelayTask(5.0f, [handle = engine::HandleOf(guide)] {
            if (engine::GameObject* g = handle.Get()) g->SetActive(false);
        });
    }
}

bool Board::HaveUnlockedRainbowNut() const {
    return std::any_of(rainbowNuts.begin(), rainbowNuts.end(), [](const RainbowNut* r) { return !r->IsLock(); });
}

bool Board::HaveUsefulRainbowNut() const {
    const Layer* layer = CurrentLayer();
    for (const RainbowNut* r : rainbowNuts) {
        if (!r->IsUsable()) continue;
        const Bolt* held = r->GetBolt();
        if (!held) return true;
        if (layer)
            for (const NutBase* n : layer->Nuts())
                if (!n->GetBolt() && n->Id() == held->Id()) return true;
    }
    return false;
}

bool Board::IsAllRainbowScrewedIn() const {
    return std::all_of(rainbowNuts.begin(), rainbowNuts.end(), [](const RainbowNut* r) {
        // An empty nut counts as settled, so the answer is false just while some held bolt is out,
        // moving or flying.
        return !r || !r->GetBolt() || r->GetBolt()->IsScrewedIn();
    });
}

RainbowNut* Board::GetUnlockedAndEmptyRainbowNut() const {
    for (RainbowNut* r : rainbowNuts)
        if (r->IsUsable() && !r->GetBolt()) return r;
    return nullptr;
}

}  // namespace glasspin
