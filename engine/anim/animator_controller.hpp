#pragma once
// An animator template: states, each with one clip (length, loop, keyed property tracks and
// events), and transitions between states on triggers or when a clip ends. Built once in code per
// template and shared by every animator that plays it.
//
//   auto popup = AnimatorController::Builder("Popup")
//       .State("Open", 0.35f)
//           .Track("", TrackProperty::Scale).Key(0, {0.6f, 0.6f, 1}).Key(0.35f, {1, 1, 1}, Ease::OutBack)
//           .Track("Panel", TrackProperty::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f)
//           .Event(0.35f, "Opened")
//           .OnEnd("Shown")
//       .State("Shown", 0).OnTrigger("close", "Close")
//       .State("Close", 0.25f)
//           .Track("", TrackProperty::Scale).Key(0, {1, 1, 1}).Key(0.25f, {0.6f, 0.6f, 1}, Ease::InBack)
//           .Track("Panel", TrackProperty::Alpha).Key(0, 1.0f).Key(0.25f, 0.0f)
//           .Event(0.25f, "Closed")
//       .Build();
//
// Paths name a child of the animator's object ("" for the object itself, "a/b" for deeper ones).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_bindings.hpp"
#include "engine/anim/key_track.hpp"

namespace engine {

// One thing a controller animates: a property of the object at a path.
struct AnimatorChannel {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::string name;  // for Float channels
};

struct AnimatorTrack {
    int channel = 0;
    KeyTrack keys;
};

struct AnimatorEvent {
    float time = 0;
    std::string name;
};

struct AnimatorTransition {
    int trigger = -1;  // -1: when the clip ends
    int target = 0;
    bool waitForEnd = false;  // a trigger transition that waits for the clip's end (or loop end)
};

struct AnimatorState {
    std::string name;
    float length = 0;
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;  // in time order
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    class Builder;

    const std::string& Name() const { return name_; }
    int StateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& State(int index) const { return states_[static_cast<std::size_t>(index)]; }
    // -1 when unknown.
    int StateIndex(std::string_view name) const;
    int TriggerIndex(std::string_view name) const;
    int DefaultState() const { return default_; }
    const std::vector<std::string>& Triggers() const { return triggers_; }
    const std::vector<AnimatorChannel>& Channels() const { return channels_; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }
    // The clip length of a state; 0 when there is no such state.
    float ClipLength(std::string_view state) const;

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<std::string> triggers_;
    std::vector<AnimatorChannel> channels_;
    std::vector<AnimatorTransition> anyState_;
    int default_ = 0;
};

// Each call adds to the state or track begun last. States may be named before they are defined.
class AnimatorController::Builder {
public:
    explicit Builder(std::string name);

    // Begins a state whose clip lasts `length` seconds (0 for a pose that ends at once).
    Builder& State(std::string name, float length);
    Builder& Loop(bool loop = true);
    // A multiplier on the animator's speed while in this state.
    Builder& Speed(float speed);
    // Begins a track of the current state. Active tracks always step.
    Builder& Track(std::string path, TrackProperty property);
    // Begins a Float track for a named number.
    Builder& Track(std::string path, std::string floatName);
    Builder& Key(float time, Vector3 value, KeyCurve curve = {});
    Builder& Key(float time, float value, KeyCurve curve = {});
    // A key of an active-flag track.
    Builder& Flag(float time, bool on);
    Builder& Event(float time, std::string name);
    // Goes to `target` when the current state's clip ends (for a loop: at the end of each pass).
    Builder& OnEnd(std::string target);
    Builder& OnTrigger(std::string trigger, std::string target, bool waitForEnd = false);
    // From any state, checked after the current state's own transitions.
    Builder& AnyState(std::string trigger, std::string target);
    // The state an animator plays when enabled; the first state unless set.
    Builder& Default(std::string state);

    // Broken references are logged and left out.
    std::shared_ptr<const AnimatorController> Build();

private:
    struct PendingTransition {
        int from;  // -1: any state
        std::string trigger;  // empty: on end
        std::string target;
        bool waitForEnd;
    };
    AnimatorState* Current();
    AnimatorTrack* CurrentTrack();
    Builder& AddTrack(std::string path, TrackProperty property, std::string floatName);

    std::unique_ptr<AnimatorController> controller_;
    std::vector<PendingTransition> transitions_;
    std::string default_;
    int track_ = -1;
};

}  // namespace engine
