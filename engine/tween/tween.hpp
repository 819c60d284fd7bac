#pragma once
// Tweens: values that move from where they are to an end value over time, with an ease.
//
//   Tween::Move(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Tween::Sequence().Append(Tween::Scale(t, 1.2f, 0.1f)).Append(Tween::Scale(t, 1.0f, 0.1f)).SetLoops(-1);
//   Tween::To([this] { return alpha_; }, [this](float a) { alpha_ = a; }, 0.0f, 0.3f).SetTarget(this);
//
// Each factory returns a small handle (a pool slot and its generation). Every call on a handle whose
// tween has ended (completed, killed, or its target destroyed) does nothing, so handles may be kept
// and used freely after the tween is gone.
//
// Rules, in short:
// - Tweens start playing at once, with ease OutQuad (sequences: Linear). They are updated once per
//   frame in the engine's Phase::Tweens, in the order they were made, by the frame's scaled delta
//   (or its unscaled delta after SetUpdate(true)). One made during the tween update itself (in a
//   tween callback) first moves on the next frame. Tweens are for the main thread only.
// - The start value is read when the tween starts, after its delay; SetRelative makes the end value
//   an offset from that start.
// - A tween on a transform has that transform's game object as its target. When the target (or, for a
//   transform tween, the transform's object) is destroyed, the tween is killed without any callback.
// - OnKill runs whenever a tween is killed or completes (and so ends), except on target destruction.
// - A tween put in a sequence belongs to it: its delay becomes part of the sequence's timing, endless
//   loops count as one, and calls on its own handle are ignored from then on.
// - Complete() has no effect on endless tweens; Kill(true) then just kills them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/callback.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_value.hpp"

namespace engine {

enum class LoopType : std::uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop continues from where the last one ended (sequences: like Restart)
};

enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way to the end rotation, never more than 180 degrees
    FastBeyond360,  // tweens the Euler angles themselves, so 0 -> 720 on z turns twice
};

enum class PathType : std::uint8_t {
    CatmullRom,  // a smooth curve through every point
    Linear,      // straight lines between the points
};

class TweenHandle;
class SequenceHandle;

namespace detail {

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no tween
    constexpr bool operator==(const TweenId&) const = default;
};

class TweenPool;

// Reads and writes the value of a `Tween::To` tween as floats; lives inside the tween's pool record.
class ValueAccessor {
public:
    virtual ~ValueAccessor() = default;
    virtual void Get(float* out) = 0;
    virtual void Set(const float* in) = 0;
    // Move-constructs this accessor into `storage` (kAccessorStorage bytes, aligned to 16).
    virtual ValueAccessor* MoveInto(void* storage) noexcept = 0;
};
inline constexpr std::size_t kAccessorStorage = 96;

template <class T, class Getter, class Setter>
class AccessorOf final : public ValueAccessor {
public:
    AccessorOf(Getter g, Setter s) : get_(std::move(g)), set_(std::move(s)) {}
    void Get(float* out) override { TweenValue<T>::Write(static_cast<T>(std::invoke(get_)), out); }
    void Set(const float* in) override { std::invoke(set_, TweenValue<T>::Read(in)); }
    ValueAccessor* MoveInto(void* storage) noexcept override { return ::new (storage) AccessorOf(std::move(*this)); }

private:
    Getter get_;
    Setter set_;
};

template <class A>
inline constexpr bool kFitsAccessorStorage = sizeof(A) <= kAccessorStorage && alignof(A) <= 16 &&
                                             std::is_nothrow_move_constructible_v<A>;

TweenId NewValueTween(ValueAccessor& accessor, int components, const float* end, float duration);

}  // namespace detail

// The calls every tween handle has; setters return the handle, so they chain.
template <class Self>
class TweenOps {
public:
    // The ease; `overshoot` applies to the Back eases (OutBack's default goes about 10% past the end).
    Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    // A keyframe curve as the ease: progress 0..1 maps onto the curve's times 0..its last key.
    Self SetEase(const AnimationCurve& curve) const;
    // Seconds to wait before starting (and before reading the start value).
    Self SetDelay(float seconds) const;
    // How many times to play: -1 for endless.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Makes the end value an offset from the start value (before the tween starts only).
    Self SetRelative(bool relative = true) const;
    // true: advance by the unscaled frame time, unaffected by the time scale.
    Self SetUpdate(bool unscaled) const;
    // false: a completed tween is kept (paused at its end) so it can be restarted; kill it yourself.
    Self SetAutoKill(bool autoKill) const;
    // The object whose destruction kills the tween, and which Tween::Kill(target) finds it by.
    Self SetTarget(Object* target) const;
    Self SetId(int id) const;
    Self SetId(std::string_view id) const;
    Self SetId(const char* id) const { return SetId(std::string_view(id)); }

    // Once, when the tween first starts playing (after its delay).
    Self OnStart(Callback<void()> fn) const;
    // Every update that moved the tween.
    Self OnUpdate(Callback<void()> fn) const;
    // At the end of each loop.
    Self OnStepComplete(Callback<void()> fn) const;
    // When the tween reaches its end (not when killed).
    Self OnComplete(Callback<void()> fn) const;
    // When the tween ends, by completing or being killed (not when its target is destroyed).
    Self OnKill(Callback<void()> fn) const;

    // Ends the tween where it is, or at its end (with callbacks) when `complete`.
    void Kill(bool complete = false) const;
    // Jumps to the end; with `withCallbacks` false no OnStart/OnUpdate/OnStepComplete/OnComplete nor
    // sequence callbacks run (OnKill still does, as the tween then ends).
    void Complete(bool withCallbacks = true) const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start values and playing again, with the delay again when `includeDelay`.
    void Restart(bool includeDelay = true) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played (not counting the delay): in all loops, or in the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for endless tweens).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    detail::TweenId Raw() const { return id_; }
    bool operator==(const TweenOps& o) const { return id_ == o.id_; }

protected:
    TweenOps() = default;
    explicit TweenOps(detail::TweenId id) : id_(id) {}
    detail::TweenId id_;
};

class TweenHandle : public TweenOps<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(detail::TweenId id) : TweenOps(id) {}
};

// A timeline of tweens, intervals and callbacks; it can itself be nested in another sequence.
// Items are added before the sequence starts (its first update); later additions are ignored.
class SequenceHandle : public TweenOps<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(detail::TweenId id) : TweenOps(id) {}

    // At the end of the sequence.
    SequenceHandle Append(TweenHandle tween) const;
    // At the start, moving everything else later by its duration.
    SequenceHandle Prepend(TweenHandle tween) const;
    // At the same time as the last appended, joined or inserted item.
    SequenceHandle Join(TweenHandle tween) const;
    // At `atPosition` seconds from the start.
    SequenceHandle Insert(float atPosition, TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    // Moves everything later by `seconds`.
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(Callback<void()> fn) const;
    SequenceHandle PrependCallback(Callback<void()> fn) const;
    SequenceHandle InsertCallback(float atPosition, Callback<void()> fn) const;

    operator TweenHandle() const { return TweenHandle(id_); }

private:
    // Places `tween` at `at` seconds; `atEnd` reads the sequence's current end instead.
    SequenceHandle Place(double at, bool atEnd, TweenHandle tween) const;
};

extern template class TweenOps<TweenHandle>;
extern template class TweenOps<SequenceHandle>;

namespace Tween {

// World position, and one axis of it.
TweenHandle Move(Transform& transform, Vector3 end, float duration);
TweenHandle MoveX(Transform& transform, float end, float duration);
TweenHandle MoveY(Transform& transform, float end, float duration);
TweenHandle MoveZ(Transform& transform, float end, float duration);
// Local position, and one axis of it.
TweenHandle LocalMove(Transform& transform, Vector3 end, float duration);
TweenHandle LocalMoveX(Transform& transform, float end, float duration);
TweenHandle LocalMoveY(Transform& transform, float end, float duration);
TweenHandle LocalMoveZ(Transform& transform, float end, float duration);
// Relative moves: Move(...).SetRelative().
TweenHandle MoveBy(Transform& transform, Vector3 offset, float duration);
TweenHandle LocalMoveBy(Transform& transform, Vector3 offset, float duration);

// World rotation to Euler angles (degrees). With FastBeyond360 on an object without a parent the
// local Euler angles are driven directly, so they read back unwrapped (720 stays 720).
TweenHandle Rotate(Transform& transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
// Local rotation to Euler angles (degrees); FastBeyond360 drives the local Euler angles.
TweenHandle LocalRotate(Transform& transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
TweenHandle Scale(Transform& transform, Vector3 end, float duration);
TweenHandle Scale(Transform& transform, float uniform, float duration);
TweenHandle ScaleX(Transform& transform, float end, float duration);
TweenHandle ScaleY(Transform& transform, float end, float duration);
TweenHandle ScaleZ(Transform& transform, float end, float duration);

// Any value through a getter and a setter: float, int, Vector2, Vector3, Color, or any type with a
// TweenValue specialisation. The value type is the getter's return type. Small getters and setters
// (lambdas capturing a pointer or two) are stored inside the tween without allocating.
template <class Getter, class Setter>
    requires Tweenable<std::remove_cvref_t<std::invoke_result_t<Getter&>>>
TweenHandle To(Getter getter, Setter setter,
               std::type_identity_t<std::remove_cvref_t<std::invoke_result_t<Getter&>>> end, float duration) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the getter's value type");
    float e[4] = {};
    TweenValue<T>::Write(end, e);
    using Direct = detail::AccessorOf<T, Getter, Setter>;
    if constexpr (detail::kFitsAccessorStorage<Direct>) {
        Direct accessor(std::move(getter), std::move(setter));
        return TweenHandle(detail::NewValueTween(accessor, TweenValue<T>::Components, e, duration));
    } else {
        using Boxed = detail::AccessorOf<T, std::function<T()>, std::function<void(T)>>;
        static_assert(detail::kFitsAccessorStorage<Boxed>);
        Boxed accessor(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)));
        return TweenHandle(detail::NewValueTween(accessor, TweenValue<T>::Components, e, duration));
    }
}

// Jumps to `end` (world position): `jumps` hops rising `power` above the straight line, landing on
// the end point. LocalJump does the same with the local position.
TweenHandle Jump(Transform& transform, Vector3 end, float power, int jumps, float duration);
TweenHandle LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration);

// Through `points` (world positions) from where the transform is when the tween starts, at a
// constant speed along the curve (before the ease). LocalPath does the same with the local position.
TweenHandle Path(Transform& transform, std::span<const Vector3> points, float duration,
                 PathType type = PathType::CatmullRom);
TweenHandle Path(Transform& transform, std::initializer_list<Vector3> points, float duration,
                 PathType type = PathType::CatmullRom);
TweenHandle LocalPath(Transform& transform, std::span<const Vector3> points, float duration,
                      PathType type = PathType::CatmullRom);
TweenHandle LocalPath(Transform& transform, std::initializer_list<Vector3> points, float duration,
                      PathType type = PathType::CatmullRom);

// Calls `fn` once, `delay` seconds from now (game time, or real time when `unscaled`). Killing the
// handle before then cancels the call.
TweenHandle DelayedCall(float delay, Callback<void()> fn, bool unscaled = false);

// An empty sequence to add tweens, intervals and callbacks to.
SequenceHandle Sequence();

// Kill or complete every tween (not nested in a sequence) on a target; they return how many.
int Kill(Object* target, bool complete = false);
int Kill(Transform& transform, bool complete = false);
int Complete(Object* target, bool withCallbacks = true);
int Complete(Transform& transform, bool withCallbacks = true);
int KillById(int id, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int CompleteAll(bool withCallbacks = true);
int PauseAll();
int PlayAll();
bool IsTweening(Object* target);
// Live tweens, not counting those nested in sequences.
int ActiveCount();

}  // namespace Tween

// The tween manager: one per process, bound to the current Engine on first use (and again to the
// next Engine after that one is destroyed, which drops every tween of the old one). It updates the
// tweens from a Phase::Tweens hook. Its records are pooled, so steady frames allocate nothing.
class Tweens {
public:
    static Tweens& Manager();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    bool IsBound() const;
    int ActiveCount() const;
    // Pool records made so far (live and free).
    std::size_t Capacity() const;
    // Grows the pool (and its lists) to at least `records`, so that many tweens never allocate.
    void Reserve(std::size_t records);

    detail::TweenPool& Pool() { return *pool_; }

private:
    Tweens();
    void EnsureBound();
    std::unique_ptr<detail::TweenPool> pool_;
};

}  // namespace engine
