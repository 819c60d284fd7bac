/*
 * Steps queued animations along per-track chains of pooled records, writes the keyed values into
 * one shared pose, and turns that pose into matrices for drawing. Advance drives it: AdvanceTrack
 * starts entries and hands over to queued ones, PlayEntry walks the passes, and the Fire functions
 * run the callbacks; ApplyEntry then writes the pose that DrawAt reads. Callbacks may replace
 * tracks, queue entries or swap the data in the middle of this, so serial counters tell the
 * callers when to stop, and records are looked up again by index after callbacks.
 */
#include "engine/anim/skeleton_animation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/kept_call.hpp"
#include "engine/core/log.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

constexpr int kMaxTracks = 16;
// Passes and hand-overs one update may go through on a track (see the animator's limit).
constexpr int kMaxStepsPerUpdate = 10000;

Affine2 LocalOf(const PartPose& p) {
    return Affine2::Translate(p.position) * Affine2::Rotate(p.rotation) * Affine2::Scale(p.scale);
}

}  // namespace

// ---- entries ----

TrackEntry::TrackEntry(SkeletonAnimation* owner, int slot, std::uint32_t generation)
    : owner_(HandleOf(owner)), slot_(slot), generation_(generation) {}

// A handle is good only while its record is in use with the generation it was made from. Releasing
// a record at generation 5 makes it 6, so a handle holding 5 reads as empty even once the record
// serves another entry. The pointer must not be kept across a call that can queue entries, since
// growing slots_ moves the records.
TrackEntry::Slot* TrackEntry::Entry() const {
    SkeletonAnimation* o = owner_.Get();
    if (!o || slot_ < 0 || slot_ >= static_cast<int>(o->slots_.size())) return nullptr;
    Slot& s = o->slots_[static_cast<std::size_t>(slot_)];
    return s.inUse && s.generation == generation_ ? &s : nullptr;
}

int TrackEntry::TrackIndex() const {
    const Slot* s = Entry();
    return s ? s->track : -1;
}

std::string_view TrackEntry::AnimationName() const {
    const Slot* s = Entry();
    if (!s) return {};
    return owner_->data_->Animations()[static_cast<std::size_t>(s->animation)].name;
}

bool TrackEntry::Loop() const {
    const Slot* s = Entry();
    return s && s->loop;
}

float TrackEntry::Duration() const {
    const Slot* s = Entry();
    return s ? owner_->data_->Animations()[static_cast<std::size_t>(s->animation)].duration : 0.0f;
}

float TrackEntry::TrackTime() const {
    const Slot* s = Entry();
    return s ? s->trackTime : 0.0f;
}

float TrackEntry::AnimationTime() const {
    const Slot* s = Entry();
    return s ? s->time : 0.0f;
}

int TrackEntry::CompletedLoops() const {
    const Slot* s = Entry();
    return s ? s->passes : 0;
}

bool TrackEntry::IsComplete() const {
    const Slot* s = Entry();
    return s && (s->complete || s->passes > 0);
}

bool TrackEntry::HasStarted() const {
    const Slot* s = Entry();
    return s && s->started;
}

float TrackEntry::TimeScale() const {
    const Slot* s = Entry();
    return s ? s->timeScale : 0.0f;
}

// Negative scales become 0, which freezes the entry. A change made from the entry's own events or
// completion counts from the next step.
const TrackEntry& TrackEntry::SetTimeScale(float scale) const {
    if (Slot* s = Entry()) s->timeScale = std::max(0.0f, scale);
    return *this;
}

const TrackEntry& TrackEntry::OnStart(TrackEntryCallback fn) const {
    if (Slot* s = Entry()) s->onStart = std::move(fn);
    return *this;
}

const TrackEntry& TrackEntry::OnComplete(TrackEntryCallback fn) const {
    if (Slot* s = Entry()) s->onComplete = std::move(fn);
    return *this;
}

const TrackEntry& TrackEntry::OnEvent(TrackEventCallback fn) const {
    if (Slot* s = Entry()) s->onEvent = std::move(fn);
    return *this;
}

// ---- skeleton ----

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) {
    slots_.reserve(8);
    freeSlots_.reserve(8);
    tracks_.reserve(4);
    SetData(std::move(data));
}

SkeletonAnimation::~SkeletonAnimation() = default;

// The tracks go first, while their animation indices still match the old data; this also raises
// serial_, which stops an update under way. Null data is allowed and leaves a skeleton with no
// parts that neither advances nor draws.
void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    data_ = std::move(data);
    skin_ = 0;
    const std::size_t parts = data_ ? data_->Parts().size() : 0;
    pose_.resize(parts);
    world_.resize(parts);
    worldAlpha_.resize(parts);
    SetToSetupPose();
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    const int i = data_ ? data_->FindSkin(name) : -1;
    if (i < 0) {
        Log::Warning("Skeleton '" + (data_ ? data_->Name() : std::string()) + "' has no skin '" + std::string(name) + "'");
        return false;
    }
    skin_ = i;
    return true;
}

std::string_view SkeletonAnimation::SkinName() const {
    if (!data_) return {};
    return data_->Skins()[static_cast<std::size_t>(skin_)].name;
}

void SkeletonAnimation::SetToSetupPose() {
    if (!data_) return;
    const auto& parts = data_->Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) pose_[i] = parts[i].setup;
}

const PartPose* SkeletonAnimation::Pose(std::string_view part) const {
    const int i = data_ ? data_->FindPart(part) : -1;
    return i < 0 ? nullptr : &pose_[static_cast<std::size_t>(i)];
}

SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool grow) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error("Skeleton track " + std::to_string(track) + " is out of range (0.." + std::to_string(kMaxTracks - 1) + ")");
        return nullptr;
    }
    if (track >= static_cast<int>(tracks_.size())) {
        if (!grow) return nullptr;
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    }
    return &tracks_[static_cast<std::size_t>(track)];
}

int SkeletonAnimation::NewSlot(int track, int animation, bool loop) {
    int i;
    if (!freeSlots_.empty()) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    TrackEntry::Slot& s = slots_[static_cast<std::size_t>(i)];
    // The generation must outlive the reset: back at its initial value it could match a handle to
    // an earlier entry in this record.
    const std::uint32_t generation = s.generation;
    s = TrackEntry::Slot{};
    s.generation = generation;
    s.inUse = true;
    s.track = track;
    s.animation = animation;
    s.loop = loop;
    return i;
}

void SkeletonAnimation::ReleaseChain(int slot) {
    while (slot >= 0) {
        TrackEntry::Slot& s = slots_[static_cast<std::size_t>(slot)];
        const int next = s.next;
        s.inUse = false;
        ++s.generation;
        freeSlots_.push_back(slot);
        slot = next;
    }
}

int SkeletonAnimation::FindAnimation(std::string_view animation) const {
    const int a = data_ ? data_->FindAnimation(animation) : -1;
    if (a < 0)
        Log::Warning("Skeleton '" + (data_ ? data_->Name() : std::string()) + "' has no animation '" +
                     std::string(animation) + "'");
    return a;
}

// The name and the track are checked before anything is released, so a failed call leaves the
// track playing as it was. Raising the track's serial tells an update now running on it to stop.
TrackEntry SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    const int a = FindAnimation(animation);
    if (a < 0) return {};
    Track* t = TrackAt(track, true);
    if (!t) return {};
    ReleaseChain(t->current);
    ++t->serial;
    t->current = NewSlot(track, a, loop);
    const int slot = t->current;
    return TrackEntry(this, slot, slots_[static_cast<std::size_t>(slot)].generation);
}

TrackEntry SkeletonAnimation::SetAnimation(int track, std::string_view animation) {
    const SkeletonAnimationData* a = data_ ? data_->Animation(animation) : nullptr;
    return SetAnimation(track, animation, a && a->loop);
}

// Unlike SetAnimation this leaves the track's serial alone, so queueing from a callback does not
// interrupt the running update.
TrackEntry SkeletonAnimation::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    const int a = FindAnimation(animation);
    if (a < 0) return {};
    Track* t = TrackAt(track, true);
    if (!t) return {};
    const int slot = NewSlot(track, a, loop);
    TrackEntry::Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (t->current < 0) {
        s.delay = std::max(0.0f, delay);
        t->current = slot;
    } else {
        int last = t->current;
        while (slots_[static_cast<std::size_t>(last)].next >= 0) last = slots_[static_cast<std::size_t>(last)].next;
        s.requestedDelay = delay;
        slots_[static_cast<std::size_t>(last)].next = slot;
        // Only the successor of the current entry can be timed now. One further back waits until
        // AdvanceTrack makes its predecessor current, as that entry's track time starts only then.
        if (last == t->current) ScheduleNext(last);
    }
    return TrackEntry(this, slot, slots_[static_cast<std::size_t>(slot)].generation);
}

TrackEntry SkeletonAnimation::Current(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
    const int slot = tracks_[static_cast<std::size_t>(track)].current;
    if (slot < 0) return {};
    return TrackEntry(const_cast<SkeletonAnimation*>(this), slot, slots_[static_cast<std::size_t>(slot)].generation);
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    ReleaseChain(t.current);
    t.current = -1;
    ++t.serial;
}

void SkeletonAnimation::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
    ++serial_;
}

// Track time at which the pass under way ends. With a duration of 2 and a track time of 4.5,
// floor(2.25) + 1 is 3, so the end is 6; at exactly 4 it is also 6, the end of the pass just
// begun. A duration of 0 returns early, before the division.
float SkeletonAnimation::EndOf(const TrackEntry::Slot& s) const {
    const float d = data_->Animations()[static_cast<std::size_t>(s.animation)].duration;
    if (!s.loop || d <= 0) return d;
    return d * (std::floor(s.trackTime / d) + 1.0f);
}

// Fixes when the entry queued after `slot` takes over, now that `slot` is playing.
void SkeletonAnimation::ScheduleNext(int slot) {
    if (slot < 0) return;
    const TrackEntry::Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.next < 0) return;
    TrackEntry::Slot& n = slots_[static_cast<std::size_t>(s.next)];
    // A negative delay cuts the current entry short: an end of 2 with a delay of -0.5 gives 1.5.
    // The result is kept at 0 or above, since track time starts there.
    n.startAfter = std::max(0.0f, EndOf(s) + n.requestedDelay);
}

// ---- playing ----

void SkeletonAnimation::OnEnable() {
    hook_.Add([this] { Advance(FrameStep(unscaledTime)); });
    // With something already on track 0, enabling again resumes it instead of starting over,
    // because OnDisable only removes the frame hook and leaves the tracks alone.
    if (!startingAnimation.empty() && !Current(0)) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::OnDisable() { hook_.Remove(); }

// The track index stays good because tracks_ never shrinks. Being disabled counts as a change only
// when the update began enabled, so Advance can also be called by hand on a disabled component.
bool SkeletonAnimation::Unchanged(int track, unsigned trackSerial, unsigned serial) const {
    return serial == serial_ && tracks_[static_cast<std::size_t>(track)].serial == trackSerial && !IsDestroyed() &&
           (!advancingEnabled_ || IsActiveAndEnabled());
}

// Entry callbacks are called kept: they may set the next animation, which can reuse their slot.
template <class Fn, class... Args>
void SkeletonAnimation::CallEntry(Fn TrackEntry::Slot::*member, const TrackEntry& e, Args&... args) {
    TrackEntry::Slot* s = e.Entry();
    if (!s || !(s->*member)) return;
    // The lambda finds the callback again through the handle, since a callback may grow slots_ and
    // move the record, or end the entry, in which case it gives null.
    CallKeptAt(
        s->*member,
        [&e, member]() -> Fn* {
            TrackEntry::Slot* again = e.Entry();
            return again ? &(again->*member) : nullptr;
        },
        e, args...);
}

// Every listener hears a happening; only then does a change they made end the update.
bool SkeletonAnimation::FireStart(int track, int slot) {
    // The serials are taken before the callbacks run, so a change made by either one shows. The
    // entry's own callback may have replaced it, and then the skeleton-wide one gets a handle that
    // reads as empty.
    const unsigned ts = tracks_[static_cast<std::size_t>(track)].serial, gs = serial_;
    const TrackEntry e(this, slot, slots_[static_cast<std::size_t>(slot)].generation);
    CallEntry(&TrackEntry::Slot::onStart, e);
    if (onStart) CallKept(onStart, e);
    return Unchanged(track, ts, gs);
}

bool SkeletonAnimation::FireComplete(int track, int slot) {
    const unsigned ts = tracks_[static_cast<std::size_t>(track)].serial, gs = serial_;
    const TrackEntry e(this, slot, slots_[static_cast<std::size_t>(slot)].generation);
    CallEntry(&TrackEntry::Slot::onComplete, e);
    if (onComplete) CallKept(onComplete, e);
    return Unchanged(track, ts, gs);
}

// Fires events with from < time <= to, or from <= time when the pass is fresh. Steps from 0.4 to
// 0.6 and from 0.6 to 0.8 thus fire an event at 0.6 once, and one at 0 still fires at the start of
// a pass. Leaving the loop at the first later event relies on the events being sorted by time.
bool SkeletonAnimation::FireEvents(int track, int slot, float from, float to, bool includeFrom) {
    const unsigned ts = tracks_[static_cast<std::size_t>(track)].serial, gs = serial_;
    // Holds the event list being walked, and the name each fired event views, in case a callback
    // calls SetData.
    const std::shared_ptr<const SkeletonData> keep = data_;
    const SkeletonAnimationData& a = keep->Animations()[static_cast<std::size_t>(slots_[static_cast<std::size_t>(slot)].animation)];
    const TrackEntry e(this, slot, slots_[static_cast<std::size_t>(slot)].generation);
    for (const SkeletonEventData& ev : a.events) {
        if (ev.time > to) break;
        if (includeFrom ? ev.time < from : ev.time <= from) continue;
        const SkeletonEvent fired{ev.name, ev.intValue, ev.floatValue, ev.time};
        CallEntry(&TrackEntry::Slot::onEvent, e, fired);
        if (onEvent) CallKept(onEvent, e, fired);
        if (!Unchanged(track, ts, gs)) return false;
    }
    return true;
}

// Plays `amount` seconds of animation time of an entry that has started.
bool SkeletonAnimation::PlayEntry(int track, int slot, float amount) {
    const float duration = data_->Animations()[static_cast<std::size_t>(slots_[static_cast<std::size_t>(slot)].animation)].duration;
    float remaining = amount;
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        TrackEntry::Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (s.complete) {
            s.trackTime += remaining;  // holding its last pose; queued entries still count from here
            return true;
        }
        const float end = s.time + remaining;
        if (end < duration) {
            s.trackTime += remaining;
            const float from = s.time;
            const bool fresh = s.fresh;
            s.time = end;
            s.fresh = false;
            return FireEvents(track, slot, from, end, fresh);
        }
        const float from = s.time;
        const bool fresh = s.fresh;
        // Only the rest of this pass is played here. With a duration of 1, a time of 0.75 and 0.5
        // to play, the pass takes 0.25 and the other 0.25 carries into the next round.
        s.trackTime += duration - s.time;
        s.time = duration;
        s.fresh = false;
        remaining = end - duration;
        if (!FireEvents(track, slot, from, duration, fresh)) return false;
        TrackEntry::Slot& again = slots_[static_cast<std::size_t>(slot)];
        // A looping animation of zero length is completed like one that does not loop; it could
        // otherwise start passes without using any time.
        if (again.loop && duration > 0) {
            ++again.passes;
            again.time = 0;
            // Lets an event at time 0 fire in the new pass too. When the step ends exactly here,
            // that event waits for the next step.
            again.fresh = true;
            if (!FireComplete(track, slot)) return false;
            if (remaining <= 0) return true;
            continue;
        }
        again.complete = true;
        if (!FireComplete(track, slot)) return false;
        if (remaining <= 0) return true;
    }
    // Reached when the step limit runs out, and the time left is dropped: a loop of 0.001 seconds
    // stepped by 20 seconds plays 10000 passes, about 10 seconds.
    return true;
}

bool SkeletonAnimation::AdvanceTrack(int track, float seconds) {
    const unsigned ts = tracks_[static_cast<std::size_t>(track)].serial, gs = serial_;
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        const int slot = tracks_[static_cast<std::size_t>(track)].current;
        if (slot < 0) return true;
        TrackEntry::Slot* s = &slots_[static_cast<std::size_t>(slot)];
        if (!s->started) {
            // The delay runs in the skeleton's time, before the entry's own scale. With 0.25 left
            // and a step of 0.1, 0.15 remains; with 0.05 left, the entry starts and plays the
            // other 0.05.
            if (s->delay > seconds) {
                s->delay -= seconds;
                return true;
            }
            seconds -= s->delay;
            s->delay = 0;
            s->started = true;
            if (!FireStart(track, slot)) return false;
            s = &slots_[static_cast<std::size_t>(slot)];
        }
        const float before = s->trackTime;
        const float target = before + seconds * s->timeScale;
        // Read after the start callbacks, so an entry they queue can take over within this same
        // step.
        const float handOver = s->next >= 0 ? slots_[static_cast<std::size_t>(s->next)].startAfter
                                            : std::numeric_limits<float>::infinity();
        const bool handing = target >= handOver;
        // A hand-over point already passed, as when an entry is queued after this one finished,
        // gives an amount of 0 instead of running time backwards.
        const float playTo = handing ? std::max(handOver, before) : target;
        const float rate = s->timeScale;
        if (!PlayEntry(track, slot, playTo - before)) return false;
        if (!handing) return true;
        // The queued entry takes over with what is left of the step.
        s = &slots_[static_cast<std::size_t>(slot)];
        // Turns leftover track time back into seconds for the next entry. At rate 2, from 0.9 with
        // a step of 0.3, the target is 1.5; a hand-over at 1.0 leaves 0.5, or 0.25 seconds. The
        // rate is the one the target was made with, even if a callback has changed it since.
        seconds = rate > 0 ? (target - playTo) / rate : 0.0f;
        const int next = s->next;
        // Unlinked first, or ReleaseChain would release the next entry along with this one.
        s->next = -1;
        ReleaseChain(slot);
        tracks_[static_cast<std::size_t>(track)].current = next;
        ScheduleNext(next);
        if (!Unchanged(track, ts, gs)) return false;
    }
    return true;
}

void SkeletonAnimation::ApplyEntry(const TrackEntry::Slot& s) {
    const SkeletonAnimationData& a = data_->Animations()[static_cast<std::size_t>(s.animation)];
    for (const SkeletonTimeline& tl : a.timelines) {
        const Vector3 v = tl.keys.Evaluate(s.time);
        PartPose& p = pose_[static_cast<std::size_t>(tl.part)];
        switch (tl.property) {
            case PartProperty::Position: p.position = {v.x, v.y}; break;
            case PartProperty::Rotation: p.rotation = v.x; break;
            case PartProperty::Scale: p.scale = {v.x, v.y}; break;
            case PartProperty::Alpha: p.alpha = v.x; break;
        }
    }
}

void SkeletonAnimation::Advance(float seconds) {
    if (!data_) return;
    const std::shared_ptr<const SkeletonData> keep = data_;  // a callback may swap it
    const float step = std::max(0.0f, seconds * std::max(0.0f, timeScale));
    advancingEnabled_ = IsActiveAndEnabled();
    clock_ += step;
    // The size is read each time round, so a higher track that a callback adds is started in this
    // same update.
    for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) {
        const unsigned gs = serial_;
        AdvanceTrack(t, step);
        // A change to one track ends just that track's step, and the others go on. New data,
        // ClearTracks or a destroyed component ends the whole update, with the pose not yet
        // applied.
        if (gs != serial_ || IsDestroyed() || data_ != keep) return;
        if (advancingEnabled_ && !IsActiveAndEnabled()) return;
    }
    for (const Track& t : tracks_) {
        if (t.current < 0) continue;
        const TrackEntry::Slot& s = slots_[static_cast<std::size_t>(t.current)];
        // An entry still in its delay leaves the pose alone, while a finished one keeps writing
        // its end pose.
        if (s.started) ApplyEntry(s);
    }
}

// ---- drawing ----

Affine2 SkeletonAnimation::Placement() const {
    const Transform& t = transform();
    const Vector3 p = t.Position(), s = t.LossyScale();
    return Affine2::Translate({p.x, p.y}) * Affine2::Rotate(t.EulerAngles().z) * Affine2::Scale(Vector2{s.x, s.y});
}

// One pass is enough because a parent comes before its children: the builder looks parents up
// among the parts already added. Alpha is passed down as well, so 0.5 under a parent at 0.5 gives
// 0.25.
void SkeletonAnimation::ComputeWorld(const Affine2& placement) const {
    const auto& parts = data_->Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int parent = parts[i].parent;
        const Affine2& base = parent >= 0 ? world_[static_cast<std::size_t>(parent)] : placement;
        world_[i] = base * LocalOf(pose_[i]);
        worldAlpha_[i] = (parent >= 0 ? worldAlpha_[static_cast<std::size_t>(parent)] : 1.0f) * pose_[i].alpha;
    }
}

// An unknown part gives the skeleton's origin. The call overwrites world_ for its own placement,
// which DrawAt allows for by filling it again before use.
Vector2 SkeletonAnimation::PartPosition(std::string_view part, const Affine2& placement) const {
    const int i = data_ ? data_->FindPart(part) : -1;
    if (i < 0) return placement.Apply({0, 0});
    ComputeWorld(placement);
    return world_[static_cast<std::size_t>(i)].Apply({0, 0});
}

void SkeletonAnimation::DrawAt(Renderer& renderer, const Affine2& placement) {
    if (!data_ || color.a <= 0) return;
    ComputeWorld(placement);
    const auto& parts = data_->Parts();
    const SkeletonSkin& skin = data_->Skins()[static_cast<std::size_t>(skin_)];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SkeletonPart& part = parts[i];
        const float alpha = worldAlpha_[i] * color.a;
        if (alpha <= 0.002f || skin.Hides(static_cast<int>(i))) continue;
        // A part with nothing to draw is a pure joint; ComputeWorld has already passed its
        // transform on to its children.
        if (!part.draw && part.drawable.empty()) continue;
        const PartPose& p = pose_[i];
        if (std::fabs(p.scale.x) < 1e-4f || std::fabs(p.scale.y) < 1e-4f) continue;
        renderer.PushTransform(world_[i]);
        const Color tint{color.r, color.g, color.b, alpha};
        // A draw function wins over a named drawable, which is centred on the pivot.
        if (part.draw) part.draw(renderer, PartDrawContext{&skin, tint, clock_});
        else Drawables::Draw(renderer, part.drawable, Rect::FromCenter({0, 0}, part.drawableSize), tint);
        renderer.PopTransform();
    }
}

void SkeletonAnimation::Draw(Renderer& renderer) { DrawAt(renderer, Placement()); }

}  // namespace engine
