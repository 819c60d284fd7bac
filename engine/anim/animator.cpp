/*
 * Plays the states of a shared controller and writes their tracks to objects through property
 * sinks. While the component is enabled a hook calls Advance: it tries set triggers, moves the
 * clip time, fires the events passed over, follows end transitions and then applies the pose.
 * Tracks reach their targets through sinks_, one slot per controller channel, filled lazily and
 * refilled whenever bound_ is cleared. Handlers may change state, swap the controller or disable
 * the component in mid-update, so entering a state or setting a controller bumps serial_, which
 * the update compares after calling out.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>

#include "engine/anim/kept_call.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Passes and state changes one update may go through; only a tiny looping clip under a huge
// step gets near it, and stopping there beats freezing the frame.
constexpr int kMaxStepsPerUpdate = 10000;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    if (controller_) triggers_.assign(controller_->Triggers().size(), 0);
}

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // An update now inside FireEvents sees the new number and stops, as its state index belongs to
    // the old controller.
    ++serial_;
    triggers_.assign(controller_ ? controller_->Triggers().size() : 0, 0);
    state_ = -1;
    // sinks_ is laid out by the old controller's channels, so it must be resolved again. Overrides
    // and event handlers are kept.
    bound_ = false;
    warned_ = false;
    if (IsActiveAndEnabled()) Restart();
}

void Animator::OnEnable() {
    // The warning waits for the first tick, so sinks bound after enabling but before it are not
    // reported as missing.
    hook_.Add([this] {
        if (!warned_) WarnUnbound();
        Advance(FrameStep(updateMode == AnimatorUpdateMode::UnscaledTime));
    });
    Restart();
}

void Animator::OnDisable() { hook_.Remove(); }

void Animator::Restart() {
    // Triggers set while the animator was disabled are dropped here, since OnEnable restarts.
    std::fill(triggers_.begin(), triggers_.end(), 0);
    if (!controller_ || controller_->DefaultState() < 0) return;
    EnterState(controller_->DefaultState(), 0.0f);
    ApplyPose();
}

// ---- control ----

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int i = controller_ ? controller_->StateIndex(state) : -1;
    if (i < 0) {
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string()) + "' has no state '" +
                     std::string(state) + "'");
        return false;
    }
    // Starting at 0.5 of a 2 s clip sets the time to 1 s: events before that are skipped, but one
    // at exactly 1 s fires on the next advance because the state is fresh.
    EnterState(i, Mathf::Clamp01(normalizedTime) * controller_->State(i).length);
    ApplyPose();
    return true;
}

bool Animator::HasState(std::string_view state) const { return controller_ && controller_->StateIndex(state) >= 0; }

float Animator::ClipLength(std::string_view state) const {
    if (!HasState(state)) {
        Log::Warning("Animator has no clip '" + std::string(state) + "'");
        return 0.0f;
    }
    return controller_->ClipLength(state);
}

void Animator::SetTrigger(std::string_view trigger) {
    const int i = controller_ ? controller_->TriggerIndex(trigger) : -1;
    if (i < 0) {
        Log::Warning("Animator has no trigger '" + std::string(trigger) + "'");
        return;
    }
    // The flag stays up until a transition takes it, ResetTrigger clears it, or a restart or new
    // controller wipes all of them.
    triggers_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view trigger) {
    const int i = controller_ ? controller_->TriggerIndex(trigger) : -1;
    if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int i = controller_ ? controller_->TriggerIndex(trigger) : -1;
    return i >= 0 && triggers_[static_cast<std::size_t>(i)] != 0;
}

std::string_view Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->State(state_).name;
}

float Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const float length = controller_->State(state_).length;
    // A clip without length cannot be divided by, so it counts as 0 until it has ended and 1
    // after. Otherwise two finished passes and 0.25 s into a 0.5 s clip give 2.5.
    if (length <= 0) return static_cast<float>(passes_) + (ended_ ? 1.0f : 0.0f);
    return static_cast<float>(passes_) + time_ / length;
}

void Animator::On(std::string eventName, std::function<void()> handler) {
    handlers_.push_back({std::move(eventName), std::move(handler)});
}

// ---- bindings ----

void Animator::Bind(std::string_view path, TrackProperty property, PropertySink sink) {
    // Only overrides without a name match here, so a named float on the same path is left alone.
    for (Override& o : overrides_)
        if (o.path == path && o.property == property && o.name.empty()) {
            o.sink = std::move(sink);
            Rebind();
            return;
        }
    overrides_.push_back({std::string(path), property, {}, std::move(sink)});
    Rebind();
}

void Animator::BindAlpha(std::string_view path, Callback<void(float)> setAlpha) {
    Bind(path, TrackProperty::Alpha, [set = std::move(setAlpha)](Vector3 v) { set(v.x); });
}

void Animator::BindFloat(std::string_view path, std::string_view name, Callback<void(float)> set) {
    PropertySink sink = [fn = std::move(set)](Vector3 v) { fn(v.x); };
    for (Override& o : overrides_)
        if (o.path == path && o.property == TrackProperty::Float && o.name == name) {
            o.sink = std::move(sink);
            Rebind();
            return;
        }
    overrides_.push_back({std::string(path), TrackProperty::Float, std::string(name), std::move(sink)});
    Rebind();
}

void Animator::Rebind() {
    // sinks_ points into overrides_, whose elements may have moved or changed, so the pointers
    // must be looked up again before the next write.
    bound_ = false;
    if (controller_ && state_ >= 0) ApplyPose();
}

void Animator::ResolveBindings() {
    bound_ = true;
    sinks_.clear();
    resolved_.clear();
    if (!controller_ || !gameObject()) return;
    const auto& channels = controller_->Channels();
    sinks_.resize(channels.size(), nullptr);
    // Sized in full before any address is taken: sinks_ keeps pointers to these elements, and
    // growing the vector later would leave them dangling.
    resolved_.resize(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const AnimatorChannel& c = channels[i];
        auto o = std::find_if(overrides_.begin(), overrides_.end(), [&](const Override& x) {
            return x.path == c.path && x.property == c.property && x.name == c.name;
        });
        if (o != overrides_.end()) {
            // An override with an empty sink still wins: the channel stays undriven and the
            // resolvers are not asked.
            if (o->sink) sinks_[i] = &o->sink;
            continue;
        }
        GameObject* target = gameObject();
        if (!c.path.empty()) {
            Transform* t = transform().Find(c.path);
            target = t ? &t->gameObject() : nullptr;
        }
        if (target) resolved_[i] = AnimationBindings::Resolve(*target, c.property, c.name);
        if (resolved_[i]) sinks_[i] = &resolved_[i];
    }
}

void Animator::WarnUnbound() {
    warned_ = true;
    if (!controller_) return;
    if (!bound_) ResolveBindings();
    const auto& channels = controller_->Channels();
    for (std::size_t i = 0; i < channels.size() && i < sinks_.size(); ++i) {
        if (sinks_[i]) continue;
        const AnimatorChannel& c = channels[i];
        Log::Warning("Animator '" + controller_->Name() + "' on '" + gameObject()->name + "': nothing drives " +
                     AnimationBindings::Name(c.property) + (c.name.empty() ? "" : " '" + c.name + "'") + " of '" +
                     (c.path.empty() ? gameObject()->name : c.path) + "'");
    }
}

// ---- playing ----

void Animator::EnterState(int state, float time) {
    // All fields are set before onStateEnter runs, because the handler may call Play, and writes
    // after it would damage the state it chose.
    state_ = state;
    const AnimatorState& s = controller_->State(state);
    time_ = std::clamp(time, 0.0f, s.length);
    passes_ = 0;
    fresh_ = true;
    ended_ = false;
    settled_ = false;
    ++serial_;
    if (onStateEnter) CallKept(onStateEnter, std::string_view(s.name));
}

// Comparing serials rather than state indices also catches a handler that plays the same state
// again.
bool Animator::StillPlaying(unsigned serial) const {
    // A handler that disabled the animator ends the update; a manual one on a disabled animator goes on.
    return serial == serial_ && !IsDestroyed() && (!advancingEnabled_ || IsActiveAndEnabled());
}

bool Animator::TakeTriggerTransition(bool atEnd) {
    auto take = [this](const AnimatorTransition& t, bool atEndNow) {
        // Transitions without a trigger are left to TakeEndTransition. One that waits for the end
        // returns before its flag is cleared, so the trigger stays set until the clip gets there.
        if (t.trigger < 0 || !triggers_[static_cast<std::size_t>(t.trigger)]) return false;
        if (t.waitForEnd && !atEndNow) return false;
        triggers_[static_cast<std::size_t>(t.trigger)] = 0;
        EnterState(t.target, 0.0f);
        return true;
    };
    for (const AnimatorTransition& t : controller_->State(state_).transitions)
        if (take(t, atEnd)) return true;
    // The state's own transitions come first, in list order. Passing true here means waitForEnd
    // does not hold back an any-state transition.
    for (const AnimatorTransition& t : controller_->AnyStateTransitions())
        if (take(t, true)) return true;
    return false;
}

bool Animator::TakeEndTransition() {
    for (const AnimatorTransition& t : controller_->State(state_).transitions) {
        if (t.trigger >= 0) {
            // A triggered transition that does not wait for the end is passed over here;
            // TakeTriggerTransition handles it at the start of an update.
            if (!t.waitForEnd || !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
            triggers_[static_cast<std::size_t>(t.trigger)] = 0;
        }
        // The clip's last pose stands before the next state takes over.
        ApplyPose();
        EnterState(t.target, 0.0f);
        return true;
    }
    return false;
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const unsigned serial = serial_;
    // The state's event list is the controller's; it cannot change while the handlers run.
    const auto& events = controller_->State(state_).events;
    for (const AnimatorEvent& e : events) {
        // Relies on the events being in ascending time order; a later entry with an earlier time
        // would be missed.
        if (e.time > to) break;
        // The range excludes its start unless the pass is fresh, so nothing fires twice: with an
        // event at 0.5, a step from 0.25 to 0.5 fires it and the next step from 0.5 does not.
        if (includeFrom ? e.time < from : e.time <= from) continue;
        // Every listener hears the event; only then does a change they made end the update.
        if (onEvent) CallKept(onEvent, std::string_view(e.name));
        // Walks by index and looks the slot up again, because a handler may call On and make the
        // vector reallocate.
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].name != e.name || !handlers_[i].fn) continue;
            CallKeptAt(handlers_[i].fn, [this, i]() { return i < handlers_.size() ? &handlers_[i].fn : nullptr; });
        }
        if (!StillPlaying(serial)) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_ < 0) return;
    if (!bound_) ResolveBindings();
    const std::shared_ptr<const AnimatorController> keep = controller_;  // a handler may swap it
    // Negative time or speed counts as zero, so neither can run the clip backwards.
    float remaining = std::max(0.0f, seconds * std::max(0.0f, speed));
    advancingEnabled_ = IsActiveAndEnabled();

    // Triggers act before time moves, so the whole step is spent in the new state. The serial was
    // just read, so this check stops only for a destroyed or newly disabled animator.
    if (TakeTriggerTransition(ended_) && !StillPlaying(serial_)) return;
    for (int step = 0; step < kMaxStepsPerUpdate && !ended_; ++step) {
        const AnimatorState& s = controller_->State(state_);
        const float length = s.length;
        const float end = time_ + remaining * s.speed;
        if (end < length) {
            const float from = time_;
            const bool fresh = fresh_;
            time_ = end;
            // Cleared before the events fire; a handler that calls Play sets it again for the new
            // state, and that must survive.
            fresh_ = false;
            if (!FireEvents(from, end, fresh)) return;
            break;
        }
        // This pass reaches the clip's end.
        const float from = time_;
        const bool fresh = fresh_;
        time_ = length;
        fresh_ = false;
        // Turns the overshoot back into unscaled seconds for the next pass or state. With length
        // 1, time 0.75, state speed 2 and 0.5 s left, end is 1.75 and 0.375 s remain. A speed of
        // zero would divide by zero, so nothing carries over.
        remaining = s.speed > 0 ? (end - length) / s.speed : 0.0f;
        if (!FireEvents(from, length, fresh)) return;
        // A looping clip without length is treated as ended, as it would otherwise wrap without
        // using up any time.
        if (s.loop && length > 0) {
            ++passes_;
            if (TakeEndTransition()) {
                if (!StillPlaying(serial_)) return;
                continue;
            }
            // A 0.5 s loop stepped by 1.25 s from zero at speed 1 wraps twice and stops at 0.25
            // with passes_ at 2.
            time_ = 0;
            fresh_ = true;
            // Landing exactly on the end shows the first pose of the next pass; its events at time
            // zero fire in the next update.
            if (remaining <= 0) break;
            continue;
        }
        // Ends the loop unless a transition follows, since EnterState clears the flag again.
        ended_ = true;
        if (TakeEndTransition()) {
            if (!StillPlaying(serial_)) return;
            continue;
        }
    }
    // An ended clip has written its last pose; from then on it leaves the properties alone.
    if (ended_ && settled_) return;
    ApplyPose();
    // Set only after the last pose is written. Play and Rebind call ApplyPose directly, so they
    // still write to a settled clip.
    settled_ = ended_;
}

void Animator::ApplyPose() {
    if (!controller_ || state_ < 0) return;
    if (!bound_) ResolveBindings();
    const AnimatorState& s = controller_->State(state_);
    for (const AnimatorTrack& t : s.tracks) {
        const std::size_t c = static_cast<std::size_t>(t.channel);
        // Channels without a sink are skipped, so a missing child object does not stop the other
        // tracks.
        if (c < sinks_.size() && sinks_[c]) (*sinks_[c])(t.keys.Evaluate(time_));
    }
}

}  // namespace engine
