/*
 * Drives the game one frame at a time: Frame advances the clocks, runs component hooks, delayed
 * calls and routines in a fixed order, then destroys objects, switches scenes and renders.
 * Destruction has two stages. DestroyNow runs the callbacks, ends the lifetimes and moves the
 * owning pointers to the doomed lists; FinalizeDestroyed frees the memory later, so pointers held
 * by code still running stay valid until then. Hooks may add or destroy components in the middle
 * of a pass, so passes go by index and destroyed components leave a null slot until
 * FinalizeDestroyed closes the gaps.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"

namespace engine {
namespace {

// Set by the constructor and cleared as the destructor's last step, so OnDestroy hooks run during
// shutdown can still reach the engine.
Engine* gCurrent = nullptr;

// Runs one lifecycle hook; an exception is logged and the frame goes on.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + hook + " threw: " + e.what());
    } catch (...) {
        Log::Error(c->TypeName() + "." + hook + " threw an unknown exception");
    }
}

}  // namespace

namespace detail {
std::int64_t RoutineFrame() { return gCurrent ? gCurrent->frameCount() : 0; }
double RoutineTime() { return gCurrent ? gCurrent->time() : 0; }
double RoutineRealTime() { return gCurrent ? gCurrent->realtimeSinceStartup() : 0; }
bool RoutineInEndOfFrame() { return gCurrent && gCurrent->InEndOfFrame(); }
}  // namespace detail

Engine::Engine() {
    // Checked before gCurrent is assigned, so a failed second Engine leaves the first one in
    // place.
    if (gCurrent) throw std::logic_error("only one Engine may exist at a time");
    gCurrent = this;
    activeScene_ = std::make_unique<Scene>();
    persistentScene_ = std::make_unique<Scene>();
    persistentScene_->name_ = "DontDestroyOnLoad";
    behaviours_.reserve(1024);
    unstarted_.reserve(256);
    // Room for a busy scene's routines, delayed calls and destructions from the start, so play
    // does not grow these lists a step at a time.
    routines_.reserve(256);
    invokes_.reserve(64);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
    destroyTree_.reserve(64);
    delayedDestroys_.reserve(32);
    doomedComponents_.reserve(64);
    doomedObjects_.reserve(64);
}

Engine::~Engine() {
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        // A copy, because DestroyNow takes each root out of the scene's own list.
        GameObject::ChildList roots = s->roots_;
        for (GameObject* g : roots)
            if (!g->IsDestroyed()) DestroyNow(g);
    }
    inFrame_ = false;
    // Routines are flagged whatever their owner, so that ReapRoutines, called from
    // FinalizeDestroyed, destroys each remaining coroutine frame.
    for (auto& r : routines_) r.state->stopRequested = true;
    FinalizeDestroyed();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no Engine exists");
    return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

// Without a realClock this stands still between frames, as unscaledTime_ moves only in Frame.
double Engine::realtimeSinceStartup() const { return realClock ? realClock() : unscaledTime_; }

// ---- frame ----

void Engine::Frame(double unscaledDelta) {
    inFrame_ = true;
    ++frameCount_;
    // A negative delta counts as zero, so unscaled time never runs backwards.
    unscaledDeltaTime_ = std::max(0.0, unscaledDelta);
    // The cap applies before the scale: with a maximum of 0.1 and a timeScale of 0.5, a stall of 2
    // s moves time_ by 0.05 but unscaledTime_ by the full 2.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime) * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;

    MainThread::Drain();
    RunHooks(Phase::Input);
    RunHooks(Phase::Physics);
    // Comes before RunUpdates, which skips components not yet started, so a component gets its
    // Start and its first Update in the same frame.
    RunStarts();
    RunUpdates(false);
    RunInvokes();
    RunRoutines(false);
    RunHooks(Phase::Tweens);
    RunUpdates(true);

    // Destruction waits until the updates are over and comes before the Render hooks, so objects
    // queued earlier in the frame are gone by the time those run.
    ProcessDestroyQueue();
    if (!pendingScene_.empty()) {
        // The name is taken out before the switch, so a LoadScene called while the new scene is
        // being built is kept for the next frame instead of being cleared.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name);
    }
    AdvanceSceneLoads();

    RunHooks(Phase::Render);
    inEndOfFrame_ = true;
    RunRoutines(true);
    inEndOfFrame_ = false;

    FinalizeDestroyed();
    inFrame_ = false;
}

void Engine::SendApplicationPause(bool paused) {
    // The size is read again on each turn, so components added by a handler get the call as well.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled())
            Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationQuit() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled())
            Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

int Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    // Each hook has its own heap object, because RunHooks holds a reference to it while it runs
    // and the vector may grow if the hook adds another.
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return id;
}

void Engine::RemovePhaseHook(int id) {
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
    // A hook may remove itself while it runs; its function is dropped once no pass is running.
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::RunHooks(Phase phase) {
    // Counts nested passes; removed hooks are erased only when the outermost one ends, so indexes
    // and references stay valid in the passes around it.
    ++hookDepth_;
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        Hook& h = *hooks_[i];
        if (h.phase != phase || h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Engine system threw: ") + e.what());
        }
    }
    if (--hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::RunStarts() {
    // Only the components still waiting for their Start are looked at, not every component; one
    // added during a Start waits for the next frame, as it would in the full list.
    const std::size_t n = unstarted_.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        // A component that is inactive or disabled stays on the waiting list and gets its Start in
        // a later frame, once it is active.
        if (c->started_ || !c->awoken_ || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again every frame.
        c->started_ = true;
        anyStarted = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Engine::RunUpdates(bool late) {
    // The count is fixed up front, so components added during the pass are left out of it. Null
    // slots belong to components destroyed since the last FinalizeDestroyed.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_ || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (late) Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        else Guarded(c, "Update", [c] { c->Update(); });
    }
}

void Engine::RunInvokes() {
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled) continue;
        if (!e.ownerToken->alive) {
            e.cancelled = true;
            continue;
        }
        // Needs both a later frame than the one recorded in the entry and a due time that has been
        // reached, so even a zero delay does not run within the recorded frame.
        if (frameCount_ <= e.frame || time_ < e.due) continue;
        Component* owner = e.owner;
        // The next time is counted from the last due time, not from now, so late frames do not
        // shift the rhythm: due at 1.0 with a repeat of 0.5 and run at 1.2, it is next due at 1.5.
        // An entry runs at most once per pass, even when it is several repeats behind.
        if (e.repeat > 0) e.due += e.repeat;
        else e.cancelled = true;
        // The entry is fully updated before the call and not touched after it, since the call may
        // add entries and move the list.
        Callback<void()>& fn = *e.fn;
        Guarded(owner, "Invoke", [&] { fn(); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>{});
    // A routine that is already done is reported as finished and never enters the list.
    if (routine.Done()) {
        state->finished = true;
        return RoutineHandle(state);
    }
    if (!owner || owner->IsDestroyed() || !owner->gameObject() || !owner->gameObject()->ActiveInHierarchy()) {
        Log::Warning("A routine cannot run on an inactive or destroyed component; it was stopped");
        state->stopRequested = true;
        return RoutineHandle(state);
    }
    // From here the entry is responsible for the coroutine frame, which ReapRoutines destroys. The
    // first Tick comes from RunRoutines, in the current pass if the caller is itself a running
    // routine.
    routines_.push_back({owner, owner->Token(), routine.Release(), state});
    return RoutineHandle(state);
}

// Only sets flags, because the caller may be one of these routines and its frame cannot be
// destroyed while it runs.
void Engine::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.state->stopRequested = true;
}

void Engine::RunRoutines(bool endOfFrame) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (r.state->finished || r.state->stopRequested) continue;
        if (!r.ownerToken->alive) {
            r.state->stopRequested = true;
            continue;
        }
        // The handle and state are copied out because Tick may start another routine, which can
        // move the list and leave r dangling.
        Routine::Handle h = r.handle;
        RoutineState* state = r.state.get();
        // Tells ReapRoutines which frame is still executing, so that it is not destroyed from
        // within itself.
        runningRoutine_ = h;
        bool done = Routine::Tick(h, endOfFrame);
        runningRoutine_ = {};
        if (done) state->finished = true;
    }
}

void Engine::ReapRoutines() {
    auto dead = [this](const RoutineEntry& r) {
        return (r.state->finished || r.state->stopRequested) && r.handle != runningRoutine_;
    };
    for (auto& r : routines_)
        if (dead(r)) {
            // A stopped routine is marked finished as well, so whoever holds its state sees that
            // it has ended.
            r.state->finished = true;
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---- objects ----

GameObject* Engine::NewObject(std::string name, GameObject* parent) {
    detail::TouchHierarchy();
    ++objectsMade_;
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    // The object's own index in objects_ lets DestroyObjectTree take it out without a search.
    go->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // A destroyed parent counts as none, and the new object then becomes a root of the active
    // scene.
    if (parent && !parent->IsDestroyed()) {
        go->parent_ = parent;
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        go->scene_ = parent->scene_;
        parent->children_.push_back(go);
    } else {
        go->scene_ = activeScene_.get();
        activeScene_->roots_.push_back(go);
    }
    return go;
}

void Engine::Register(Component* c) {
    ++objectsMade_;
    // DestroyNow clears the entry through this index, so it must be kept in step whenever
    // behaviours_ is compacted.
    c->behaviourSlot_ = behaviours_.size();
    behaviours_.push_back(c);
    unstarted_.push_back(c);
}

void Engine::ActivateComponent(Component* c) {
    // Awake runs once in a component's life, and does so even if the component is disabled.
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
    }
    // Tested after Awake, which may have disabled or destroyed the component or switched its
    // object off. enabledCalled_ keeps OnEnable and OnDisable in strict pairs.
    if (c->enabled_ && !c->enabledCalled_ && !c->IsDestroyed() && c->gameObject_->ActiveInHierarchy()) {
        c->enabledCalled_ = true;
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void Engine::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Routines stop even when OnEnable was never called.
    StopRoutines(c);
}

void Engine::RequestDestroy(Object* o, float delay) {
    if (o->IsDestroyed() || o->destroyPending_) return;
    // A delayed request does not set destroyPending_, so an immediate one can still overtake it.
    // The due time is on the scaled clock, and the token shows later whether the object is still
    // alive.
    if (delay > 0.0f) {
        delayedDestroys_.push_back({o, o->Token(), time_ + delay});
        return;
    }
    o->destroyPending_ = true;
    destroyQueue_.push_back(o);
}

void Engine::ProcessDestroyQueue() {
    for (auto& d : delayedDestroys_)
        if (d.token->alive && time_ >= d.due) {
            // With no delay this adds to destroyQueue_ alone, so the list being walked does not
            // change.
            RequestDestroy(d.object, 0.0f);
            d.token.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.token || !d.token->alive; });
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        // The swap leaves destroyQueue_ empty to collect requests made by OnDestroy while the
        // batch is walked, and both lists keep their capacity. An object already destroyed along
        // with its parent is skipped.
        destroyBatch_.swap(destroyQueue_);
        for (Object* o : destroyBatch_)
            if (!o->IsDestroyed()) DestroyNow(o);
        destroyBatch_.clear();
    }
}

void Engine::DestroyNow(Object* o) {
    if (o->IsDestroyed()) return;
    detail::TouchHierarchy();
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyObjectTree(go);
        return;
    }
    // An Object that is not a GameObject is taken to be a Component, without a further check.
    auto* c = static_cast<Component*>(o);
    DeactivateComponent(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->lifetime_.End();
    // The slot is nulled and not erased, because a pass over behaviours_ may be running further up
    // the stack.
    behaviours_[c->behaviourSlot_] = nullptr;
    behavioursDirty_ = true;
    GameObject* go = c->gameObject_;
    auto it = std::find_if(go->components_.begin(), go->components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != go->components_.end()) {
        // Keeps the component's memory until FinalizeDestroyed, as it may be destroying itself
        // from one of its own methods.
        doomedComponents_.push_back(std::move(*it));
        go->components_.erase(it);
    }
    // Again once it is gone: OnDestroy may have walked the hierarchy (a UI layout pass) before.
    detail::TouchHierarchy();
}

void Engine::DestroyObjectTree(GameObject* root) {
    // The tree is gathered into storage kept for the next destruction; OnDestroy may destroy
    // another tree at once (DestroyImmediate), which then gets storage of its own.
    std::vector<GameObject*> own;
    std::vector<GameObject*>& tree = destroyTreeDepth_++ == 0 ? destroyTree_ : own;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{destroyTreeDepth_};
    tree.clear();
    tree.push_back(root);
    // Goes by index because the list grows as it is walked; parents come before their children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (GameObject* c : tree[i]->children_) tree.push_back(c);
    // The whole tree is disabled before the first OnDestroy, and no lifetime ends until the last
    // OnDestroy has returned, so those hooks still find the tree's other objects alive.
    for (GameObject* g : tree)
        for (auto& c : g->components_) DeactivateComponent(c.get());
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->IsDestroyed()) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    for (GameObject* g : tree)
        for (auto& c : g->components_) {
            if (!c->IsDestroyed()) {
                c->lifetime_.End();
                behaviours_[c->behaviourSlot_] = nullptr;
            }
        }
    for (GameObject* g : tree) g->lifetime_.End();
    behavioursDirty_ = true;
    // Only the root is unlinked. The objects below keep their links to each other, since they
    // leave together.
    if (root->parent_) {
        auto& sib = root->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    } else {
        RemoveRoot(root);
    }
    for (GameObject* g : tree) {
        std::size_t slot = g->slot_;
        std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
        // The last object fills the gap: taking slot 1 out of five moves the object in slot 4 to
        // slot 1 and updates its index. Removal is quick, but objects_ keeps no order.
        if (slot != objects_.size() - 1) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
        doomedObjects_.push_back(std::move(owned));
    }
    // Again once the tree is out: OnDisable and OnDestroy may have walked the hierarchy (a UI
    // layout pass) while it was still in.
    detail::TouchHierarchy();
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

void Engine::FinalizeDestroyed() {
    // Coroutine frames go first, while the objects their local variables may refer to still have
    // their memory.
    ReapRoutines();
    // Before their memory goes: a component destroyed before it started leaves the waiting list.
    if (!doomedComponents_.empty() || !doomedObjects_.empty())
        std::erase_if(unstarted_, [](const Component* c) { return c->IsDestroyed(); });
    doomedComponents_.clear();
    doomedObjects_.clear();
    retiredScenes_.clear();
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        // Compacting shifts the components, so each index is written again for the next
        // DestroyNow.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourSlot_ = i;
        behavioursDirty_ = false;
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistentScene_.get()) return;
    // Must come before scene_ changes, because RemoveRoot finds the list to edit through it.
    RemoveRoot(root);
    persistentScene_->roots_.push_back(root);
    // Objects below the root carry their own scene_ pointer, so the whole tree has to be updated.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = persistentScene_.get();
        for (GameObject* c : g->children_) stack.push_back(c);
    }
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneDefinition definition) {
    sceneRegistry_[name] = std::move(definition);
}

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    int id = nextSceneListenerId_++;
    sceneLoaded_.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded_, [id](const auto& l) { return l.first == id; });
}

bool Engine::HasScene(const std::string& name) const { return sceneRegistry_.count(name) > 0; }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    // In a frame the switch waits until the destroy queue has been emptied, and a second request
    // in the same frame replaces the first. Outside a frame it happens at once.
    if (inFrame_) {
        pendingScene_ = name;
        return;
    }
    SwitchScene(name);
    FinalizeDestroyed();
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto it = sceneRegistry_.find(name);
    if (it == sceneRegistry_.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->startFrame = frameCount_;
    // Preparation runs on a thread of its own; the scene is built later, on the thread that calls
    // Frame.
    if (it->second.prepare) op->preparation = std::async(std::launch::async, it->second.prepare);
    asyncLoads_.push_back(op);
    return op;
}

void Engine::AdvanceSceneLoads() {
    if (asyncLoads_.empty()) return;
    // Loads are handled strictly in order, so a front one still preparing, or held back by
    // allowSceneActivation, delays those behind it.
    std::shared_ptr<AsyncOperation> op = asyncLoads_.front();
    if (!op->prepared) {
        if (op->preparation.valid()) {
            // A wait of zero only polls, so the frame never blocks on preparation.
            if (op->preparation.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            try {
                // get rethrows what the preparation threw. The error is logged and the load still
                // goes on to switch scenes.
                op->preparation.get();
            } catch (const std::exception& e) {
                Log::Error("Preparing scene '" + op->sceneName + "' failed: " + e.what());
            }
        } else if (frameCount_ <= op->startFrame) {
            return;
        }
        op->prepared = true;
        // Progress rests at 0.9 until activation is allowed, and reaches 1 only after the scene is
        // built.
        op->progress = 0.9f;
    }
    if (!op->allowSceneActivation) return;
    // Taken off the list before the switch; the local op keeps the operation alive until its
    // completed callback has run.
    asyncLoads_.erase(asyncLoads_.begin());
    SwitchScene(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
    if (op->completed) op->completed();
}

void Engine::SwitchScene(const std::string& name) {
    auto it = sceneRegistry_.find(name);
    if (it == sceneRegistry_.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return;
    }
    GameObject::ChildList roots = activeScene_->roots_;
    for (GameObject* g : roots)
        if (!g->IsDestroyed()) DestroyNow(g);
    activeScene_->loaded_ = false;
    // The old scene is kept until FinalizeDestroyed, since its destroyed objects still point to it
    // through scene_.
    retiredScenes_.push_back(std::move(activeScene_));
    activeScene_ = std::make_unique<Scene>();
    activeScene_->name_ = name;
    try {
        if (it->second.build) it->second.build();
    } catch (const std::exception& e) {
        // If build throws, what it had made so far stays as the active scene, and the listeners
        // are still told.
        Log::Error("Building scene '" + name + "' threw: " + e.what());
    }
    // A copy, so a listener may add or remove listeners while it runs.
    auto listeners = sceneLoaded_;
    for (auto& [id, l] : listeners) l(name);
}

// ---- finding ----

bool Engine::VisitTree(GameObject* go, bool includeInactive, const std::function<bool(Component*)>& fn) const {
    // A true result means stop, and is passed up through the recursion to end the whole search.
    if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) return false;
    for (auto& c : go->components_)
        if (!c->IsDestroyed() && fn(c.get())) return true;
    for (GameObject* ch : go->children_)
        if (VisitTree(ch, includeInactive, fn)) return true;
    return false;
}

void Engine::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) const {
    for (Scene* s : {activeScene_.get(), persistentScene_.get()})
        for (GameObject* g : s->roots_)
            if (VisitTree(g, includeInactive, fn)) return;
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* found = nullptr;
    std::vector<GameObject*> stack;
    // The stack is last in, first out: the persistent scene goes in first so that the active scene
    // is searched first, and pushing in reverse keeps roots and children in their own order.
    for (Scene* s : {persistentScene_.get(), activeScene_.get()})
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty() && !found) {
        GameObject* g = stack.back();
        stack.pop_back();
        // An inactive object hides everything below it, as its children are never pushed.
        if (g->IsDestroyed() || !g->ActiveInHierarchy()) continue;
        if (g->name == name) found = g;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
    return found;
}

}  // namespace engine
