#pragma once
// The screw board headless, for tests: an engine at a fixed step, the services the board needs on
// a temporary data folder, and the game scene playing a given level or a shipped one. Screws are
// tapped through the real road (their position projected through the camera, a press scripted on
// the next frame, the play core's ray), and every screw, hole, box and plate can be inspected.
//
// Inline so the screw-mode unit tests can use it without the harness library; the engine, the
// platform, the taps and the screenshot are the headless board's.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/haptics.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/vibration_manager.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/game_scene.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/screw.hpp"
#include "tests/harness/headless_board.hpp"

namespace glasspin::harness {

struct BoardOptions {
    // Played when set; else the shipped level `levelName`; else the main-list level at `levelIndex`.
    std::optional<LevelData> level;
    std::string levelName;
    // The saved 0-based level index the board sees (the out-of-move skip, the ad offer).
    int levelIndex = 0;
    std::uint64_t seed = 1;
    std::optional<BoardLayoutData> layout;
    // Changes to the player record and the configuration before the scene starts.
    std::function<void(GameData&, GameConfig&)> setup;
    // The game screen around the board (its buttons, popups and countdown).
    bool gameScreen = false;

    static BoardOptions Of(LevelData data) {
        BoardOptions o;
        o.level = std::move(data);
        return o;
    }
    static BoardOptions Shipped(std::string name) {
        BoardOptions o;
        o.levelName = std::move(name);
        return o;
    }
};

class BoardHarness : public HeadlessBoard {
public:
    explicit BoardHarness(BoardOptions options = {})
        : HeadlessBoard({"glasspin_board", {2026, 1, 5, 10, 0, 0}, ContentDir(), "off", options.seed}) {
        engine::Haptics::Instance().ClearPulses();

        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<PersistentObject>();
        services->AddComponent<GameManager>();
        services->AddComponent<DataManager>();
        services->AddComponent<AudioManager>();
        services->AddComponent<VibrationManager>();
        DataManager::Ins()->LoadData();
        DataManager::Ins()->gameData.levelIndex = options.levelIndex;
        if (options.setup) options.setup(DataManager::Ins()->gameData, GameManager::Ins()->Config());
        AudioManager::Ins()->Initialize();
        VibrationManager::Ins()->Initialize();

        const GameSceneOptions sceneOptions{options.layout, options.gameScreen};
        engine_->RegisterScene("Game", [sceneOptions] { BuildGameScene(sceneOptions); });
        engine_->LoadScene("Game");
        if (options.level) {
            LevelController::Ins()->LoadLevelData(*options.level);
        } else if (!options.levelName.empty()) {
            if (auto data = LoadLevel(ContentDir(), options.levelName)) {
                LevelController::Ins()->LoadLevelData(*data);
                LevelController::Ins()->currentLevelName = options.levelName;
            }
        }
    }

    static std::filesystem::path ContentDir() { return LevelController::ContentDir(); }

    // ---- the world ----
    CoreManager& Core() { return *CoreManager::Ins(); }
    Level* CurrentLevel() { return glasspin::CurrentLevel(); }
    BackGround& Board() { return *engine_->FindObjectOfType<BackGround>(true); }
    const GameScreen::Result& Result() const { return GameScreen::LastResult(); }
    engine::Camera& MainCamera() { return *engine::Camera::Main(); }

    // ---- time ----
    // Until nothing on the board moves: no screw in motion, no box sliding or closing, every
    // plate at rest or gone, and that for a quarter of a second more than any check waits.
    bool Settle(int maxFrames = 120 * 30) {
        int quiet = 0;
        for (int i = 0; i < maxFrames; ++i) {
            quiet = IsQuiet() ? quiet + 1 : 0;
            if (quiet >= kQuietFrames) return true;
            Step();
        }
        return false;
    }

    bool IsQuiet() {
        for (Screw* s : Screws())
            if (s->IsMoving()) return false;
        if (Level* level = CurrentLevel()) {
            for (const auto& handle : level->list_boxes) {
                const BoxScrew* box = Live(handle);
                if (!box) continue;
                if (box->isFull || engine::Tween::IsTweening(box->gameObject())) return false;
            }
        }
        const float screenBottom = MainCamera().transform().Position().y - MainCamera().orthographicSize;
        for (Glass* plate : Plates())
            if (!IsAtRest(*plate, screenBottom)) return false;
        return true;
    }

    // A plate below the screen counts as gone: after the end of a level one that falls stays on
    // the destroy zone.
    static bool IsAtRest(const Glass& plate, float screenBottom = -1e9f) {
        const engine::Rigidbody* rb = plate.rb;
        if (!rb || rb->IsKinematic() || rb->IsSleeping()) return true;
        if (plate.transform().Position().y < screenBottom - 1.0f) return true;
        return rb->Velocity().Magnitude() < 0.02f && rb->AngularVelocity().Magnitude() < 0.02f;
    }

    // ---- taps ----
    // Where a world point lies on the screen.
    engine::Vector2 ScreenPointOf(engine::Vector3 world) { return ScreenPointThrough(MainCamera(), world); }

    // Taps the screw that started in the plate hole `startHoleId`; false when there is none.
    bool TapScrew(const std::string& startHoleId) {
        Screw* screw = ScrewAt(startHoleId);
        if (!screw) return false;
        TapPoint(ScreenPointOf(screw->transform().Position()));
        return true;
    }

    // ---- inspection ----
    std::vector<Screw*> Screws() { return engine_->FindObjectsOfType<Screw>(true); }
    Screw* ScrewAt(const std::string& startHoleId) {
        for (Screw* s : Screws())
            if (s->startHoleId == startHoleId && !s->IsDestroyPending()) return s;
        return nullptr;
    }
    std::vector<Hole*> BoardHoles() {
        std::vector<Hole*> out;
        for (const auto& h : Core().holes_on_board)
            if (Hole* hole = Live(h)) out.push_back(hole);
        return out;
    }
    // The boxes still on the conveyor, in order of making.
    std::vector<BoxScrew*> Boxes() {
        std::vector<BoxScrew*> out;
        if (Level* level = CurrentLevel())
            for (const auto& h : level->list_boxes)
                if (BoxScrew* b = Live(h)) out.push_back(b);
        return out;
    }
    std::vector<Glass*> Plates() {
        std::vector<Glass*> out;
        for (Glass* g : engine_->FindObjectsOfType<Glass>(true))
            if (Live(g)) out.push_back(g);
        return out;
    }
    // The screw sitting in (or flying to) board hole `index` of `holes_on_board`.
    Screw* BoardScrew(std::size_t index) {
        const auto holes = BoardHoles();
        return index < holes.size() && holes[index]->HasScrew() ? Live(holes[index]->screw) : nullptr;
    }
    int FreeBoardHoles() {
        int n = 0;
        for (Hole* h : BoardHoles())
            if (!h->HasScrew()) ++n;
        return n;
    }
    // Haptic pulses felt so far.
    static std::size_t Pulses() { return engine::Haptics::Instance().Pulses().size(); }

private:
    static constexpr int kQuietFrames = 40;
};

}  // namespace glasspin::harness
