/*
 * Implements the object tree: placement through chains of parents, active state, reparenting,
 * attaching components, and timed calls by name. Transforms store local values and derive world
 * values by walking up the parents on each request. Active state is cached per object instead, so
 * SetActive and SetParent change the links or flags first and then call PropagateActive, which
 * updates the subtree and runs the callbacks. The engine holds the component registry, the
 * routines and the list of pending calls; the code here adds entries or marks them.
 */
#include "engine/core/object.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---- Object ----

void Object::Destroy(Object* object, float delay) {
    if (object && Engine::Exists()) Engine::Current().RequestDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    // A second call on the same object does nothing. Outside a frame the cleanup step runs here as
    // well; inside one it is not run from this call.
    if (!object || object->IsDestroyed() || !Engine::Exists()) return;
    Engine& e = Engine::Current();
    e.DestroyNow(object);
    if (!e.InFrame()) e.FinalizeDestroyed();
}

// ---- Transform ----

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move: the point (1,0,0) with scale 2, no rotation and position
    // (5,0,0) becomes (7,0,0) in the parent's space. The parent then repeats this on the result,
    // up to the root.
    Vector3 v = LocalRotation() * Vector3::Scale(localScale_, p) + localPosition_;
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* parent = Parent();
    // Undoes TransformPoint in reverse, so the outermost parent goes first. An x of 7 less
    // position 5 is 2, and divided by scale 2 gives back 1.
    Vector3 v = parent ? parent->InverseTransformPoint(world) : world;
    v = LocalRotation().Inverse() * (v - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 so that no infinity or NaN gets into
    // stored positions.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    // The local position is already in the parent's space, so this object's own rotation and scale
    // play no part.
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * LocalRotation() : LocalRotation();
}

void Transform::SetRotation(Quaternion world) {
    Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left. The result
    // is stored as Euler angles, not as the quaternion.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.SetParent(parent ? &parent->owner_ : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

namespace {
// Returns null for a root object; callers then fall back to the root list of its scene. The cast
// makes the parent's read-only list editable for reordering.
GameObject::ChildList* SiblingList(GameObject& go) {
    if (go.Parent()) return const_cast<GameObject::ChildList*>(&go.Parent()->Children());
    return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject::ChildList* list = SiblingList(owner_);
    if (!list && owner_.scene_) list = &owner_.scene_->roots_;
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), &owner_);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject::ChildList* list = SiblingList(owner_);
    if (!list && owner_.scene_) list = &owner_.scene_->roots_;
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), &owner_);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the erase, when the list is one shorter, so the index is the final position.
    // Moving B to 9 in A B C D leaves A C D, clamps to 3 and gives A C D B.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, &owner_);
    detail::TouchHierarchy();
}

// Relies on the clamp in SetSiblingIndex: an index far above a real child count lands at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t start = 0;
    // Takes one path segment per pass and looks only at direct children; the first with that name
    // wins, active or not. "Arm/Hand" finds Arm, then starts again at index 4 for Hand. A missing
    // segment makes the result null.
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (GameObject* c : at->owner_.children_)
            if (c->name == part) { next = &c->transform_; break; }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

// ---- GameObject ----

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const { return activeInHierarchy_; }

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || IsDestroyed()) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    detail::TouchHierarchy();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    // The flag is kept rather than found by walking the parents every time it is read. The whole
    // subtree's flags change first, so an OnEnable or OnDisable sees the hierarchy as it now is.
    // Scratch lists kept from call to call (a callback may come back in here), so toggling an
    // object in a steady frame allocates nothing.
    struct Scratch {
        std::vector<GameObject*> changed, stack;
    };
    // Each nested call takes the next entry, so it can't overwrite lists an outer call is still
    // reading. Entries are boxed so that the outer reference stays valid when the pool grows.
    // Nothing guards these statics, so calls must stay on one thread.
    static std::vector<std::unique_ptr<Scratch>> pool;
    static std::size_t depth = 0;
    if (pool.size() <= depth) pool.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *pool[depth++];
    struct Release {
        Scratch& s;
        // Runs on exceptions too, which keeps the depth matched to the calls in progress. Clearing
        // keeps the capacity for reuse.
        ~Release() {
            s.changed.clear();
            s.stack.clear();
            --depth;
        }
    } release{scratch};
    std::vector<GameObject*>& changed = scratch.changed;
    std::vector<GameObject*>& stack = scratch.stack;
    stack.push_back(this);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A parent is popped before its children are pushed, so its flag is already the new one
        // here.
        const bool now = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
        const bool was = g == this ? wasActive : g->activeInHierarchy_;
        g->activeInHierarchy_ = now;
        // Below an object whose state stands, nothing changes either.
        if (now == was) continue;
        changed.push_back(g);
        // Pushed in reverse so the first child is popped first: callbacks run parents before
        // children and siblings in list order.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
    Engine& e = Engine::Current();
    for (GameObject* g : changed) {
        if (g->IsDestroyed()) continue;
        // A callback further up may already have changed this object again; its own call did
        // the work then.
        const bool now = g->activeInHierarchy_;
        // Uses an index and reads the size again each time, because a callback may add a component
        // and reallocate the list.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyed()) continue;
            if (now) e.ActivateComponent(c);
            else e.DeactivateComponent(c);
        }
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || IsDestroyed()) return;
    // A cycle in the parent links would make the walks up and down the tree endless.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent refused: the new parent is a child of " + name);
            return;
        }
    detail::TouchHierarchy();
    // World values depend on the parent chain, so they must be read before the links change.
    Vector3 pos = transform_.Position();
    Quaternion rot = transform_.Rotation();
    Vector3 scale = transform_.LossyScale();
    bool was = ActiveInHierarchy();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene_) {
        Engine::Current().RemoveRoot(this);
    }
    parent_ = parent;
    // The new parent's scene wins; a detached object stays in its own scene, or joins the active
    // one if it has none.
    Scene* newScene = parent ? parent->scene_ : (scene_ ? scene_ : &Engine::Current().ActiveScene());
    if (parent) parent->children_.push_back(this);
    else newScene->roots_.push_back(this);
    // Depth first without a stack of its own: reparenting costs no heap call.
    struct Move {
        static void To(GameObject* g, Scene* scene) {
            g->scene_ = scene;
            for (GameObject* c : g->children_) To(c, scene);
        }
    };
    Move::To(this, newScene);
    if (worldPositionStays) {
        // Done after relinking, since the setters convert through the new parent.
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // Local scale is the old world scale divided by the parent's: 6 under a parent of 2
        // becomes 3. An axis where the parent's scale is zero gets 0.
        Vector3 ps = parent ? parent->transform_.LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        transform_.SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    // Comes last so that callbacks see the finished links and placement. They run only where the
    // effective state changed, such as on a move from an active parent to an inactive one.
    PropagateActive(was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before the engine gets the component, since hooks reach their object
    // through it. On an inactive object, activation waits until PropagateActive turns it on.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    detail::TouchHierarchy();
    Engine& e = Engine::Current();
    e.Register(raw);
    if (ActiveInHierarchy()) e.ActivateComponent(raw);
}

// ---- Component ----

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The new setting is kept even while the object is inactive; only the callbacks are skipped.
    if (!gameObject_ || IsDestroyed() || !gameObject_->ActiveInHierarchy()) return;
    Engine& e = Engine::Current();
    if (enabled) {
        e.ActivateComponent(this);
    } else if (enabledCalled_) {
        // Cleared before the call so that the flag is right even if OnDisable throws.
        enabledCalled_ = false;
        try {
            OnDisable();
        } catch (const std::exception& ex) {
            Log::Error(TypeName() + ".OnDisable threw: " + ex.what());
        }
    }
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& routine) {
    // Only raises a flag, so the handle reports not running at once while the coroutine itself is
    // left untouched here. An empty handle is ignored.
    if (routine.State()) routine.State()->stopRequested = true;
}

void Component::StopAllRoutines() { Engine::Current().StopRoutines(this); }

const Component::Invokable* Component::FindInvokable(std::string_view name) const {
    for (const auto& i : invokables_)
        if (i->name == name) return i.get();
    return nullptr;
}

void Component::RegisterInvoke(std::string_view name, Callback<void()> action) {
    if (auto* known = const_cast<Invokable*>(FindInvokable(name))) {
        // Replaced in place: calls already pending point at this entry and will run the new
        // action.
        known->fn = std::move(action);
        return;
    }
    auto entry = std::make_unique<Invokable>();
    entry->name.assign(name);
    entry->fn = std::move(action);
    invokables_.push_back(std::move(entry));
}

// A negative repeat rate marks a call that runs once.
void Component::Invoke(std::string_view name, float delay) { InvokeRepeating(name, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    auto* known = const_cast<Invokable*>(FindInvokable(name));
    if (!known) {
        Log::Error("Invoke: " + TypeName() + " has no method named " + std::string(name));
        return;
    }
    // Only exact zero is refused, as negative rates carry the single-call meaning from Invoke.
    if (repeatRate == 0.0f) {
        Log::Error("InvokeRepeating: the repeat rate of " + std::string(name) + " must be above 0");
        return;
    }
    Engine& e = Engine::Current();
    // At time 10 a delay of 0.5 is due at 10.5, and a delay of -2 counts as 0 and is due at 10.
    // The token lets the owner's life be checked without touching the owner.
    e.invokes_.push_back(
        {this, Token(), &known->name, &known->fn, e.time() + std::max(0.0f, delay), repeatRate, e.frameCount(), false});
}

void Component::CancelInvoke(std::string_view name) {
    // Entries are marked rather than erased, so the list does not shift if a running call cancels
    // others.
    for (auto& i : Engine::Current().invokes_)
        if (i.owner == this && *i.name == name) i.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& i : Engine::Current().invokes_)
        if (i.owner == this) i.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const {
    // The token is checked as well as the address, because pooled memory can give a new component
    // the address of a destroyed one.
    for (auto& i : Engine::Current().invokes_)
        if (i.owner == this && !i.cancelled && i.ownerToken->alive && *i.name == name) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& i : Engine::Current().invokes_)
        if (i.owner == this && !i.cancelled && i.ownerToken->alive) return true;
    return false;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw type name if demangling fails. The demangled buffer comes from malloc,
    // so it is copied and then freed; freeing null is harmless.
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

}  // namespace engine
