#pragma once
// Scene switching by name behind the curtain. `Before` loads while the old scene still shows and
// closes the curtain only once the new one waits to be shown (start-up); `With` closes while it
// loads; `After` closes first (every switch during play).
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/routine.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class SceneTransition;

enum class SceneId : int { None = -1, Load = 0, Home = 1, Game = 2, DailyChallenge = 3 };

std::string_view SceneName(SceneId id);
std::optional<SceneId> ParseSceneId(std::string_view name);

class SceneLoader : public Singleton<SceneLoader> {
public:
    enum class Mode : int { Before = 0, With = 1, After = 2 };

    SceneTransition* transition = nullptr;

    void LoadScene(SceneId sceneId, Mode mode, std::function<void(float)> onLoading = {},
                   std::function<void()> onComplete = {});
    bool IsLoading() const { return isLoading; }
    SceneId CurrentSceneId() const { return currentSceneId; }
    void OpenAnimation(std::function<void()> onComplete = {});
    // Kills every tween, writes the record, cancels pending tasks and drops dispatcher listeners.
    static void CleanupBeforeLoadScene();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Routine LoadBefore(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                      std::function<void()> onComplete);
    static engine::Routine LoadWith(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                    std::function<void()> onComplete);
    static engine::Routine LoadAfter(SceneLoader* self, SceneId id, std::function<void(float)> onLoading,
                                     std::function<void()> onComplete);
    void OnSceneLoaded(const std::string& name);

    bool isLoading = false;
    SceneId currentSceneId = SceneId::None;
    int sceneListener = 0;
};

}  // namespace glasspin
