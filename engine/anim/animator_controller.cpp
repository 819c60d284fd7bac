/*
 * Turns a chain of builder calls into a read-only controller whose states, triggers and channels
 * are found by name and then used by index. State() opens a state and a track call opens a track
 * inside it; the calls after them add to whatever was opened last, which is the back of states_
 * and the track at track_. Transitions wait with their target names until Build(), which resolves
 * them once the states are all known, so a state may point to a later one. Build() then hands the
 * controller over and leaves the builder without one.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

int AnimatorController::StateIndex(std::string_view name) const {
    // The first match wins, so of two states with one name only the earlier is found.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::TriggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

float AnimatorController::ClipLength(std::string_view state) const {
    const int i = StateIndex(state);
    return i < 0 ? 0.0f : states_[static_cast<std::size_t>(i)].length;
}

// ---- builder ----

AnimatorController::Builder::Builder(std::string name) : controller_(std::make_unique<AnimatorController>()) {
    controller_->name_ = std::move(name);
}

// The pointer leads into states_ and holds only until the next State() call, which may move the
// elements. Null means the caller drops its part and the chain goes on.
AnimatorState* AnimatorController::Builder::Current() {
    if (controller_->states_.empty()) {
        Log::Error("Animator '" + controller_->name_ + "': a clip part came before any state; it was left out");
        return nullptr;
    }
    return &controller_->states_.back();
}

AnimatorTrack* AnimatorController::Builder::CurrentTrack() {
    AnimatorState* s = Current();
    if (!s) return nullptr;
    // track_ is an index, so it stays right when the state's track list grows; -1 means no track
    // has been opened since State().
    if (track_ < 0) {
        Log::Error("Animator '" + controller_->name_ + "': a key came before any track in '" + s->name +
                   "'; it was left out");
        return nullptr;
    }
    return &s->tracks[static_cast<std::size_t>(track_)];
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name, float length) {
    // A duplicate is logged but still appended: the calls that follow fill the second state, while
    // transitions naming it lead to the first.
    if (controller_->StateIndex(name) >= 0) {
        Log::Error("Animator '" + controller_->name_ + "': state '" + name + "' is defined twice");
    }
    AnimatorState s;
    s.name = std::move(name);
    s.length = std::max(0.0f, length);
    controller_->states_.push_back(std::move(s));
    // Without this reset, a key given before the new state's first track would use an index that
    // belonged to the previous state.
    track_ = -1;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Loop(bool loop) {
    if (AnimatorState* s = Current()) s->loop = loop;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Speed(float speed) {
    if (AnimatorState* s = Current()) s->speed = std::max(0.0f, speed);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AddTrack(std::string path, TrackProperty property,
                                                                    std::string floatName) {
    AnimatorState* s = Current();
    if (!s) return *this;
    auto& channels = controller_->channels_;
    // Channels belong to the whole controller, so two states that animate the same property of the
    // same path share one channel index.
    auto it = std::find_if(channels.begin(), channels.end(), [&](const AnimatorChannel& c) {
        return c.path == path && c.property == property && c.name == floatName;
    });
    // Taken before push_back, which may invalidate `it`. For a new channel this equals the old
    // size, the very slot the push fills.
    int channel = static_cast<int>(it - channels.begin());
    if (it == channels.end()) channels.push_back({std::move(path), property, std::move(floatName)});
    // Keys for a channel the state already animates go on its existing track.
    for (std::size_t i = 0; i < s->tracks.size(); ++i)
        if (s->tracks[i].channel == channel) {
            track_ = static_cast<int>(i);
            return *this;
        }
    s->tracks.push_back({channel, {}});
    track_ = static_cast<int>(s->tracks.size()) - 1;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Track(std::string path, TrackProperty property) {
    return AddTrack(std::move(path), property, {});
}

AnimatorController::Builder& AnimatorController::Builder::Track(std::string path, std::string floatName) {
    return AddTrack(std::move(path), TrackProperty::Float, std::move(floatName));
}

AnimatorController::Builder& AnimatorController::Builder::Key(float time, Vector3 value, KeyCurve curve) {
    // A negative time becomes 0, but a time past the clip's length is kept as given.
    if (AnimatorTrack* t = CurrentTrack()) t->keys.Add(std::max(0.0f, time), value, curve);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Key(float time, float value, KeyCurve curve) {
    return Key(time, Vector3{value, value, value}, curve);
}

AnimatorController::Builder& AnimatorController::Builder::Flag(float time, bool on) {
    // Stepping keeps the flag whole: on at 0 and off at 0.3 reads 1 until 0.3 and 0 from then on,
    // with nothing between.
    return Key(time, on ? 1.0f : 0.0f, KeyCurve::Step());
}

AnimatorController::Builder& AnimatorController::Builder::Event(float time, std::string name) {
    if (AnimatorState* s = Current()) {
        // Events past the clip's end are moved onto it, so they still fire once per pass.
        const float t = std::clamp(time, 0.0f, s->length);
        // The upper bound puts an event behind those with an equal time, so they keep the order of
        // the calls. In a 0.25 s clip, an event at 0.4 lands at 0.25, after any already there.
        auto at = std::upper_bound(s->events.begin(), s->events.end(), t,
                                   [](float v, const AnimatorEvent& e) { return v < e.time; });
        s->events.insert(at, AnimatorEvent{t, std::move(name)});
    }
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::OnEnd(std::string target) {
    // The source is kept as the index of the state open now. The empty trigger name makes Build()
    // leave the trigger at -1, which marks an end transition.
    if (Current())
        transitions_.push_back({static_cast<int>(controller_->states_.size()) - 1, {}, std::move(target), true});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::OnTrigger(std::string trigger, std::string target,
                                                                     bool waitForEnd) {
    if (Current())
        transitions_.push_back(
            {static_cast<int>(controller_->states_.size()) - 1, std::move(trigger), std::move(target), waitForEnd});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AnyState(std::string trigger, std::string target) {
    // Needs no open state: the source -1 sends it to the controller-wide list in Build().
    transitions_.push_back({-1, std::move(trigger), std::move(target), false});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Default(std::string state) {
    default_ = std::move(state);
    return *this;
}

std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() {
    // The return below moves controller_ out, so a null here means an earlier Build() already took
    // it.
    if (!controller_) {
        Log::Error("An animator builder was built twice");
        return nullptr;
    }
    AnimatorController& c = *controller_;
    // Key() accepts any curve on an Active track, so the curves are forced to steps here, after
    // the last key is in.
    for (AnimatorState& s : c.states_)
        for (AnimatorTrack& t : s.tracks)
            if (c.channels_[static_cast<std::size_t>(t.channel)].property == TrackProperty::Active) t.keys.MakeSteps();

    // Transitions are appended in call order, so each list keeps the order in which they were
    // declared.
    for (PendingTransition& p : transitions_) {
        const int target = c.StateIndex(p.target);
        if (target < 0) {
            Log::Error("Animator '" + c.name_ + "': a transition goes to unknown state '" + p.target + "'; it was left out");
            continue;
        }
        AnimatorTransition t;
        t.target = target;
        t.waitForEnd = p.waitForEnd;
        // Triggers are numbered by first use. One named only by dropped transitions gets no
        // number, so TriggerIndex() returns -1 for it.
        if (!p.trigger.empty()) {
            t.trigger = c.TriggerIndex(p.trigger);
            if (t.trigger < 0) {
                t.trigger = static_cast<int>(c.triggers_.size());
                c.triggers_.push_back(p.trigger);
            }
        }
        if (p.from < 0) c.anyState_.push_back(t);
        else c.states_[static_cast<std::size_t>(p.from)].transitions.push_back(t);
    }
    if (!default_.empty()) {
        c.default_ = c.StateIndex(default_);
        if (c.default_ < 0) {
            Log::Error("Animator '" + c.name_ + "': default state '" + default_ + "' is unknown; the first state is used");
            c.default_ = 0;
        }
    }
    // Comes after the default lookup, whose fallback of 0 would point at a state that does not
    // exist.
    if (c.states_.empty()) {
        Log::Warning("Animator '" + c.name_ + "' has no states");
        c.default_ = -1;
    }
    transitions_.clear();
    return std::shared_ptr<const AnimatorController>(std::move(controller_));
}

}  // namespace engine
