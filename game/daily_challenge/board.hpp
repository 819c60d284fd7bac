#pragma once
// The daily-challenge board: builds a stage's layers and the rainbow nut, gates and reads taps,
// hands each tapped nut to the current layer, and moves down the stack as layers are solved.
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/core/singleton.hpp"
#include "game/daily_challenge/board_listener.hpp"
#include "game/daily_challenge/level_info.hpp"

namespace engine {
class Camera;
}

namespace glasspin {

class CameraShake;
class CameraSwipe;
class CameraZoom;
class ClickEffect;
class Layer;
class NutBase;
class RainbowNut;

class Board final : public Singleton<Board> {
public:
    int moveCount = 0;
    engine::Camera* mainCamera = nullptr;
    CameraZoom* cameraZoom = nullptr;
    CameraShake* cameraShake = nullptr;
    CameraSwipe* cameraSwipe = nullptr;
    engine::GameObject* reviveGuide = nullptr;
    ClickEffect* clickEffect = nullptr;
    int nutLayer = 1 << 8;

    int MoveCount() const { return moveCount; }
    const std::vector<RainbowNut*>& RainbowNuts() const { return rainbowNuts; }
    const std::vector<Layer*>& Layers() const { return layers; }
    int CurrentLayerIndex() const { return currentLayerIndex; }
    Layer* CurrentLayer() const;
    bool IsAutoMove() const { return isAutoMove; }
    int DisableInputTimes() const { return disableInputTimes; }
    bool InputHandlingOn() const { return inputHandling; }

    // The play flow; none gives the board's own record back.
    void SetListener(BoardListener* listener) { this->listener = listener; }
    BoardListener& Listener() { return listener ? *listener : ownOutcome; }
    BoardOutcome& OwnOutcome() { return ownOutcome; }
    const BoardOutcome& OwnOutcome() const { return ownOutcome; }

    void SpawnStage(const StageInfo& stageInfo);
    void SpawnRainbow(engine::Vector2 size, const LayerInfo& layerInfo);
    void ScrewNut(NutBase* nut);
    // The tap routine at once, as if the pointer had just been released where it is (or at the
    // given screen point).
    void Screwing();
    void Screwing(engine::Vector2 screenPoint);
    void Enable();
    void Disable();
    void OnMoved() { ++moveCount; }
    bool IsClearing() const;
    void OnLayerCleared();
    bool CanRandomSwap() const;
    bool TryRandomSwap();
    void ActivateAutoMove();
    void DeactivateAutoMove();
    void HelpOnRevive();
    bool HaveUnlockedRainbowNut() const;
    // An unlocked rainbow nut that can still be tapped and holds no bolt, or holds one that has
    // an empty nut of its id in the current layer: a move the player can really make.
    bool HaveUsefulRainbowNut() const;
    bool IsAllRainbowScrewedIn() const;
    RainbowNut* GetUnlockedAndEmptyRainbowNut() const;

    // The nut a tap at this world point acts on: the current layer's or a rainbow nut; none for
    // anything else (nuts of solved layers included).
    NutBase* PickNut(engine::Vector2 worldPoint) const;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine TapRoutine(engine::Vector2 screenPoint);
    void HandleTap(engine::Vector2 screenPoint);

    bool isAutoMove = false;
    int currentLayerIndex = 0;
    int disableInputTimes = 0;
    bool inputHandling = true;
    int uiLayer = 5;
    std::vector<RainbowNut*> rainbowNuts;
    std::vector<Layer*> layers;
    BoardListener* listener = nullptr;
    BoardOutcome ownOutcome;
};

}  // namespace glasspin
