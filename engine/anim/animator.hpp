#pragma once
// Plays an AnimatorController on an object: one state at a time, its clip's tracks applied each
// frame, its events fired, its transitions taken.
//
// - Enabling plays the default state from its start (its pose is applied at once).
// - An event at time t fires once per pass of the clip that reaches t, even when one frame's step
//   jumps over it or over whole passes; events at 0 fire on the pass's first update, events at the
//   clip's end when the pass reaches it.
// - A trigger stays set until a transition consumes it or it is reset.
// - Leaving a state at its clip's end applies that clip's final pose first, so a long frame never
//   skips the last key of a closing popup. A clip that has ended and stays (no transition) writes
//   its last pose once and then leaves the properties alone, so tweens may take them over.
// - The animator advances in the engine's tween phase by the frame's scaled time (or unscaled,
//   with AnimatorUpdateMode::UnscaledTime) times `speed` times the state's own speed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/anim/frame_hook.hpp"
#include "engine/core/block_pool.hpp"
#include "engine/core/callback.hpp"
#include "engine/core/object.hpp"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Replaces the template; when enabled, plays its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Jumps to a state, `normalizedTime` (0..1) into its clip. False for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    bool HasState(std::string_view state) const;
    float ClipLength(std::string_view state) const;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // "" when there is no controller.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state && controller_; }
    // Seconds into the current pass of the current clip.
    float StateTime() const { return time_; }
    // Passes completed plus the fraction of the current one, e.g. 2.5 halfway through the third.
    float NormalizedTime() const;
    // A clip that does not loop has reached its end.
    bool IsClipDone() const { return ended_; }

    // Events. Handlers run in the tween phase, in the order the events lie in the clip.
    void On(std::string eventName, std::function<void()> handler);
    std::function<void(std::string_view eventName)> onEvent;
    std::function<void(std::string_view state)> onStateEnter;

    // Drives a channel with `sink` instead of the resolved binding (path "" is this object).
    void Bind(std::string_view path, TrackProperty property, PropertySink sink);
    void BindAlpha(std::string_view path, Callback<void(float)> setAlpha);
    void BindFloat(std::string_view path, std::string_view name, Callback<void(float)> set);
    // Resolves every binding again, e.g. after children were added.
    void Rebind();

    // Advances by `seconds` now, as a frame would (before `speed`).
    void Advance(float seconds);

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Override {
        std::string path;
        TrackProperty property;
        std::string name;
        PropertySink sink;
    };
    struct Handler {
        std::string name;
        std::function<void()> fn;
    };

    void Restart();
    void EnterState(int state, float time);
    bool TakeTriggerTransition(bool atEnd);
    bool TakeEndTransition();
    // False when a handler changed the state, disabled or destroyed the animator.
    bool FireEvents(float from, float to, bool includeFrom);
    bool StillPlaying(unsigned serial) const;
    void ApplyPose();
    void ResolveBindings();
    void WarnUnbound();

    std::shared_ptr<const AnimatorController> controller_;
    // Per channel of the controller: what drives it (an override's sink or one of `resolved_`),
    // or null. In the pool, like the rest: animators come and go with boxes and effects.
    PoolVector<const PropertySink*> sinks_;
    PoolVector<PropertySink> resolved_;
    PoolVector<Override> overrides_;
    PoolVector<Handler> handlers_;
    PoolVector<unsigned char> triggers_;
    FrameHook hook_;
    int state_ = -1;
    float time_ = 0;
    int passes_ = 0;
    bool fresh_ = true;  // the pass has just begun: events at its start time are still due
    bool ended_ = false;
    bool settled_ = false;  // an ended clip's last pose has been written
    bool bound_ = false;
    bool warned_ = false;
    bool advancingEnabled_ = false;
    unsigned serial_ = 0;  // counts state entries, so handlers that jump states are noticed
};

}  // namespace engine
