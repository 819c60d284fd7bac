/*
 * Switches scenes through an asynchronous engine load, with three coroutines that differ in when
 * the curtain closes. LoadScene checks that the scene exists, marks the loader busy and starts the
 * coroutine for the mode. Each one runs the cleanup before the new scene may activate and reports
 * progress once per frame while it polls. The listener registered in Awake then records the new
 * scene and clears the busy flag. The curtain is not reopened here: that takes a separate call to
 * OpenAnimation.
 */
#include "game/core/scene_loader.hpp"

#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/event_dispatcher.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/schedule_utils.hpp"

namespace glasspin {
namespace {

// Both lookups read this table, so a new SceneId needs a row; without one SceneName answers
// "None".
constexpr std::array<std::pair<SceneId, std::string_view>, 4> kScenes{{
    {SceneId::Load, "Load"},
    {SceneId::Home, "Home"},
    {SceneId::Game, "Game"},
    {SceneId::DailyChallenge, "DailyChallenge"},
}};

// A held-back load waits at this progress until its activation is allowed.
constexpr float kLoadedAndWaiting = 0.9f;

}  // namespace

std::string_view SceneName(SceneId id) {
    for (auto& [sceneId, name] : kScenes)
        if (sceneId == id) return name;
    return "None";
}

std::optional<SceneId> ParseSceneId(std::string_view name) {
    for (auto& [sceneId, sceneName] : kScenes)
        if (sceneName == name) return sceneId;
    // "None" has no row in the table, so it is matched here; other unknown text gives an empty
    // result, which OnSceneLoaded reports as an error.
    if (name == "None") return SceneId::None;
    return std::nullopt;
}

void SceneLoader::Awake() {
    sceneListener = engine::Engine::Current().AddSceneLoadedListener(
        [this](const std::string& name) { OnSceneLoaded(name); });
}

void SceneLoader::OnDestroy() {
    // The engine may already be gone at shutdown, so it is checked before the listener is removed.
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveSceneLoadedListener(sceneListener);
}

void SceneLoader::OnSceneLoaded(const std::string& name) {
    // Cleared before the name is looked up, so even an unknown scene ends the busy state.
    isLoading = false;
    if (auto id = ParseSceneId(name)) {
        currentSceneId = *id;
        return;
    }
    engine::Log::Error("There is no id corresponding to this scene: " + name);
    currentSceneId = SceneId::None;
}

void SceneLoader::LoadScene(SceneId sceneId, Mode mode, std::function<void(float)> onLoading,
                            std::function<void()> onComplete) {
    // A scene this build lacks must not leave the curtain closed over the old one.
    if (!engine::Engine::Current().HasScene(std::string(SceneName(sceneId)))) {
        engine::Log::Error("Scene '" + std::string(SceneName(sceneId)) + "' is not part of this build");
        return;
    }
    // Set before the coroutine starts; OnSceneLoaded clears it, or the coroutine does when no load
    // operation could be created.
    isLoading = true;
    switch (mode) {
        case Mode::Before: StartRoutine(LoadBefore(this, sceneId, std::move(onLoading), std::move(onComplete))); break;
        case Mode::With: StartRoutine(LoadWith(this, sceneId, std::move(onLoading), std::move(onComplete))); break;
        case Mode::After: StartRoutine(LoadAfter(this, sceneId, std::move(onLoading), std::move(onComplete))); break;
    }
}

void SceneLoader::OpenAnimation(std::function<void()> onComplete) {
    // Without a curtain the callback runs at once, so callers need no case of their own.
    if (transition) transition->Open(std::move(onComplete));
    else if (onComplete) onComplete();
}

void SceneLoader::CleanupBeforeLoadScene() {
    // Tweens, tasks and listeners may point at objects of the old scene, so they go before the
    // next scene activates.
    engine::Tween::KillAll(false);
    if (DataManager::HasInstance()) DataManager::Ins()->SaveData();
    ScheduleUtils::StopAllTasks();
    EventDispatcher::ClearAllListeners();
}

engine::Routine SceneLoader::LoadBefore(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                        std::function<void()> onComplete) {
    auto op = engine::Engine::Current().LoadSceneAsync(std::string(SceneName(id)));
    if (!op) {
        self->isLoading = false;
        co_return;
    }
    // Holds the finished load back; otherwise the new scene could appear before the curtain closes
    // and the cleanup runs.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        if (onLoading) onLoading(op->progress);
        // The second test makes the close and cleanup happen once, though the loop may pass here
        // again before isDone. Progress reports pause during the close.
        if (op->progress >= kLoadedAndWaiting && !op->allowSceneActivation) {
            if (self->transition) co_await self->transition->CloseRoutine();
            CleanupBeforeLoadScene();
            op->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
    if (onComplete) onComplete();
}

engine::Routine SceneLoader::LoadWith(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                      std::function<void()> onComplete) {
    // Shared because the curtain's callback and this coroutine both use the flag, and either may
    // outlive the other.
    auto closed = std::make_shared<bool>(false);
    auto markClosed = [closed] {
        CleanupBeforeLoadScene();
        *closed = true;
    };
    if (self->transition) self->transition->Close(markClosed);
    else markClosed();
    auto op = engine::Engine::Current().LoadSceneAsync(std::string(SceneName(id)));
    if (!op) {
        self->isLoading = false;
        co_return;
    }
    op->allowSceneActivation = false;
    while (!op->isDone) {
        if (onLoading) onLoading(op->progress);
        // Whichever finishes last releases the scene: a load ready after 0.1 s still waits for a
        // curtain that takes 0.35 s, and a closed curtain waits for the load.
        if (op->progress >= kLoadedAndWaiting && !op->allowSceneActivation && *closed)
            op->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
    if (onComplete) onComplete();
}

engine::Routine SceneLoader::LoadAfter(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                       std::function<void()> onComplete) {
    if (self->transition) co_await self->transition->CloseRoutine();
    CleanupBeforeLoadScene();
    auto op = engine::Engine::Current().LoadSceneAsync(std::string(SceneName(id)));
    if (!op) {
        self->isLoading = false;
        co_return;
    }
    // Activation is not held back here, since the curtain is closed and the cleanup done before
    // the load began.
    while (!op->isDone) {
        if (onLoading) onLoading(op->progress);
        co_await engine::NextFrame();
    }
    if (onComplete) onComplete();
}

}  // namespace glasspin
