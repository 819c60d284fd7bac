#pragma once
// Plays a SkeletonData's animations on numbered tracks and draws the skeleton.
//
// - SetAnimation replaces what a track plays (and what was queued on it); AddAnimation queues an
//   animation to start `delay` seconds after the one before it completes (for a looping one: the
//   end of the loop it is in when the next one comes up). On an empty track the delay counts from now.
// - Complete fires at the end of every loop of a looping entry and once at the end of one that
//   does not loop (an entry cut short by the next one does not complete). Events fire once per
//   pass that reaches them, also when one frame's step jumps over them.
// - Higher tracks are applied after lower ones and win on the properties they key. Parts keep
//   their pose when nothing keys them, until SetToSetupPose.
// - Time runs in the engine's tween phase: the frame's scaled time (or unscaled) times
//   `timeScale` times the entry's own time scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/frame_hook.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/core/object.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class SkeletonAnimation;
class TrackEntry;

struct SkeletonEvent {
    std::string_view name;
    int intValue = 0;
    float floatValue = 0;
    float time = 0;  // in the animation
};

using TrackEntryCallback = std::function<void(const TrackEntry&)>;
using TrackEventCallback = std::function<void(const TrackEntry&, const SkeletonEvent&)>;

// A handle to one playing or queued animation. Every call on an entry that has been replaced,
// cleared or has finished its turn does nothing (and reads as empty).
class TrackEntry {
public:
    TrackEntry() = default;

    bool IsValid() const { return Entry() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    int TrackIndex() const;
    std::string_view AnimationName() const;
    bool Loop() const;
    float Duration() const;
    // Seconds of animation played since it started (not counting its delay).
    float TrackTime() const;
    // Seconds into the current pass.
    float AnimationTime() const;
    int CompletedLoops() const;
    bool IsComplete() const;
    bool HasStarted() const;
    float TimeScale() const;

    const TrackEntry& SetTimeScale(float scale) const;
    const TrackEntry& OnStart(TrackEntryCallback fn) const;
    const TrackEntry& OnComplete(TrackEntryCallback fn) const;
    const TrackEntry& OnEvent(TrackEventCallback fn) const;

    bool operator==(const TrackEntry& o) const { return Entry() == o.Entry() && Entry(); }

private:
    friend class SkeletonAnimation;
    struct Slot;
    TrackEntry(SkeletonAnimation* owner, int slot, std::uint32_t generation);
    Slot* Entry() const;

    Handle<SkeletonAnimation> owner_;
    int slot_ = -1;
    std::uint32_t generation_ = 0;
};

class SkeletonAnimation : public Component, public Drawable {
public:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data = nullptr);
    ~SkeletonAnimation() override;

    // Clears the tracks and puts the parts in their setup pose.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return data_.get(); }

    bool SetSkin(std::string_view name);
    std::string_view SkinName() const;

    // Empty entries for unknown animations (logged). Without a loop flag the animation's own is used.
    TrackEntry SetAnimation(int track, std::string_view animation, bool loop);
    TrackEntry SetAnimation(int track, std::string_view animation);
    TrackEntry AddAnimation(int track, std::string_view animation, bool loop, float delay = 0.0f);
    TrackEntry Current(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    void SetToSetupPose();

    // For every entry on every track, after the entry's own callbacks.
    TrackEntryCallback onStart;
    TrackEntryCallback onComplete;
    TrackEventCallback onEvent;

    float timeScale = 1.0f;
    bool unscaledTime = false;
    // Played on track 0 when enabled with nothing on it.
    std::string startingAnimation;
    bool startingLoop = true;
    // Multiplies every part's colour, e.g. to fade the whole skeleton.
    Color color = Color::White();

    // Advances by `seconds` now, as a frame would (before `timeScale`).
    void Advance(float seconds);

    // The pose of a part, in its parent's space; nullptr for an unknown part.
    const PartPose* Pose(std::string_view part) const;
    // Where a part's pivot is drawn with `placement`, e.g. to start coins from a chest's mouth.
    Vector2 PartPosition(std::string_view part, const Affine2& placement) const;

    // Draws with the skeleton's origin placed by `placement` (skeleton pixels to the current space).
    void DrawAt(Renderer& renderer, const Affine2& placement);
    // Draws at the object's position, rotation and scale, read as pixels of the current space.
    void Draw(Renderer& renderer) override;
    Affine2 Placement() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TrackEntry;
    struct Track {
        int current = -1;
        unsigned serial = 0;
    };

    int NewSlot(int track, int animation, bool loop);
    // The animation's index, or -1 (warned) when the skeleton has none of that name.
    int FindAnimation(std::string_view animation) const;
    void ReleaseChain(int slot);
    Track* TrackAt(int track, bool grow);
    float EndOf(const TrackEntry::Slot& s) const;
    void ScheduleNext(int slot);
    // False when a callback changed the track or the skeleton.
    bool AdvanceTrack(int track, float seconds);
    bool PlayEntry(int track, int slot, float amount);
    bool FireEvents(int track, int slot, float from, float to, bool includeFrom);
    template <class Fn, class... Args>
    void CallEntry(Fn TrackEntry::Slot::*member, const TrackEntry& e, Args&... args);
    bool FireStart(int track, int slot);
    bool FireComplete(int track, int slot);
    bool Unchanged(int track, unsigned trackSerial, unsigned serial) const;
    void ApplyEntry(const TrackEntry::Slot& s);
    void ComputeWorld(const Affine2& placement) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<PartPose> pose_;
    mutable std::vector<Affine2> world_;
    mutable std::vector<float> worldAlpha_;
    std::vector<TrackEntry::Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<Track> tracks_;
    FrameHook hook_;
    int skin_ = 0;
    float clock_ = 0;
    unsigned serial_ = 0;
    bool advancingEnabled_ = false;
};

// The record behind a TrackEntry; pooled by its skeleton so steady frames allocate nothing.
struct TrackEntry::Slot {
    std::uint32_t generation = 1;
    bool inUse = false;
    int track = 0;
    int animation = 0;
    bool loop = false;
    float timeScale = 1;
    float delay = 0;          // before it starts, when first on an empty track
    float requestedDelay = 0;  // after the previous entry, when queued
    float startAfter = -1;     // the previous entry's track time at which this one takes over
    float time = 0;
    float trackTime = 0;
    int passes = 0;
    bool started = false;
    bool fresh = true;
    bool complete = false;  // a non-looping entry has reached its end
    int next = -1;
    TrackEntryCallback onStart;
    TrackEntryCallback onComplete;
    TrackEventCallback onEvent;
};

}  // namespace engine
