/*
 * Hides a callable's type behind ops_, a pointer to a constant table of three functions that call,
 * move and destroy whatever storage_ holds. The converting constructor picks the table from the
 * callable's type, and the other members work through it without knowing that type. A null ops_
 * means empty; storage_ then holds nothing and must not be read.
 */
#pragma once
// A callable kept by value, like std::function, that never reaches the heap once play has warmed
// up: callables up to kInline bytes live inside it, larger ones in a block of the block pool.
// Move-only, so a stored callback is never copied by accident.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/block_pool.hpp"

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInline = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>)
    Callback(F&& f) {
        // A null pointer or an empty std::function leaves the Callback empty too, so operator bool
        // shows it before a call is tried.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      std::is_same_v<D, std::function<R(Args...)>>) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            void* block = BlockPool::Allocate(sizeof(D));
            // Nothing records the block until its address is in storage_, and the destructor does
            // not run for a constructor that throws, so the block has to be given back here.
            try {
                ::new (block) D(std::forward<F>(f));
            } catch (...) {
                BlockPool::Free(block);
                throw;
            }
            ::new (static_cast<void*>(storage_)) void*(block);
            ops_ = &kPooledOps<D>;
        }
    }

    Callback(Callback&& o) noexcept { Take(o); }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // The const_cast lets a const Callback run a callable that changes its own state, such as a
    // mutable lambda.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` empty of its callable
        void (*destroy)(void* storage) noexcept;
    };

    // A callable whose move may throw goes to the pool whatever its size, because Take is
    // noexcept. Moving a pooled callable copies just the block's address, so the callable itself
    // stays where it is.
    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    static D& InlineAt(void* s) { return *std::launder(static_cast<D*>(s)); }
    template <class D>
    static D& PooledAt(void* s) { return *static_cast<D*>(*std::launder(static_cast<void**>(s))); }

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* s, Args&&... args) -> R { return std::invoke(InlineAt<D>(s), std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(InlineAt<D>(from)));
            InlineAt<D>(from).~D();
        },
        [](void* s) noexcept { InlineAt<D>(s).~D(); },
    };
    template <class D>
    static constexpr Ops kPooledOps{
        [](void* s, Args&&... args) -> R { return std::invoke(PooledAt<D>(s), std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept { ::new (to) void*(*std::launder(static_cast<void**>(from))); },
        [](void* s) noexcept {
            D* d = &PooledAt<D>(s);
            d->~D();
            BlockPool::Free(d);
        },
    };

    // Expects this Callback to be empty: it overwrites storage_ without destroying what was there,
    // so assignment calls Reset first.
    void Take(Callback& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(storage_, o.storage_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (!ops_) return;
        // ops_ is cleared before the callable is destroyed, so a destructor that reaches back to
        // this Callback finds it empty and cannot destroy it twice.
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
