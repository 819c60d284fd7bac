#pragma once
// Handles to things that can be destroyed. A handle reads as none once its target is gone, so
// callbacks that outlive their owner (ads, HTTP, tweens, delayed calls) can test it safely.
#include <memory>

#include "engine/core/block_pool.hpp"

namespace engine {

// Shared by an object and every handle to it; flips once, when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Lifetime {
public:
    Lifetime() : token_(std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>{})) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    bool Alive() const { return token_->alive; }
    void End() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<LifeToken> token) : target_(target), token_(std::move(token)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : target_(other.target_), token_(other.Token()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return token_ && token_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Identity, not address: the memory of a destroyed object is reused by later ones, so two
    // handles are one only when they share a life token.
    bool operator==(const Handle& o) const { return token_ == o.token_ && target_ == o.target_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Whether this handle names `live`, which must be a live object: a handle whose target was
    // destroyed never does, whatever now sits at its old address.
    bool Refers(const T* live) const { return live != nullptr && Get() == live; }
    // Whether the handle was ever given a target (it may have died since).
    bool Assigned() const { return token_ != nullptr; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    void Reset() { target_ = nullptr; token_.reset(); }

private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
