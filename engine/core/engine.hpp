#pragma once
// The engine: owns every object, runs the frame loop in a fixed order and loads scenes.
//
// Frame order: input, physics fixed steps, Start and Update, delayed calls and routines, tweens,
// LateUpdate, destruction (and a pending scene switch), render, end-of-frame waits.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

enum class Phase { Input, Physics, Tweens, Render, Count };

class Scene {
public:
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    const GameObject::ChildList& RootObjects() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    bool loaded_ = true;
    GameObject::ChildList roots_;
};

// The progress of an asynchronous scene load. With activation held back the progress stops at
// 0.9 (loaded and waiting) until `allowSceneActivation` is set.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::function<void()> completed;

private:
    friend class Engine;
    std::string sceneName;
    std::int64_t startFrame = 0;
    std::future<void> preparation;
    bool prepared = false;
};

struct SceneDefinition {
    std::function<void()> build;      // makes the scene's objects, on the main thread
    std::function<void()> prepare;    // optional work off the main thread before the scene can activate
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; exactly one exists at a time.
    static Engine& Current();
    static bool Exists();

    // One whole frame. `unscaledDelta` is the real time since the last frame, in seconds.
    void Frame(double unscaledDelta);
    // Tells every active component that the application paused or resumed, or is quitting.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Per-phase hooks for engine systems (tweens, physics, input, rendering).
    int AddPhaseHook(Phase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // Time.
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const;
    std::int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    double maximumDeltaTime = 1.0 / 3.0;
    // When set, real time is read from here (the window); otherwise it follows unscaled time.
    std::function<double()> realClock;
    bool InFrame() const { return inFrame_; }
    bool InEndOfFrame() const { return inEndOfFrame_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneDefinition definition);
    void RegisterScene(const std::string& name, std::function<void()> build) { RegisterScene(name, {std::move(build), {}}); }
    bool HasScene(const std::string& name) const;
    // Switches at the end of the current frame, or at once when called between frames.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }
    // Keeps the root of `object` alive across scene switches.
    void DontDestroyOnLoad(GameObject* object);
    // The scene-loaded notice, with the scene's name; the id removes the listener again.
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int id);

    // Finding objects across the loaded scenes (active scene first), depth first.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&](Component* c) {
            if (!found) found = dynamic_cast<T*>(c);
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
            return false;
        });
        return out;
    }
    GameObject* Find(const std::string& name) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Game objects and components made since the engine started.
    std::uint64_t ObjectsMade() const { return objectsMade_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class Transform;

    struct RoutineEntry {
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
    };
    struct InvokeEntry {
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        // The name and callable in the owner's table (valid while the owner lives).
        const PoolString* name;
        Callback<void()>* fn;
        double due;
        double repeat;  // below 0: once
        std::int64_t frame;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Object* object;
        std::shared_ptr<LifeToken> token;
        double due;
    };
    struct Hook {
        // Boxed hooks come and go with animators; their memory is reused.
        static void* operator new(std::size_t n) { return BlockPool::Allocate(n); }
        static void operator delete(void* p) noexcept { BlockPool::Free(p); }
        int id;
        Phase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    GameObject* NewObject(std::string name, GameObject* parent);
    void Register(Component* c);
    void ActivateComponent(Component* c);    // Awake and OnEnable as due
    void DeactivateComponent(Component* c);  // OnDisable and routine stop as due
    void RequestDestroy(Object* o, float delay);
    void DestroyNow(Object* o);
    void DestroyObjectTree(GameObject* go);
    void ProcessDestroyQueue();
    void FinalizeDestroyed();
    void RunHooks(Phase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void ReapRoutines();
    void AdvanceSceneLoads();
    void SwitchScene(const std::string& name);
    void RemoveRoot(GameObject* go);
    void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) const;
    bool VisitTree(GameObject* go, bool includeInactive, const std::function<bool(Component*)>& fn) const;

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;  // creation order; nulls are compacted after each frame
    std::vector<Component*> unstarted_;   // creation order; those whose Start has not run yet
    std::vector<Object*> destroyQueue_;
    std::vector<std::unique_ptr<Component>> doomedComponents_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    Routine::Handle runningRoutine_;
    std::vector<std::unique_ptr<GameObject>> doomedObjects_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    // Boxed so a hook that adds another does not move the function that is running.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int nextHookId_ = 1;
    std::uint64_t objectsMade_ = 0;
    int hookDepth_ = 0;
    std::vector<Object*> destroyBatch_;
    std::vector<GameObject*> destroyTree_;
    int destroyTreeDepth_ = 0;
    bool behavioursDirty_ = false;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unordered_map<std::string, SceneDefinition> sceneRegistry_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::string pendingScene_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
    int nextSceneListenerId_ = 1;

    double deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
};

// Read-only views of the engine clock, for game code.
namespace Time {
inline float deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
inline float unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
inline float timeScale() { return static_cast<float>(Engine::Current().timeScale()); }
inline void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
inline float time() { return static_cast<float>(Engine::Current().time()); }
inline float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
inline float realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
inline std::int64_t frameCount() { return Engine::Current().frameCount(); }
inline int targetFrameRate() { return Engine::Current().targetFrameRate(); }
inline void SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
}  // namespace Time

}  // namespace engine
