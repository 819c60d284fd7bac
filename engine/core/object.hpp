#pragma once
// Game objects, their transforms and components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/callback.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;

// Anything that can be destroyed: game objects and components.
class Object {
public:
    virtual ~Object() = default;

    // Destroys at the end of the frame, or `delay` seconds of game time later.
    static void Destroy(Object* object, float delay = 0.0f);
    // Does nothing for null, for an already destroyed object or when no engine exists.
    static void DestroyImmediate(Object* object);

    // Can be true while the object is still in memory, which is why the searches below skip
    // destroyed components.
    bool IsDestroyed() const { return !lifetime_.Alive(); }
    bool IsDestroyPending() const { return destroyPending_; }
    const std::shared_ptr<LifeToken>& Token() const { return lifetime_.Token(); }

    // Objects and components come from the block pool: those made and destroyed through play
    // (boxes, screws, effects) reuse the memory of earlier ones.
    static void* operator new(std::size_t n) { return BlockPool::Allocate(n); }
    static void operator delete(void* p) noexcept { BlockPool::Free(p); }
    static void* operator new(std::size_t n, std::align_val_t a) {
        return BlockPool::AllocateAligned(n, static_cast<std::size_t>(a));
    }
    static void operator delete(void* p, std::align_val_t) noexcept { BlockPool::Free(p); }

protected:
    Object() = default;

private:
    friend class Engine;
    friend class GameObject;
    Lifetime lifetime_;
    bool destroyPending_ = false;
};

namespace detail {
// Bumped whenever an object is made or destroyed, moved in the hierarchy or among its siblings,
// switched on or off, or given a component: a system that caches a walk of the hierarchy (the UI
// layout) walks it again only when this has changed.
inline std::uint64_t gHierarchyVersion = 0;
inline void TouchHierarchy() { ++gHierarchyVersion; }
}  // namespace detail

// Ties the pointer to its life token; null gives an empty handle.
template <class T>
Handle<T> HandleOf(T* o) {
    return o ? Handle<T>(o, o->Token()) : Handle<T>();
}

// Position, Euler angles and scale relative to the parent. The parent and child links are those of
// the owning GameObject, and world values are worked out on each call, at a cost that grows with
// depth.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
    Quaternion LocalRotation() const { return Quaternion::Euler(localEuler_); }
    // Only angles are stored, so a rotation set this way reads back in 0..360: a turn of -30
    // becomes 330, while SetLocalEulerAngles keeps -30.
    void SetLocalRotation(Quaternion q) { localEuler_ = q.EulerAngles(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale without skew: the product of the scales up the hierarchy.
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    Transform* Parent() const;
    // Keeps the world placement by default, like moving an object in an editor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Also takes a path of names split by slashes, each step looking at direct children only.
    Transform* Find(const std::string& childName) const;

private:
    GameObject& owner_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
};

class GameObject final : public Object {
public:
    // Made in the active scene, or under `parent` when given.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Components are told only when the effective state changes, so under an inactive parent just
    // the flag is stored.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    GameObject* Parent() const { return parent_; }
    // Kept in the block pool, like the objects: made and dropped with them.
    using ChildList = std::vector<GameObject*, PoolAllocator<GameObject*>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    const ChildList& Children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls `fn(T*)` on each component of type T, like GetComponents without a list to fill. `fn`
    // may Destroy them (that waits for the end of the frame) but not add or remove any at once.
    template <class T, class F>
    void ForEachComponent(F&& fn) const;
    // Searches this object and then its parents.
    template <class T>
    T* GetComponentInParent() const;
    // Searches this object and then its children, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetOrAddComponent();
    const ComponentList& Components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    // Private, so game code goes through Create, which asks the engine. Transform only stores the
    // reference, so it can be given *this before the other members exist.
    GameObject() : transform_(*this) {}

    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    void PropagateActive(bool wasActive);

    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::size_t slot_ = 0;  // index in the engine's object table
};

// Behaviour attached to a game object. Override the hooks you need.
class Component : public Object {
public:
    ~Component() override;

    // Null until Attach, so a constructor can't use it; transform() and the GetComponent shortcuts
    // dereference it without a check.
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Looks at the component's flag and the active flags up the tree, not at whether OnEnable has
    // run.
    bool IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }

    // Routines belong to this component: they stop when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    // Works on any routine's handle; the owner isn't compared.
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed calls by name. Register the callable once, then invoke it by name.
    // Names are looked up as they are passed: invoking costs no heap call.
    void RegisterInvoke(std::string_view name, Callback<void()> action);
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // A readable name of the concrete type, for logs.
    std::string TypeName() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    std::size_t behaviourSlot_ = 0;
    // One boxed entry per name, so a pending call keeps pointers to its name and callable while
    // more are registered; all of it in the pool, as components come and go through play.
    struct Invokable {
        static void* operator new(std::size_t n) { return BlockPool::Allocate(n); }
        static void operator delete(void* p) noexcept { BlockPool::Free(p); }
        PoolString name;
        Callback<void()> fn;
    };
    const Invokable* FindInvokable(std::string_view name) const;
    PoolVector<std::unique_ptr<Invokable>> invokables_;
};

// ---- GameObject templates (need the complete Component) ----

template <class T>
T* GameObject::GetComponent() const {
    // dynamic_cast lets T be a base class or an interface as well as the exact type. The first
    // live match in attach order wins.
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& fn) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) fn(t);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Active state isn't checked, so a match on an inactive parent is returned too.
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Tested again at each level, so an inactive child closes off its whole branch.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    // Built with no arguments, so T needs a default constructor.
    return AddComponent<T>();
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    // One vector is shared through the recursion, so results come out parent first, then each
    // child's branch in sibling order.
    for (GameObject* ch : children_) ch->CollectInChildren(out, includeInactive);
}

}  // namespace engine
