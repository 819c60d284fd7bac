/*
 * Assembles the playable board from a layout: it makes the objects, adds their components and
 * wires the pointers and handles between them. BuildGameScene picks the layout first, then builds
 * the board, hammer and play core in that order, since the core is handed the board and the
 * hammer. The level controller comes after them, so what a level needs is already in place.
 * RegisterGameScene only stores a builder that the engine runs for the game scene.
 */
#include "game/screw/game_scene.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/constant.hpp"
#include "game/core/scene_loader.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/board_view.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/hammer.hpp"
#include "game/screw/hammer_view.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/hole_view.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/resources_controller.hpp"
#include "game/screw/popup_more_life.hpp"
#include "game/screw/screw_view.hpp"

namespace glasspin {
namespace {

// World depths along the view direction, where larger is farther away: the conveyor at 2 stands in
// front of the board at 3.
constexpr float kBoardDepth = 3.0f;
constexpr float kConveyorDepth = 2.0f;

// The first steps of the scene's entry: the game music and the curtain opening on the board. The
// game screen's own entry sequence (notices, tutorial, booster introductions) takes over from it.
class BoardSceneEntry : public engine::Component {
protected:
    void Start() override { StartRoutine(Enter()); }

private:
    engine::Routine Enter() {
        // Holds the music and the curtain back until the end of the frame in which the component
        // starts.
        co_await engine::EndOfFrame();
        AudioManager::Ins()->PlayMusic(MusicId::Game);
        if (SceneLoader::HasInstance()) SceneLoader::Ins()->OpenAnimation();
    }
};

// Makes one hole with its view as a child of the board. `at` is a world position, not an offset
// from the board, because SetPosition works in world space even under a parent.
Hole* MakeBoardHole(engine::GameObject* board, engine::Vector2 at, const std::string& name, bool open) {
    engine::GameObject* go = engine::GameObject::Create(name, board);
    go->transform().SetPosition({at.x, at.y, BoardMetrics::kBoardHoleZ});
    auto* hole = go->AddComponent<Hole>();
    // The same value Hole::Awake assigns, set here so that `trans` is valid whether or not Awake
    // has run yet.
    hole->trans = &go->transform();
    hole->screwLayer = BoardLayers::kScrewMask;
    auto* view = go->AddComponent<HoleView>();
    view->hole = hole;
    view->radius = BoardMetrics::kBoardHoleRadius;
    hole->meshRend = view;
    // A closed hole exists from the start but is inactive, so opening it later needs no new object
    // and its place in the board's list stays fixed.
    go->SetActive(open);
    return hole;
}

// Builds the hammer once for the whole scene; it is hidden and reused rather than made anew for
// each plate.
Hammer* MakeHammer() {
    engine::GameObject* go = engine::GameObject::Create("Hammer");
    auto* hammer = go->AddComponent<Hammer>();
    auto* hammerView = go->AddComponent<HammerView>();
    hammerView->sortingOrder = 50;
    // Over everything on the board, screws under glass included.
    hammerView->sortingLayer = ScrewView::kCoveredLayer + 1;
    engine::GameObject* slam = engine::GameObject::Create("HammerSlam", go);
    auto* impactView = slam->AddComponent<ImpactView>();
    impactView->sortingOrder = 51;
    impactView->sortingLayer = ScrewView::kCoveredLayer + 1;
    slam->SetActive(false);
    hammer->hammerSlam = slam;
    auto* animator = go->AddComponent<engine::Animator>(ResourcesController::HammerAnimation());
    // The event names must match those in the hammer animation exactly, since they are the only
    // link between the swing and the break. The captured pointer stays usable because the animator
    // lives on the same object as the hammer.
    animator->On("BreakGlass", [hammer] { hammer->BreakGlass(); });
    animator->On("OnDespawn", [hammer] { hammer->OnDespawn(); });
    hammer->animator = animator;
    // Hammer::OnSpawn places the hammer and restarts the swing but does not activate the object,
    // so its caller has to; OnDespawn hides it again.
    go->SetActive(false);
    return hammer;
}

}  // namespace

BoardLayoutData DefaultBoardLayout() {
    BoardLayoutData layout;
    // Five holes 1.2 apart. The extra holes at -3.6 and 3.6 continue the same row at both ends,
    // and the revive holes form a second row 0.95 lower, shifted by half a step so that each sits
    // between two base holes.
    layout.baseHoles = {{-2.4f, 3.5f}, {-1.2f, 3.5f}, {0, 3.5f}, {1.2f, 3.5f}, {2.4f, 3.5f}};
    layout.extraHoles = {{-3.6f, 3.5f}, {3.6f, 3.5f}};
    layout.reviveHoles = {{-1.8f, 2.55f}, {-0.6f, 2.55f}, {0.6f, 2.55f}, {1.8f, 2.55f}};
    layout.unlockAdsButton = {-3.6f, 3.5f};
    return layout;
}

void BuildGameScene(const GameSceneOptions& options) {
    BoardLayoutData layout;
    // A layout given by the caller wins over the file, and the built-in one is used only when the
    // file fails to load, so a missing file still gives a playable board.
    if (options.layout) {
        layout = *options.layout;
    } else if (auto loaded = LoadBoardLayoutFile(BoardLayoutPath(LevelController::ContentDir()).string())) {
        layout = *loaded;
    } else {
        engine::Log::Error("The board layout cannot be read; the built-in board is used");
        layout = DefaultBoardLayout();
    }
    // Set before any collider is made, so that screws, plates, shards and the destroy zone meet
    // the right layer rules from the start.
    BoardLayers::SetupCollisionMatrix();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition(layout.cameraPosition);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = layout.orthographicSize;

    // Plates take their layer colours from this instance in Glass::OnInitGlass, so it is made
    // ahead of the level controller.
    engine::GameObject::Create("ResourcesController")->AddComponent<ResourcesController>();

    engine::GameObject* boardObject = engine::GameObject::Create("BackGround");
    boardObject->transform().SetPosition({0, 0, kBoardDepth});
    auto* board = boardObject->AddComponent<BackGround>();
    auto* boardView = boardObject->AddComponent<BoardView>();
    // The board and its view point at each other; both sit on one object and so go away together.
    boardView->board = board;
    board->meshRend = boardView;
    for (std::size_t i = 0; i < layout.baseHoles.size(); ++i)
        board->list_holes.push_back(MakeBoardHole(boardObject, layout.baseHoles[i], "Hole " + std::to_string(i), true));
    for (std::size_t i = 0; i < layout.extraHoles.size(); ++i)
        board->list_extra_holes.push_back(
            MakeBoardHole(boardObject, layout.extraHoles[i], "ExtraHole " + std::to_string(i), false));
    for (std::size_t i = 0; i < layout.reviveHoles.size(); ++i)
        board->list_keep_playing_holes.push_back(
            MakeBoardHole(boardObject, layout.reviveHoles[i], "ReviveHole " + std::to_string(i), false));
    // Stands on the first extra hole unless the layout places it.
    engine::Vector2 adSpot = layout.unlockAdsButton;
    // A zero position counts as unset, so a layout cannot put the button exactly at the origin
    // while it has extra holes. Without extra holes the button stays at the origin.
    if (adSpot == engine::Vector2{} && !layout.extraHoles.empty()) adSpot = layout.extraHoles.front();
    engine::GameObject* adButton = engine::GameObject::Create("UnlockAdsButton", boardObject);
    adButton->transform().SetPosition({adSpot.x, adSpot.y, BoardMetrics::kBoardHoleZ});
    adButton->AddComponent<AdHoleButtonView>()->radius = BoardMetrics::kBoardHoleRadius;
    board->unlockAdsButton = adButton;

    engine::GameObject* conveyor = engine::GameObject::Create("Conveyor");
    conveyor->transform().SetPosition({0, layout.boxPosY, kConveyorDepth});
    conveyor->AddComponent<ConveyorView>();

    Hammer* hammer = MakeHammer();

    engine::GameObject* coreObject = engine::GameObject::Create("CoreManager");
    auto* core = coreObject->AddComponent<CoreManager>();
    core->screwLayer = BoardLayers::kScrewMask;
    core->boxPosY = layout.boxPosY;
    core->background = engine::HandleOf(board);
    core->hammer = engine::HandleOf(hammer);
    // Only the base holes, which start open, are handed to the core, in the same order as in the
    // board's list. The extra and revive holes stay with the board alone.
    for (Hole* h : board->list_holes) core->holes_on_board.push_back(engine::HandleOf(h));

    engine::GameObject* zone = engine::GameObject::Create("DestroyZone");
    // Glass::OnCollisionEnter recognises the zone by this tag and destroys the plate that touches
    // it; without the tag, fallen plates would pile up.
    zone->tag = Constant::TAG_DESTROYZONE;
    zone->layer = BoardLayers::kDestroyZone;
    zone->transform().SetPosition(layout.destroyZonePosition);
    zone->AddComponent<engine::BoxCollider>()->size = layout.destroyZoneSize;

    engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    // The screen's own entry sequence plays the music and opens the curtain.
    if (options.gameScreen)
        BuildGameScreen();
    else
        engine::GameObject::Create("BoardSceneEntry")->AddComponent<BoardSceneEntry>();
}

void RegisterGameScene(engine::Engine& engine) {
    // Shared with the home scene, whose Play button opens it when no life is left.
    PopupMoreLife::RegisterTemplate();
    // The builder captures nothing and leaves the layout unset, so each build of the scene looks
    // for the board file again.
    engine.RegisterScene(std::string(SceneName(SceneId::Game)), [] {
        GameSceneOptions options;
        options.gameScreen = true;
        BuildGameScene(options);
    });
}

}  // namespace glasspin
