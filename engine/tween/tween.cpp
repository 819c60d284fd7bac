/*
 * Runs tweens out of one pool of reusable records, which handles name by index and generation.
 * Each frame the engine's tween phase calls Tick; Update walks the active records, Advance spends
 * the delay, and Goto places the tween and runs its callbacks. Goto writes plain tweens through
 * Apply, while a sequence passes through SequenceGoto and Render, which call Goto again for its
 * items. A kill only marks a record; it returns to the pool when the outermost Busy scope ends, so
 * references held across callbacks stay usable. The state is shared through a single manager and
 * takes no lock, so calls must not overlap between threads.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace detail {
namespace {

// Times within this of a loop end or of the total count as reached, so that fixed steps that add
// up to the duration (1/120 s 120 times) end exactly on the frame they should.
constexpr double kEps = 1e-6;
constexpr std::size_t kChunk = 256;   // records per pool block; blocks never move
// Room a sequence gets at once for its items (more grow it); blocks of that size wait in the block
// pool for the sequences that run at the same time, so a busy moment of play needs no new one.
constexpr std::size_t kSequenceItems = 8;
constexpr int kSequenceBlocks = 32;
// A curve of 3 segments stores 1 + 3 * 64 = 193 cumulative lengths; PathPoint divides by the same
// constant to get back to the segment.
constexpr int kPathSamples = 64;      // arc-length samples per Catmull-Rom segment
// The total time of an endless tween, so the clamp in Goto never limits it from above.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// The kind decides what Startup reads and Apply writes. Empty writes nothing and only lets time
// pass, and Sequence is driven by SequenceGoto instead.
enum class Kind : std::uint8_t { Value, Move, MoveAxis, Rotate, Scale, ScaleAxis, Jump, Path, Empty, Sequence };

// One entry of a sequence: a callback at a moment (start and fn), or a nested tween named by index
// and generation, so that a child killed meanwhile is noticed by Child even if its record has been
// reused.
struct Item {
    bool callback = false;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    double start = 0;     // seconds from the start of the sequence (a nested tween's delay included)
    double duration = 0;  // all loops of the nested tween
    Callback<void()> fn;
};

// Pool bookkeeping of a record; it outlives each use of the record.
struct Header {
    // The record's own index, written once by Grow and never reset.
    std::uint32_t self = 0;
    // Starts at 1 because 0 marks an empty handle. Release raises it, which makes older handles
    // and list entries stop matching.
    std::uint32_t generation = 1;
    bool inUse = false;
};

// The plain state of a record, reset in one assignment when the record goes back to the pool.
// What every update reads comes first, to keep it in few cache lines.
struct Scalars {
    // Killed but not yet released: the contents stay readable for callers further up the stack
    // until Compact runs.
    bool dead = false;
    // Owned by a sequence: the frame loop, the bulk operations and Control pass it by, and only
    // its sequence moves it.
    bool nested = false;
    // Set by the first Goto, when Startup reads the start values. From then on a sequence can no
    // longer be edited.
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool unscaled = false;
    bool local = false;
    bool useCurve = false;
    // Chosen by Startup for rotations: interpolate the angles of each axis instead of turning
    // along the arc between two quaternions.
    bool eulerLerp = false;
    // While set and not started, `end` holds an offset; Startup turns it into an absolute value by
    // adding the start.
    bool relative = false;
    bool autoKill = true;
    Kind kind = Kind::Empty;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::int8_t axis = 0;
    std::int8_t components = 0;
    // -1 means endless; read it through Loops(), which also treats a zero duration as one loop.
    int loops = 1;
    float overshoot = kDefaultOvershoot;
    // The loop being played, from 0. It stays at the last index when the tween is complete, so
    // code that counts finished loops has to look at `complete` too.
    std::int64_t curLoop = 0;
    std::uint64_t stamp = 0;  // bumped by every move of the tween, so callbacks that move it are noticed
    double duration = 0;
    double delay = 0;
    double delayElapsed = 0;
    // Seconds of play over all loops, without the delay.
    double elapsed = 0;
    float start[4] = {};
    float end[4] = {};
    // A plain pointer, to be followed only after TargetsAlive has accepted the record;
    // subjectToken tells whether its object still lives.
    Transform* transform = nullptr;
    // Less often read.
    RotateMode rotateMode = RotateMode::Fast;
    PathType pathType = PathType::CatmullRom;
    bool hasIntId = false;
    bool hasStringId = false;
    int intId = 0;
    float jumpPower = 0;
    int jumps = 1;
    // The curve time that progress 1 is mapped to.
    float curveEnd = 1;
    double lastInsert = 0;  // sequences: where Join puts the next item
    double lastLocal = -1;  // sequences: the local time rendered last (-1: before the start)
    // The two ends of a quaternion rotation, filled by Startup only when eulerLerp is off.
    Quaternion q0, q1;
    Object* target = nullptr;
};

// Release resets the Scalars part by assignment, keeps the Header and clears the members below one
// by one. A new member must therefore go into Scalars or get its own line in Release, or its old
// value leaks into the next tween.
struct Record : Header, Scalars {
    // Either token going dead ends the tween. SetTarget replaces only this one, so the transform
    // stays guarded by subjectToken whatever the target is.
    std::shared_ptr<LifeToken> targetToken;   // the target set by SetTarget (or the transform's object)
    std::shared_ptr<LifeToken> subjectToken;  // the object owning the transform being written
    Callback<void()> onUpdate, onStepComplete, onComplete;
    // Lives inside accessorStorage, so it is ended by an explicit destructor call and never by
    // delete, and the record must not move.
    ValueAccessor* accessor = nullptr;
    Callback<void()> onStart, onKill;
    std::string stringId;
    AnimationCurve curve;
    // From the block pool: a record reused for a longer sequence or path grows into a kept block.
    std::vector<Vector3, PoolAllocator<Vector3>> path;
    std::vector<float, PoolAllocator<float>> pathLengths;
    std::vector<Item, PoolAllocator<Item>> items;
    alignas(16) unsigned char accessorStorage[kAccessorStorage];
};

// Owns the records and contains the whole playback logic; the handle and factory functions below
// are thin layers over it.
class TweenPool {
public:
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // The link between the pool and the engine's hook. The hook's lambda owns it, so its
    // destruction means that the hook is gone; if the pool is still attached then, it learns that
    // the engine went away.
    struct Binding {
        TweenPool* pool = nullptr;
        ~Binding() {
            if (pool) pool->OnEngineGone();
        }
    };
    // Defers releasing records while anything may still refer to them (callbacks on the stack).
    struct Busy {
        // Scopes nest, for instance when a callback kills another tween during Update; only the
        // end of the outermost one releases records.
        explicit Busy(TweenPool& p) : pool(p) { ++pool.depth_; }
        ~Busy() {
            if (--pool.depth_ == 0) pool.Compact();
        }
        // A copy would lower depth_ a second time and release records that are still in use.
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        TweenPool& pool;
    };

    // Accessors sit in raw storage, so destroying the chunks would not run their destructors.
    ~TweenPool() {
        for (auto& chunk : chunks_)
            for (std::size_t i = 0; i < kChunk; ++i) DestroyAccessor(chunk[i]);
    }

    // Index 300 is slot 44 of chunk 1. The returned reference stays valid when the pool grows.
    Record& At(std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    std::size_t Capacity() const { return count_; }

    // Grows in whole chunks: asking for 300 records gives 512.
    void Reserve(std::size_t records) {
        while (count_ < records) Grow();
    }

    // Takes a free record and enters it in active_. Null without an engine, which the callers turn
    // into an empty handle. The tween does not move before a later update or an explicit call.
    Record* NewRecord(Kind kind) {
        if (!Engine::Exists()) {
            Log::Error("A tween was made with no Engine; it was not made");
            return nullptr;
        }
        if (freeList_.empty()) Grow();
        const std::uint32_t i = freeList_.back();
        freeList_.pop_back();
        Record& r = At(i);
        r.inUse = true;
        r.kind = kind;
        active_.push_back({i, r.generation});
        return &r;
    }

    // A token that was never set counts as alive, so a delayed call or a sequence without a target
    // keeps running.
    static bool TargetsAlive(const Record& r) {
        return (!r.subjectToken || r.subjectToken->alive) && (!r.targetToken || r.targetToken->alive);
    }

    // The live record of a handle, or nullptr. A tween whose target has died is killed here.
    Record* Resolve(TweenId id) {
        if (id.generation == 0 || id.index >= count_) return nullptr;
        Record& r = At(id.index);
        if (!r.inUse || r.generation != id.generation || r.dead) return nullptr;
        if (!TargetsAlive(r)) {
            // Dies without OnKill. A nested tween is left alone here, since its sequence owns it
            // and Render skips it once its target is gone.
            if (!r.nested) KillRecord(r, false);
            return nullptr;
        }
        return &r;
    }

    // The record of a handle that may be changed or controlled: live and not in a sequence.
    Record* Control(TweenId id) {
        Record* r = Resolve(id);
        if (r && r->nested) {
            Log::Warning("A tween in a sequence is controlled by its sequence; the call was ignored");
            return nullptr;
        }
        return r;
    }

    // Unlike Resolve this looks only at the record, not at the targets, and kills nothing, so
    // KillRecord can use it to reach children whose target has died.
    Record* Child(const Item& it) {
        Record& c = At(it.index);
        return c.inUse && c.generation == it.generation && !c.dead ? &c : nullptr;
    }

    // ---- binding to the engine ----

    void Bind() {
        // Reached on every access to the manager, so binding happens by itself on the first use
        // after an engine exists, and calls in between cost little.
        if (binding_ || !Engine::Exists()) return;
        auto b = std::make_shared<Binding>();
        b->pool = this;
        // A non-owning pointer. It is cleared by Unbind or by OnEngineGone, which the Binding's
        // destructor calls.
        binding_ = b.get();
        engine_ = &Engine::Current();
        hookId_ = engine_->AddPhaseHook(Phase::Tweens, [b] {
            if (b->pool) b->pool->Tick();
        });
    }
    bool Bound() const { return binding_ != nullptr; }

    void Unbind() {
        if (!binding_) return;
        // Must come before the hook is removed: dropping the hook may destroy the Binding, whose
        // destructor would otherwise report the engine as gone.
        binding_->pool = nullptr;
        binding_ = nullptr;
        // The hook id means something only to the engine that issued it, so a different current
        // engine is left alone.
        if (Engine::Exists() && &Engine::Current() == engine_) engine_->RemovePhaseHook(hookId_);
        engine_ = nullptr;
    }

    void OnEngineGone() {
        // With the binding cleared, the next use of the manager can attach to a new engine.
        binding_ = nullptr;
        engine_ = nullptr;
        // The engine's objects are gone: drop every tween without touching targets or callbacks.
        Busy busy(*this);
        for (std::size_t i = 0; i < count_; ++i) {
            Record& r = At(static_cast<std::uint32_t>(i));
            // Walks all records rather than active_, because nested tweens are not kept in that
            // list. Dropping them this way runs no OnKill.
            if (r.inUse && !r.dead) MarkDead(r);
        }
    }

    void Tick() {
        Engine& e = *engine_;
        Update(e.deltaTime(), e.unscaledDeltaTime());
    }

    // ---- the frame ----

    void Update(double dt, double unscaledDt) {
        Busy busy(*this);
        const std::size_t n = active_.size();  // tweens made during the update wait for the next frame
        for (std::size_t i = 0; i < n; ++i) {
            // Copied, since a callback may make a tween and let active_ reallocate. The record
            // reference below is not affected by that.
            const Entry e = active_[i];
            Record& r = At(e.index);
            // Killed and adopted tweens remain in active_ until Compact, so stale entries have to
            // be skipped here.
            if (r.generation != e.generation || r.dead || r.nested) continue;
            if (!TargetsAlive(r)) {
                KillRecord(r, false);
                continue;
            }
            if (!r.playing || r.complete) continue;
            try {
                // Fire swallows what callbacks throw, so an exception arriving here comes from
                // elsewhere, such as a value accessor. Killing the tween keeps it from throwing
                // again every frame and lets the others go on.
                Advance(r, r.unscaled ? unscaledDt : dt);
            } catch (const std::exception& ex) {
                Log::Error(std::string("A tween threw and was killed: ") + ex.what());
                KillRecord(r, false);
            } catch (...) {
                Log::Error("A tween threw and was killed");
                KillRecord(r, false);
            }
        }
    }

    void Advance(Record& r, double d) {
        if (r.delayElapsed < r.delay) {
            r.delayElapsed += d;
            if (r.delayElapsed < r.delay - kEps) return;
            // The part of the frame beyond the delay is played at once: with a delay of 0.5, 0.45
            // already waited and a step of 0.1, the tween starts 0.05 in. The max covers a delay
            // that ended up to kEps early, where the difference is negative.
            d = std::max(0.0, r.delayElapsed - r.delay);
            r.delayElapsed = r.delay;
        }
        Goto(r, r.elapsed + d, true);
        // Both flags are read after the callbacks: one of them may have killed the tween or
        // restarted it, and a restarted tween is no longer complete and must not be finished.
        if (!r.dead && r.complete) Finish(r);
    }

    // ---- control ----

    void Finish(Record& r) {
        // Without auto-kill the tween rests on its end value, still addressable by its handle,
        // until it is restarted or killed.
        if (r.autoKill) KillRecord(r, true);
        else r.playing = false;
    }

    // Does not free anything. It queues the record and sets dirty_, so that the next end of an
    // outermost Busy scope releases it.
    void MarkDead(Record& r) {
        r.dead = true;
        r.playing = false;
        ++r.stamp;
        pendingRelease_.push_back(r.self);
        dirty_ = true;
    }

    // Kills a tween (and everything nested in it); OnKill runs when `callbacks`.
    void KillRecord(Record& r, bool callbacks) {
        // Keeps a record from being queued for release twice and OnKill from running twice.
        // Marking comes before the callbacks, so an OnKill that kills its own tween again ends
        // here.
        if (r.dead) return;
        MarkDead(r);
        if (r.kind == Kind::Sequence)
            for (std::size_t i = 0; i < r.items.size(); ++i)
                if (!r.items[i].callback)
                    if (Record* c = Child(r.items[i])) KillRecord(*c, callbacks);
        // Children are killed in the loop above, so their OnKill callbacks run before that of the
        // sequence.
        if (callbacks) Fire(r.onKill);
    }

    void CompleteRecord(Record& r, bool callbacks) {
        // An endless tween has no end to jump to, and a nested one belongs to its sequence; for
        // both the call does nothing.
        if (r.dead || r.nested || Loops(r) < 0) return;
        r.delayElapsed = r.delay;
        // `callbacks` governs only what Goto runs. If the tween then finishes with auto-kill on,
        // its OnKill runs in either case.
        Goto(r, Total(r), callbacks);
        if (!r.dead && r.complete) Finish(r);
    }

    // Puts the tween back to its start values and lets it play. `started` stays set, so the start
    // values are not read again and a relative end is not added a second time.
    void RestartRecord(Record& r, bool includeDelay) {
        // Tells a Goto further up the stack, when the restart comes from a callback, that its
        // position is out of date.
        ++r.stamp;
        if (r.started && TargetsAlive(r)) {
            if (r.kind == Kind::Sequence) {
                // Playing the items backwards undoes them in reverse order, so each object ends on
                // the value it had before the first item touched it.
                if (r.lastLocal > 0) Render(r, r.lastLocal, 0.0, false);
                // Before the start, not at it: a callback placed at time 0 fires only when a move
                // begins below 0.
                r.lastLocal = -1;
            } else {
                Apply(r, 0, 0.0);
            }
        }
        r.elapsed = 0;
        r.curLoop = 0;
        r.complete = false;
        r.playing = true;
        if (includeDelay) r.delayElapsed = 0;
    }

    // Runs `action` on every live top-level tween that `match` accepts; returns how many.
    template <class Match, class Action>
    int ForEachTopLevel(Match match, Action action) {
        // The scope keeps records valid while actions run user callbacks. Tweens made by those
        // callbacks lie beyond `count` and are not visited.
        Busy busy(*this);
        int n = 0;
        const std::size_t count = active_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry e = active_[i];
            Record& r = At(e.index);
            if (r.generation != e.generation || r.dead || r.nested) continue;
            if (!TargetsAlive(r)) {
                KillRecord(r, false);
                continue;
            }
            if (!match(r)) continue;
            action(r);
            ++n;
        }
        return n;
    }

    // Counts paused tweens and completed ones that were kept as well. It leaves tweens with a dead
    // target out but does not kill them, so it needs no Busy scope.
    int ActiveCount() {
        int n = 0;
        for (const Entry& e : active_) {
            Record& r = At(e.index);
            if (r.generation == e.generation && !r.dead && !r.nested && TargetsAlive(r)) ++n;
        }
        return n;
    }

    // ---- evaluation ----

    static int Loops(const Record& r) {
        // A tween without length can never fill time, so even an endless one counts as a single
        // loop. This also keeps Goto from dividing by zero.
        if (r.duration <= 0) return 1;
        return r.loops < 0 ? -1 : std::max(1, r.loops);
    }
    static double Total(const Record& r) {
        const int l = Loops(r);
        return l < 0 ? kInfinity : r.duration * l;
    }

    static double EaseOf(const Record& r, double p) {
        // Progress is stretched over the curve's own time: for a curve ending at 2, progress 0.25
        // is read at time 0.5.
        if (r.useCurve) return r.curve.Evaluate(static_cast<float>(p) * r.curveEnd);
        if (r.ease == Ease::Linear) return std::clamp(p, 0.0, 1.0);  // no float round trip for timelines
        return Easing::Evaluate(r.ease, static_cast<float>(p), r.overshoot);
    }

    // Puts a tween at `t` seconds of play (all loops), running its callbacks when `fire`.
    void Goto(Record& r, double t, bool fire) {
        // Each move takes a new stamp. After every callback `moved` compares it: if the callback
        // killed, restarted or completed this tween, the rest of this call would write old values
        // and is dropped.
        const std::uint64_t stamp = ++r.stamp;
        auto moved = [&] { return r.dead || r.stamp != stamp; };
        if (!r.started) {
            r.started = true;
            // Start values are read at the first move, not when the tween is made, so whatever
            // changed the object during the delay is respected.
            Startup(r);
            if (fire) {
                Fire(r.onStart);
                if (moved()) return;
            }
        }
        const int loops = Loops(r);
        const double total = Total(r);
        const double d = r.duration;
        t = std::clamp(t, 0.0, total);
        bool complete = false;
        std::int64_t loop = 0;
        double pos = 0;
        // The end belongs to the last loop at its full length, not to the start of a further one.
        // With a duration of 1 and one loop, t = 0.9999995 already counts as complete and is set
        // to exactly 1.
        if (loops > 0 && t >= total - kEps) {
            complete = true;
            loop = loops - 1;
            pos = d;
            t = total;
        } else {
            // With d = 0.5 and t = 1.2 this is loop 2 at 0.2. The tolerance moves a time just
            // short of a boundary into the next loop, where the max turns the slightly negative
            // remainder into 0. `d` is above 0 here, since a zero duration took the branch above.
            const double q = std::floor((t + kEps) / d);
            loop = static_cast<std::int64_t>(q);
            pos = std::max(0.0, t - q * d);
        }
        // Counts finished loops before and after the move. A tween of 3 loops jumping from loop 0
        // to its end goes from 0 to 3, so OnStepComplete runs three times; one that was already
        // complete gets none.
        const std::int64_t doneBefore = r.complete ? loops : r.curLoop;
        const std::int64_t doneAfter = complete ? loops : loop;
        const bool wasComplete = r.complete;
        // Stored before anything is written or called, so a callback that asks for the elapsed
        // time sees the new position.
        r.elapsed = t;
        if (r.kind == Kind::Sequence) {
            // Sequences advance curLoop themselves, loop by loop, and run OnStepComplete at each
            // boundary; that is why the loop further down leaves them out.
            SequenceGoto(r, loop, pos, complete, fire);
            if (moved()) return;
        } else {
            Apply(r, loop, pos);
            r.curLoop = loop;
        }
        // Set only after SequenceGoto, which needs the old flag to know whether the end is reached
        // for the first time, and before the callbacks, which should see the tween as complete.
        r.complete = complete;
        if (!fire) return;
        Fire(r.onUpdate);
        if (moved()) return;
        if (r.kind != Kind::Sequence)
            for (std::int64_t k = doneBefore; k < doneAfter; ++k) {
                Fire(r.onStepComplete);
                if (moved()) return;
            }
        // Only on reaching the end, so a repeated Complete on a tween that was kept does not run
        // it again.
        if (complete && !wasComplete) Fire(r.onComplete);
    }

    // Walks through every loop between the old and the new position, so a long frame skips no
    // item. A Restart sequence of 2 s moving from 1.5 to 4.5 plays to 2, rewinds, plays 0 to 2,
    // rewinds, then plays to 0.5.
    void SequenceGoto(Record& s, std::int64_t loop, double pos, bool complete, bool fire) {
        const double d = s.duration;
        const bool yoyo = s.loopType == LoopType::Yoyo;
        const std::uint64_t stamp = s.stamp;
        auto moved = [&] { return s.dead || s.stamp != stamp; };
        // Turns a position in loop `k` into time on the items' timeline, mirrored for odd Yoyo
        // loops: with d = 2, linear ease, k = 1 and p = 0.5 it gives 1.5. The clamp holds an
        // overshooting ease inside the timeline.
        auto local = [&](std::int64_t k, double p) {
            double n = d > 0 ? p / d : 1.0;
            if (yoyo && (k & 1)) n = 1.0 - n;
            return std::clamp(EaseOf(s, n) * d, 0.0, d);
        };
        const bool wasComplete = s.complete;
        std::int64_t cur = s.curLoop;
        if (loop >= cur) {
            while (cur < loop) {
                Render(s, s.lastLocal, local(cur, d), fire);
                if (moved()) return;
                if (fire) {
                    Fire(s.onStepComplete);
                    if (moved()) return;
                }
                // Raised after the step callback, so that callback still sees the loop that has
                // just ended as the current one.
                s.curLoop = ++cur;
                if (!yoyo) {  // a new loop starts over: put every item back to its start
                    // Rewinds silently; a Yoyo sequence skips this because its next loop runs
                    // backwards from where it stands.
                    Render(s, s.lastLocal, 0.0, false);
                    if (moved()) return;
                    s.lastLocal = -1;
                }
            }
            if (complete) {
                // On the first arrival the last loop is played out and reported. A sequence that
                // was already at its end has nothing left to render.
                if (!wasComplete) {
                    Render(s, s.lastLocal, local(cur, d), fire);
                    if (moved()) return;
                    if (fire) Fire(s.onStepComplete);
                }
                return;
            }
        } else {
            // The way back, as when an outer sequence plays in reverse: each loop is taken to its
            // beginning before the one before it is entered.
            while (cur > loop) {
                Render(s, s.lastLocal, local(cur, 0.0), fire);
                if (moved()) return;
                s.curLoop = --cur;
                if (!yoyo) {  // back into the end of the previous loop
                    // Lays all items on their ends without callbacks, so that the following
                    // backward render starts from a finished loop.
                    Render(s, -1.0, d, false);
                    if (moved()) return;
                }
            }
        }
        Render(s, s.lastLocal, local(cur, pos), fire);
    }

    // Moves a sequence's items from local time `from` to `to`: forwards in the order they were
    // added, backwards in reverse, touching only the items whose span the move reaches.
    void Render(Record& s, double from, double to, bool fire) {
        if (from == to) return;
        const bool forward = to > from;
        const std::uint64_t stamp = s.stamp;
        // The item list cannot change under this loop, even from a callback, because a started
        // sequence refuses edits.
        const std::size_t n = s.items.size();
        for (std::size_t k = 0; k < n; ++k) {
            // The order matters where items write the same property: forwards the one added last
            // wins, and in reverse the one added first has the last word and restores the earliest
            // value.
            Item& it = s.items[forward ? k : n - 1 - k];
            if (it.callback) {
                // The span leaves out where the move begins and includes where it ends, so a
                // callback on a frame boundary runs once: at 0.6 it runs in the move from 0.4 to
                // 0.6 and not in the one from 0.6 to 0.8.
                const bool hit = forward ? (from < it.start && it.start <= to) : (to <= it.start && it.start < from);
                if (hit && fire) {
                    Fire(it.fn);
                    if (s.dead || s.stamp != stamp) return;
                }
                continue;
            }
            const double a = it.start;
            const double b = it.start + it.duration;
            // Items not yet reached are not started, so a later tween of the same object reads its
            // start value after the earlier ones have moved it.
            if (forward ? (to < a || from > b) : (to > b || from < a)) continue;
            Record* c = Child(it);
            // A child that was killed or lost its object is passed over while the rest of the
            // sequence continues.
            if (!c || !TargetsAlive(*c)) continue;
            // An item passed over in one long frame lands on its end: for a start of 1, a duration
            // of 0.5 and `to` = 2 the child goes to 0.5. Children come here without Advance, so
            // they are not auto-killed and can be played again in the next loop.
            Goto(*c, std::clamp(to - a, 0.0, it.duration), fire);
            if (s.dead || s.stamp != stamp) return;
        }
        // Reached only when the whole pass ran; after an interruption the callback's own move has
        // set the right time.
        s.lastLocal = to;
    }

    static Vector3 Read3(const float* v) { return {v[0], v[1], v[2]}; }
    static void Write3(Vector3 v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static Vector3 CurrentPosition(const Record& r) {
        return r.local ? r.transform->LocalPosition() : r.transform->Position();
    }
    static void SetPosition(const Record& r, Vector3 p) {
        if (r.local) r.transform->SetLocalPosition(p);
        else r.transform->SetPosition(p);
    }

    // Reads the start value (the tween is starting, after its delay).
    void Startup(Record& r) {
        switch (r.kind) {
            case Kind::Move:
            case Kind::Jump: {
                const Vector3 s = CurrentPosition(r);
                Write3(s, r.start);
                // The offset becomes an absolute end: from (1, 0, 0), a relative (2, 0, 0) ends at
                // (3, 0, 0).
                if (r.relative) Write3(s + Read3(r.end), r.end);
                break;
            }
            case Kind::MoveAxis: {
                r.start[0] = CurrentPosition(r)[r.axis];
                if (r.relative) r.end[0] += r.start[0];
                break;
            }
            case Kind::Scale: {
                const Vector3 s = r.transform->LocalScale();
                Write3(s, r.start);
                if (r.relative) Write3(s + Read3(r.end), r.end);
                break;
            }
            case Kind::ScaleAxis: {
                r.start[0] = r.transform->LocalScale()[r.axis];
                if (r.relative) r.end[0] += r.start[0];
                break;
            }
            case Kind::Rotate: {
                Transform& t = *r.transform;
                // Without a parent the world and local angles are the same, so the local Euler
                // accessors serve both cases.
                const bool direct = r.local || !t.Parent();
                const Vector3 s = direct ? t.LocalEulerAngles() : t.EulerAngles();
                Vector3 e = Read3(r.end);
                if (r.relative) e = s + e;
                if (r.rotateMode == RotateMode::FastBeyond360) {
                    // Angles are interpolated as given, so going from 0 to 720 makes two full
                    // turns, which a quaternion arc could not express.
                    r.eulerLerp = true;
                } else if (r.loopType == LoopType::Incremental) {
                    // Incremental loops need a repeatable offset: each axis the short way.
                    r.eulerLerp = true;
                    // A start of 350 and an end of 10 gives 370, so each loop adds 20 degrees
                    // instead of turning back by 340.
                    for (int i = 0; i < 3; ++i) e[i] = s[i] + Mathf::DeltaAngle(s[i], e[i]);
                } else {
                    r.eulerLerp = false;
                    r.q0 = r.local ? t.LocalRotation() : t.Rotation();
                    r.q1 = Quaternion::Euler(e);
                    const float dot = r.q0.x * r.q1.x + r.q0.y * r.q1.y + r.q0.z * r.q1.z + r.q0.w * r.q1.w;
                    // A quaternion and its negative are the same rotation; flipping the sign makes
                    // Slerp take the shorter arc.
                    if (dot < 0) r.q1 = {-r.q1.x, -r.q1.y, -r.q1.z, -r.q1.w};
                }
                // The Euler ends are kept even for the quaternion case, because Apply writes them
                // as they are at factor 0 and 1.
                Write3(s, r.start);
                Write3(e, r.end);
                break;
            }
            case Kind::Path: {
                const Vector3 s = CurrentPosition(r);
                // MakePath left this slot free. Lengths can be built only now, since the first
                // segment depends on where the object stands.
                r.path[0] = s;
                if (r.relative)
                    for (std::size_t i = 1; i < r.path.size(); ++i) r.path[i] += s;
                BuildPath(r);
                break;
            }
            case Kind::Value: {
                // Fills the start components through the accessor.
                r.accessor->Get(r.start);
                if (r.relative)
                    for (int i = 0; i < r.components; ++i) r.end[i] += r.start[i];
                break;
            }
            case Kind::Empty:
            case Kind::Sequence: break;
        }
    }

    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        dot = std::clamp(dot, -1.0f, 1.0f);
        float wa, wb;
        // For nearly equal rotations the sine below approaches zero and the division would lose
        // all precision, so plain weights are used; normalising afterwards restores unit length.
        if (dot > 0.9995f) {
            wa = 1.0f - t;
            wb = t;
        } else {
            const float theta = std::acos(dot);
            const float s = std::sin(theta);
            wa = std::sin((1.0f - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
        const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (m > 0) q = {q.x / m, q.y / m, q.z / m, q.w / m};
        return q;
    }

    // Writes the value at `pos` seconds into loop `loop`.
    void Apply(Record& r, std::int64_t loop, double pos) {
        if (r.kind == Kind::Empty || r.kind == Kind::Sequence) return;
        // A tween without length is at its end as soon as it is applied.
        double p = r.duration > 0 ? pos / r.duration : 1.0;
        if (r.loopType == LoopType::Yoyo && (loop & 1)) p = 1.0 - p;
        const float e = static_cast<float>(EaseOf(r, p));
        // Each finished Incremental loop adds the full distance: from 0 to 10, loop 2 at factor
        // 0.5 gives 5 + 20 = 25.
        const float inc = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        // a*(1-e) + b*e is exact at both ends, so a finished tween sits exactly on its end value.
        auto value = [&](int i) {
            float v = r.start[i] * (1.0f - e) + r.end[i] * e;
            if (inc != 0.0f) v += inc * (r.end[i] - r.start[i]);
            return v;
        };
        auto vector = [&] { return Vector3{value(0), value(1), value(2)}; };
        Transform* t = r.transform;
        switch (r.kind) {
            case Kind::Move: SetPosition(r, vector()); break;
            case Kind::MoveAxis: {
                // The position is read afresh for every write, so tweens on the other axes can run
                // at the same time.
                Vector3 v = CurrentPosition(r);
                v[r.axis] = value(0);
                SetPosition(r, v);
                break;
            }
            case Kind::Scale: t->SetLocalScale(vector()); break;
            case Kind::ScaleAxis: {
                Vector3 v = t->LocalScale();
                v[r.axis] = value(0);
                t->SetLocalScale(v);
                break;
            }
            case Kind::Rotate: {
                const bool direct = r.local || !t->Parent();
                if (r.eulerLerp) {
                    const Vector3 v = vector();
                    if (direct) t->SetLocalEulerAngles(v);
                    else t->SetRotation(Quaternion::Euler(v));
                } else if (e == 1.0f || e == 0.0f) {
                    // The ends exactly as asked (the start as it was).
                    const Vector3 v = e == 1.0f ? Read3(r.end) : Read3(r.start);
                    if (direct) t->SetLocalEulerAngles(v);
                    else t->SetRotation(Quaternion::Euler(v));
                } else {
                    const Quaternion q = Slerp(r.q0, r.q1, e);
                    // Only the middle of a rotation goes through quaternions; local ones must be
                    // written locally, or the parent's rotation would be mixed in.
                    if (r.local) t->SetLocalRotation(q);
                    else t->SetRotation(q);
                }
                break;
            }
            case Kind::Jump: {
                Vector3 v = vector();
                // An overshooting ease may carry the base position past the end, but the hop
                // height needs a factor within 0..1.
                const float u = std::clamp(e, 0.0f, 1.0f);
                // With 2 jumps and a factor of 0.25 this is 0.5 hops, the top of the first one: 4
                // * 0.5 * 0.5 = 1 times the power.
                const float hops = u * static_cast<float>(r.jumps);
                float f = hops - std::floor(hops);
                if (u >= 1.0f) f = 0.0f;
                v.y += r.jumpPower * 4.0f * f * (1.0f - f);  // a parabola per hop, peaking at the power
                SetPosition(r, v);
                break;
            }
            case Kind::Path: {
                Vector3 v = PathPoint(r, std::clamp(e, 0.0f, 1.0f));
                // Moves the whole path on by the distance between its first and last point for
                // each finished Incremental loop.
                if (inc != 0.0f) v += (r.path.back() - r.path.front()) * inc;
                SetPosition(r, v);
                break;
            }
            case Kind::Value: {
                float v[4] = {};
                for (int i = 0; i < r.components; ++i) v[i] = value(i);
                r.accessor->Set(v);
                break;
            }
            case Kind::Empty:
            case Kind::Sequence: break;
        }
    }

    // ---- paths ----

    static Vector3 CatmullRom(const std::vector<Vector3, PoolAllocator<Vector3>>& p, std::size_t seg, float t) {
        const std::size_t n = p.size();
        const Vector3 p1 = p[seg];
        const Vector3 p2 = p[seg + 1];
        // The first and last segment lack an outer neighbour, so one is mirrored from the two
        // points at hand: for 1 and 3 the missing point before is -1. The curve passes through p1
        // at t = 0 and p2 at t = 1.
        const Vector3 p0 = seg > 0 ? p[seg - 1] : p1 * 2.0f - p2;
        const Vector3 p3 = seg + 2 < n ? p[seg + 2] : p2 * 2.0f - p1;
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }

    // Cumulative lengths along the path: per segment for lines, per sample for curves.
    static void BuildPath(Record& r) {
        // The path holds at least the start point, so this cannot wrap; with no further points
        // there are no segments and the only length is 0.
        const std::size_t segments = r.path.size() - 1;
        r.pathLengths.clear();
        r.pathLengths.push_back(0.0f);
        float total = 0;
        if (r.pathType == PathType::Linear) {
            // Segments of length 3 and 4 give the list 0, 3, 7.
            for (std::size_t s = 0; s < segments; ++s) {
                total += Vector3::Distance(r.path[s], r.path[s + 1]);
                r.pathLengths.push_back(total);
            }
            return;
        }
        Vector3 prev = r.path[0];
        for (std::size_t s = 0; s < segments; ++s)
            for (int k = 1; k <= kPathSamples; ++k) {
                // The last sample of a segment is the given point itself, free of the rounding of
                // the cubic.
                const Vector3 p = k == kPathSamples ? r.path[s + 1]
                                                    : CatmullRom(r.path, s, static_cast<float>(k) / kPathSamples);
                total += Vector3::Distance(prev, p);
                r.pathLengths.push_back(total);
                prev = p;
            }
    }

    // The point at fraction `u` of the path's length.
    static Vector3 PathPoint(const Record& r, float u) {
        const auto& p = r.path;
        if (p.size() < 2 || u <= 0.0f) return p.front();
        const float total = r.pathLengths.back();
        // A path whose points coincide has no length to divide, so it is simply at its end.
        if (u >= 1.0f || total <= 0.0f) return p.back();
        const float dist = u * total;
        // Finds the stretch that contains the distance: for lengths 0, 3, 7 and u = 0.5, the
        // distance 3.5 lies in stretch 1, an eighth of the way along. This keeps the speed even
        // although segments differ in length.
        auto it = std::upper_bound(r.pathLengths.begin(), r.pathLengths.end(), dist);
        const std::size_t j = static_cast<std::size_t>(it - r.pathLengths.begin()) - 1;
        // Rounding can make the distance equal to the total, and then no stretch follows.
        if (j + 1 >= r.pathLengths.size()) return p.back();
        const float span = r.pathLengths[j + 1] - r.pathLengths[j];
        const float frac = span > 0 ? (dist - r.pathLengths[j]) / span : 0.0f;
        if (r.pathType == PathType::Linear) return Vector3::LerpUnclamped(p[j], p[j + 1], frac);
        // Stretch 70 is sample 6 of segment 1.
        const std::size_t seg = j / kPathSamples;
        const float t = (static_cast<float>(j % kPathSamples) + frac) / kPathSamples;
        if (t == 0.0f) return p[seg];
        return CatmullRom(p, seg, t);
    }

    // ---- callbacks ----

    // Runs a stored callback. It is moved out while it runs, so the callback may replace itself.
    static void Fire(Callback<void()>& slot) {
        if (!slot) return;
        Callback<void()> fn = std::move(slot);
        // A moved-from callback need not be empty, so it is emptied explicitly. Until it is put
        // back, moves made by the callback do not call it again, as when an OnUpdate completes its
        // own tween.
        slot = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A tween callback threw: ") + e.what());
        } catch (...) {
            Log::Error("A tween callback threw an unknown exception");
        }
        // Put back for the next frame or loop, unless the callback installed another in its place.
        if (!slot) slot = std::move(fn);
    }

    // ---- sequences ----

    Record* EditableSequence(TweenId id) {
        // Null, with no edit made, for a handle that is dead, nested, started or no sequence; the
        // builder functions then simply return the same handle.
        Record* s = Control(id);
        if (!s || s->kind != Kind::Sequence) return nullptr;
        if (s->started) {
            Log::Warning("A sequence cannot be changed once it has started; the call was ignored");
            return nullptr;
        }
        return s;
    }

    // Takes a tween into a sequence, returning its item (start at `at`, its delay added).
    bool Adopt(Record& s, TweenId id, double at, Item& out) {
        Record* c = Resolve(id);
        if (!c) return false;
        // A started tween has already read its start values and moved its object, and a tween in
        // two sequences would be driven from two timelines.
        if (c == &s || c->nested || c->started) {
            Log::Warning("Only a fresh tween that is in no sequence can be added to a sequence; it was not added");
            return false;
        }
        if (c->loops < 0) {
            Log::Warning("An endless tween in a sequence plays one loop");
            c->loops = 1;
        }
        // Stores the effective count, so a zero-length tween counts one loop from here on.
        c->loops = Loops(*c) < 0 ? 1 : Loops(*c);
        out.callback = false;
        out.index = c->self;
        out.generation = c->generation;
        // The delay becomes part of the item's place: inserted at 2 with a delay of 0.5 it starts
        // at 2.5. It is then cleared, because Render moves children without looking at delays.
        out.start = at + c->delay;
        out.duration = c->duration * c->loops;
        c->delay = 0;
        c->delayElapsed = 0;
        c->nested = true;
        // Lets the next Compact take the child out of active_; the record itself stays in use.
        dirty_ = true;
        return true;
    }

    // Makes room at the front: all items, the length and the Join position move together.
    static void Shift(Record& s, double by) {
        for (Item& it : s.items) it.start += by;
        s.duration += by;
        s.lastInsert += by;
    }

    // A sequence only ever grows to hold an item: with a length of 1, an item at 0.5 lasting 2
    // makes it 2.5.
    static void Extend(Record& s, const Item& it) { s.duration = std::max(s.duration, it.start + it.duration); }

private:
    void Grow() {
        auto chunk = std::make_unique<Record[]>(kChunk);
        const std::size_t base = count_;
        for (std::size_t i = 0; i < kChunk; ++i) chunk[i].self = static_cast<std::uint32_t>(base + i);
        chunks_.push_back(std::move(chunk));
        count_ += kChunk;
        // Every list holds at most one entry per record, so none grows again until the pool does.
        freeList_.reserve(count_);
        active_.reserve(count_);
        pendingRelease_.reserve(count_);
        // Filled from the highest index down, so that NewRecord, which takes from the back, hands
        // out the lowest index first.
        for (std::size_t i = kChunk; i-- > 0;) freeList_.push_back(static_cast<std::uint32_t>(base + i));
        BlockPool::Reserve(sizeof(Item) * kSequenceItems, kSequenceBlocks);
    }

    static void DestroyAccessor(Record& r) {
        if (r.accessor) {
            r.accessor->~ValueAccessor();
            r.accessor = nullptr;
        }
    }

    // Returns a dead record to the free list. Dropping the callbacks and the accessor can run
    // destructors of captured objects, so this runs only from Compact.
    void Release(Record& r) {
        // Has to precede the reset below, since the accessor's captured state is destroyed here in
        // place.
        DestroyAccessor(r);
        r.onStart = nullptr;
        r.onUpdate = nullptr;
        r.onStepComplete = nullptr;
        r.onComplete = nullptr;
        r.onKill = nullptr;
        r.targetToken.reset();
        r.subjectToken.reset();
        r.stringId.clear();
        r.path.clear();
        r.pathLengths.clear();
        r.items.clear();  // keeps its capacity (and the curve its keys) for the record's next use
        static_cast<Scalars&>(r) = Scalars{};
        // On overflow 0 is skipped, as it would look like an empty handle.
        if (++r.generation == 0) r.generation = 1;
        r.inUse = false;
        freeList_.push_back(r.self);
    }

    void Compact() {
        // Destructors run by Release may open and close Busy scopes of their own. Those return
        // here, and the loop below picks up what they killed because dirty_ is set again.
        if (compacting_) return;
        compacting_ = true;
        while (dirty_) {
            dirty_ = false;
            // Keeps the order of the remaining tweens, which is the order in which they are
            // updated.
            std::erase_if(active_, [this](const Entry& e) {
                Record& r = At(e.index);
                return r.generation != e.generation || r.dead || r.nested;
            });
            // Releasing runs destructors of callbacks, which may kill more: the list may grow.
            for (std::size_t i = 0; i < pendingRelease_.size(); ++i) Release(At(pendingRelease_[i]));
            pendingRelease_.clear();
        }
        compacting_ = false;
    }

    // Each chunk is its own allocation, so growing this vector moves pointers and not records.
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> freeList_;
    std::vector<Entry> active_;  // top-level tweens in the order they were made
    std::vector<std::uint32_t> pendingRelease_;
    // Number of Busy scopes open at the moment.
    int depth_ = 0;
    bool dirty_ = false;
    bool compacting_ = false;
    Binding* binding_ = nullptr;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

namespace {

// Going through the manager also binds the pool to the engine when that has not happened yet.
TweenPool& Pool() { return Tweens::Manager().Pool(); }

// No record gives the empty handle, on which every call does nothing, so factories can chain
// setters without checking.
TweenId IdOf(const Record* r) { return r ? TweenId{r->self, r->generation} : TweenId{}; }

Record* NewTransformTween(Transform& t, Kind kind, bool local, int axis, Vector3 end, float duration) {
    Record* r = Pool().NewRecord(kind);
    if (!r) return nullptr;
    r->transform = &t;
    // The object's token serves as both subject and target at first, so the tween ends with its
    // object and can be found by it.
    r->subjectToken = t.gameObject().Token();
    r->target = &t.gameObject();
    r->targetToken = r->subjectToken;
    r->local = local;
    r->axis = static_cast<std::int8_t>(axis);
    // A negative duration is taken as zero.
    r->duration = std::max(0.0f, duration);
    r->end[0] = end.x;
    r->end[1] = end.y;
    r->end[2] = end.z;
    return r;
}

// The end goes into component 0 whichever axis is meant; `axis` alone selects the coordinate.
TweenHandle Axis(Transform& t, Kind kind, bool local, int axis, float end, float duration) {
    return TweenHandle(IdOf(NewTransformTween(t, kind, local, axis, {end, 0, 0}, duration)));
}

}  // namespace

// Makes a tween that reads and writes through the accessor. `components` must be at most 4, the
// room in the start and end arrays.
TweenId NewValueTween(ValueAccessor& accessor, int components, const float* end, float duration) {
    Record* r = Pool().NewRecord(Kind::Value);
    if (!r) return {};
    // The accessor is moved into the record, so the caller's object need not outlive this call.
    r->accessor = accessor.MoveInto(r->accessorStorage);
    r->components = static_cast<std::int8_t>(components);
    for (int i = 0; i < components; ++i) r->end[i] = end[i];
    r->duration = std::max(0.0f, duration);
    return IdOf(r);
}

}  // namespace detail

using detail::Kind;
using detail::Record;
using detail::TweenPool;

// ---- handles ----

template <class Self>
Self TweenOps<Self>::SetEase(Ease ease, float overshoot) const {
    // Control gives null for a dead or nested tween; the setters then change nothing and still
    // return a handle, so a chain goes on.
    if (Record* r = detail::Pool().Control(id_)) {
        r->ease = ease;
        r->overshoot = overshoot;
        // The ease and the curve exclude each other: the setter called last wins.
        r->useCurve = false;
    }
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetEase(const AnimationCurve& curve) const {
    if (Record* r = detail::Pool().Control(id_)) {
        r->curve = curve;  // copy-assignment reuses the record's key storage
        // A curve that ends at or before time 0 offers no span to map progress onto, so progress
        // is used as its time directly.
        r->curveEnd = curve.EndTime() > 0 ? curve.EndTime() : 1.0f;
        // An empty curve leaves the plain ease in force.
        r->useCurve = !curve.Empty();
    }
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetDelay(float seconds) const {
    // Raising it on a tween that already waited less makes Advance hold the tween for the
    // difference.
    if (Record* r = detail::Pool().Control(id_)) r->delay = std::max(0.0f, seconds);
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetLoops(int loops, LoopType type) const {
    if (Record* r = detail::Pool().Control(id_)) {
        // Any negative count means endless, and 0 is taken as 1.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetRelative(bool relative) const {
    if (Record* r = detail::Pool().Control(id_))
        if (!r->started) r->relative = relative;
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetUpdate(bool unscaled) const {
    if (Record* r = detail::Pool().Control(id_)) r->unscaled = unscaled;
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetAutoKill(bool autoKill) const {
    if (Record* r = detail::Pool().Control(id_)) r->autoKill = autoKill;
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetTarget(Object* target) const {
    if (Record* r = detail::Pool().Control(id_)) {
        r->target = target;
        // A null target removes the link, but a transform tween still ends with the object it
        // writes.
        if (target) r->targetToken = target->Token();
        else r->targetToken.reset();
    }
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetId(int id) const {
    if (Record* r = detail::Pool().Control(id_)) {
        // The number and the text are kept apart, so a tween may carry both and be found by
        // either.
        r->intId = id;
        r->hasIntId = true;
    }
    return Self(id_);
}

template <class Self>
Self TweenOps<Self>::SetId(std::string_view id) const {
    if (Record* r = detail::Pool().Control(id_)) {
        r->stringId.assign(id);
        r->hasStringId = true;
    }
    return Self(id_);
}

// Generates one setter per callback slot. Each holds a single function, and setting it again
// replaces the earlier one.
#define GLASSPIN_TWEEN_CALLBACK(Name, member)                           \
    template <class Self>                                               \
    Self TweenOps<Self>::Name(Callback<void()> fn) const {            \
        if (Record* r = detail::Pool().Control(id_)) r->member = std::move(fn); \
        return Self(id_);                                               \
    }
GLASSPIN_TWEEN_CALLBACK(OnStart, onStart)
GLASSPIN_TWEEN_CALLBACK(OnUpdate, onUpdate)
GLASSPIN_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
GLASSPIN_TWEEN_CALLBACK(OnComplete, onComplete)
GLASSPIN_TWEEN_CALLBACK(OnKill, onKill)
#undef GLASSPIN_TWEEN_CALLBACK

template <class Self>
void TweenOps<Self>::Kill(bool complete) const {
    TweenPool& p = detail::Pool();
    // Keeps the record valid between the two steps: completing may already have killed it through
    // auto-kill, and KillRecord then returns at once.
    TweenPool::Busy busy(p);
    if (Record* r = p.Control(id_)) {
        if (complete) p.CompleteRecord(*r, true);
        p.KillRecord(*r, true);
    }
}

template <class Self>
void TweenOps<Self>::Complete(bool withCallbacks) const {
    TweenPool& p = detail::Pool();
    TweenPool::Busy busy(p);
    if (Record* r = p.Control(id_)) p.CompleteRecord(*r, withCallbacks);
}

template <class Self>
void TweenOps<Self>::Pause() const {
    if (Record* r = detail::Pool().Control(id_)) r->playing = false;
}

template <class Self>
void TweenOps<Self>::Play() const {
    // A completed tween has nothing left to play; Restart is the way to run it again.
    if (Record* r = detail::Pool().Control(id_))
        if (!r->complete) r->playing = true;
}

template <class Self>
void TweenOps<Self>::TogglePause() const {
    if (Record* r = detail::Pool().Control(id_)) {
        if (r->playing) r->playing = false;
        else if (!r->complete) r->playing = true;
    }
}

template <class Self>
void TweenOps<Self>::Restart(bool includeDelay) const {
    TweenPool& p = detail::Pool();
    TweenPool::Busy busy(p);
    if (Record* r = p.Control(id_)) p.RestartRecord(*r, includeDelay);
}

template <class Self>
bool TweenOps<Self>::IsActive() const {
    // Asking is not quite passive: Resolve kills a tween whose target has died. Nested tweens can
    // be queried too, unlike in the calls that control them.
    return detail::Pool().Resolve(id_) != nullptr;
}

template <class Self>
bool TweenOps<Self>::IsPlaying() const {
    const Record* r = detail::Pool().Resolve(id_);
    return r && r->playing && !r->complete;
}

template <class Self>
bool TweenOps<Self>::IsComplete() const {
    const Record* r = detail::Pool().Resolve(id_);
    return r && r->complete;
}

template <class Self>
float TweenOps<Self>::Elapsed(bool includeLoops) const {
    const Record* r = detail::Pool().Resolve(id_);
    if (!r) return 0.0f;
    if (includeLoops) return static_cast<float>(r->elapsed);
    if (r->complete) return static_cast<float>(r->duration);
    // Time within the current loop: with a duration of 2, 5 seconds elapsed and loop 2 this is 1.
    return static_cast<float>(r->elapsed - static_cast<double>(r->curLoop) * r->duration);
}

template <class Self>
float TweenOps<Self>::Duration(bool includeLoops) const {
    const Record* r = detail::Pool().Resolve(id_);
    if (!r) return 0.0f;
    // Infinite for an endless tween when the loops are included.
    return static_cast<float>(includeLoops ? TweenPool::Total(*r) : r->duration);
}

template <class Self>
float TweenOps<Self>::Delay() const {
    const Record* r = detail::Pool().Resolve(id_);
    return r ? static_cast<float>(r->delay) : 0.0f;
}

template <class Self>
int TweenOps<Self>::Loops() const {
    const Record* r = detail::Pool().Resolve(id_);
    return r ? r->loops : 0;
}

template <class Self>
int TweenOps<Self>::CompletedLoops() const {
    const Record* r = detail::Pool().Resolve(id_);
    if (!r) return 0;
    // curLoop stops one short of the count at the end, so a complete tween reports the full number
    // instead.
    return r->complete ? TweenPool::Loops(*r) : static_cast<int>(r->curLoop);
}

// The member bodies are defined in this source file, so both handle types must be instantiated
// here for other files to link against.
template class TweenOps<TweenHandle>;
template class TweenOps<SequenceHandle>;

// ---- sequences ----

SequenceHandle SequenceHandle::Append(TweenHandle tween) const { return Place(0.0, true, tween); }

SequenceHandle SequenceHandle::Prepend(TweenHandle tween) const {
    TweenPool& p = detail::Pool();
    if (Record* s = p.EditableSequence(id_)) {
        detail::Item it;
        if (p.Adopt(*s, tween.Raw(), 0.0, it)) {
            // Done before the new item is stored, so that only the older ones move. A tween of 1 s
            // with a delay of 0.5 pushes them back by 1.5.
            TweenPool::Shift(*s, it.start + it.duration);
            // A Join that follows runs beside the prepended tween.
            s->lastInsert = 0;
            TweenPool::Extend(*s, it);
            s->items.insert(s->items.begin(), std::move(it));
        }
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    TweenPool& p = detail::Pool();
    if (Record* s = p.EditableSequence(id_)) {
        detail::Item it;
        // lastInsert is left as it is, so several joined tweens all start together.
        if (p.Adopt(*s, tween.Raw(), s->lastInsert, it)) {
            TweenPool::Extend(*s, it);
            s->items.push_back(std::move(it));
        }
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atPosition, TweenHandle tween) const {
    return Place(std::max(0.0f, atPosition), false, tween);
}

SequenceHandle SequenceHandle::Place(double at, bool atEnd, TweenHandle tween) const {
    TweenPool& p = detail::Pool();
    if (Record* s = p.EditableSequence(id_)) {
        detail::Item it;
        // Read here rather than by the caller, because only a valid, editable sequence has a
        // length.
        if (atEnd) at = s->duration;
        if (p.Adopt(*s, tween.Raw(), at, it)) {
            // Recorded without the tween's own delay, so a joined tween does not inherit it.
            s->lastInsert = at;
            TweenPool::Extend(*s, it);
            s->items.push_back(std::move(it));
        }
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    // Only the length grows; a Join afterwards still lines up with the tween placed last.
    if (Record* s = detail::Pool().EditableSequence(id_)) s->duration += std::max(0.0f, seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Record* s = detail::Pool().EditableSequence(id_)) TweenPool::Shift(*s, std::max(0.0f, seconds));
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(Callback<void()> fn) const {
    if (Record* s = detail::Pool().EditableSequence(id_)) {
        detail::Item it;
        it.callback = true;
        // Takes no time: a tween appended next starts at the same moment, and the callback runs
        // first because it comes earlier in the list.
        it.start = s->duration;
        it.fn = std::move(fn);
        s->items.push_back(std::move(it));
    }
    return *this;
}

SequenceHandle SequenceHandle::PrependCallback(Callback<void()> fn) const {
    if (Record* s = detail::Pool().EditableSequence(id_)) {
        detail::Item it;
        it.callback = true;
        it.start = 0;
        it.fn = std::move(fn);
        // First in the list, so it runs before other items at time 0; nothing is shifted.
        s->items.insert(s->items.begin(), std::move(it));
    }
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atPosition, Callback<void()> fn) const {
    if (Record* s = detail::Pool().EditableSequence(id_)) {
        detail::Item it;
        it.callback = true;
        it.start = std::max(0.0f, atPosition);
        it.fn = std::move(fn);
        // A callback beyond the end lengthens the sequence, otherwise it would never be reached.
        TweenPool::Extend(*s, it);
        s->items.push_back(std::move(it));
    }
    return *this;
}

// ---- factories ----

namespace Tween {

TweenHandle Move(Transform& t, Vector3 end, float duration) {
    return TweenHandle(detail::IdOf(detail::NewTransformTween(t, Kind::Move, false, 0, end, duration)));
}
TweenHandle MoveX(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, false, 0, end, duration); }
TweenHandle MoveY(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, false, 1, end, duration); }
TweenHandle MoveZ(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, false, 2, end, duration); }

TweenHandle LocalMove(Transform& t, Vector3 end, float duration) {
    return TweenHandle(detail::IdOf(detail::NewTransformTween(t, Kind::Move, true, 0, end, duration)));
}
TweenHandle LocalMoveX(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, true, 0, end, duration); }
TweenHandle LocalMoveY(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, true, 1, end, duration); }
TweenHandle LocalMoveZ(Transform& t, float end, float duration) { return detail::Axis(t, Kind::MoveAxis, true, 2, end, duration); }

// The offset is passed as the end and marked relative; the start is added when the tween begins.
TweenHandle MoveBy(Transform& t, Vector3 offset, float duration) { return Move(t, offset, duration).SetRelative(); }
TweenHandle LocalMoveBy(Transform& t, Vector3 offset, float duration) {
    return LocalMove(t, offset, duration).SetRelative();
}

TweenHandle Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    Record* r = detail::NewTransformTween(t, Kind::Rotate, false, 0, euler, duration);
    // Setting this after creation is early enough, as Startup reads it only at the first move.
    if (r) r->rotateMode = mode;
    return TweenHandle(detail::IdOf(r));
}

TweenHandle LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    Record* r = detail::NewTransformTween(t, Kind::Rotate, true, 0, euler, duration);
    if (r) r->rotateMode = mode;
    return TweenHandle(detail::IdOf(r));
}

TweenHandle Scale(Transform& t, Vector3 end, float duration) {
    return TweenHandle(detail::IdOf(detail::NewTransformTween(t, Kind::Scale, true, 0, end, duration)));
}
TweenHandle Scale(Transform& t, float uniform, float duration) { return Scale(t, Vector3{uniform, uniform, uniform}, duration); }
TweenHandle ScaleX(Transform& t, float end, float duration) { return detail::Axis(t, Kind::ScaleAxis, true, 0, end, duration); }
TweenHandle ScaleY(Transform& t, float end, float duration) { return detail::Axis(t, Kind::ScaleAxis, true, 1, end, duration); }
TweenHandle ScaleZ(Transform& t, float end, float duration) { return detail::Axis(t, Kind::ScaleAxis, true, 2, end, duration); }

namespace {
TweenHandle MakeJump(Transform& t, bool local, Vector3 end, float power, int jumps, float duration) {
    Record* r = detail::NewTransformTween(t, Kind::Jump, local, 0, end, duration);
    if (r) {
        r->jumpPower = power;
        r->jumps = std::max(1, jumps);
    }
    return TweenHandle(detail::IdOf(r));
}

TweenHandle MakePath(Transform& t, bool local, std::span<const Vector3> points, float duration, PathType type) {
    Record* r = detail::NewTransformTween(t, Kind::Path, local, 0, Vector3{}, duration);
    if (r) {
        r->pathType = type;
        r->path.resize(points.size() + 1);  // [0] is the start, read when the tween starts
        // The points are copied, so the caller's array may be temporary. With no points the tween
        // stays where it starts for its duration.
        std::copy(points.begin(), points.end(), r->path.begin() + 1);
        if (!points.empty()) {
            const Vector3 last = points.back();
            r->end[0] = last.x;
            r->end[1] = last.y;
            r->end[2] = last.z;
        }
    }
    return TweenHandle(detail::IdOf(r));
}
}  // namespace

TweenHandle Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return MakeJump(t, false, end, power, jumps, duration);
}
TweenHandle LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return MakeJump(t, true, end, power, jumps, duration);
}

TweenHandle Path(Transform& t, std::span<const Vector3> points, float duration, PathType type) {
    return MakePath(t, false, points, duration, type);
}
TweenHandle Path(Transform& t, std::initializer_list<Vector3> points, float duration, PathType type) {
    return MakePath(t, false, std::span<const Vector3>(points.begin(), points.size()), duration, type);
}
TweenHandle LocalPath(Transform& t, std::span<const Vector3> points, float duration, PathType type) {
    return MakePath(t, true, points, duration, type);
}
TweenHandle LocalPath(Transform& t, std::initializer_list<Vector3> points, float duration, PathType type) {
    return MakePath(t, true, std::span<const Vector3>(points.begin(), points.size()), duration, type);
}

// A tween that writes nothing and whose completion runs `fn`. Killing it cancels the call, killing
// it with `complete` runs it at once, and a zero delay still waits for an update. No target is
// set, so it outlives any object `fn` refers to.
TweenHandle DelayedCall(float delay, Callback<void()> fn, bool unscaled) {
    Record* r = detail::Pool().NewRecord(Kind::Empty);
    if (r) {
        r->duration = std::max(0.0f, delay);
        r->onComplete = std::move(fn);
        r->unscaled = unscaled;
        r->ease = Ease::Linear;
    }
    return TweenHandle(detail::IdOf(r));
}

SequenceHandle Sequence() {
    Record* r = detail::Pool().NewRecord(Kind::Sequence);
    if (r) {
        // Keeps the timeline undistorted; an ease set on the sequence later warps the time of all
        // its items.
        r->ease = Ease::Linear;
        // A record used before may have kept a larger block, which is then reused.
        if (r->items.capacity() < detail::kSequenceItems) r->items.reserve(detail::kSequenceItems);
    }
    return SequenceHandle(detail::IdOf(r));
}

namespace {
void KillOrComplete(TweenPool& p, Record& r, bool complete) {
    if (complete) p.CompleteRecord(r, true);
    p.KillRecord(r, true);
}
}  // namespace

int Kill(Object* target, bool complete) {
    // Tweens without a target hold null as well, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    TweenPool& p = detail::Pool();
    return p.ForEachTopLevel([target](Record& r) { return r.target == target; },
                             [&](Record& r) { KillOrComplete(p, r, complete); });
}

// Transform tweens are registered under their game object, which is therefore what has to be
// looked up.
int Kill(Transform& transform, bool complete) { return Kill(&transform.gameObject(), complete); }

int Complete(Object* target, bool withCallbacks) {
    if (!target) return 0;
    TweenPool& p = detail::Pool();
    return p.ForEachTopLevel([target](Record& r) { return r.target == target; },
                             [&](Record& r) { p.CompleteRecord(r, withCallbacks); });
}

int Complete(Transform& transform, bool withCallbacks) { return Complete(&transform.gameObject(), withCallbacks); }

int KillById(int id, bool complete) {
    TweenPool& p = detail::Pool();
    // The flag separates an id of 0 that was set from one that never was.
    return p.ForEachTopLevel([id](Record& r) { return r.hasIntId && r.intId == id; },
                             [&](Record& r) { KillOrComplete(p, r, complete); });
}

int KillById(std::string_view id, bool complete) {
    TweenPool& p = detail::Pool();
    return p.ForEachTopLevel([id](Record& r) { return r.hasStringId && r.stringId == id; },
                             [&](Record& r) { KillOrComplete(p, r, complete); });
}

int KillAll(bool complete) {
    TweenPool& p = detail::Pool();
    return p.ForEachTopLevel([](Record&) { return true; }, [&](Record& r) { KillOrComplete(p, r, complete); });
}

int CompleteAll(bool withCallbacks) {
    TweenPool& p = detail::Pool();
    return p.ForEachTopLevel([](Record&) { return true; }, [&](Record& r) { p.CompleteRecord(r, withCallbacks); });
}

int PauseAll() {
    // Tweens already paused are not counted, so the result is the number that changed.
    return detail::Pool().ForEachTopLevel([](Record& r) { return r.playing; }, [](Record& r) { r.playing = false; });
}

int PlayAll() {
    return detail::Pool().ForEachTopLevel([](Record& r) { return !r.playing && !r.complete; },
                                          [](Record& r) { r.playing = true; });
}

bool IsTweening(Object* target) {
    if (!target) return false;
    // A paused tween still counts as tweening; one that is complete but was kept does not.
    return detail::Pool().ForEachTopLevel([target](Record& r) { return r.target == target && !r.complete; },
                                          [](Record&) {}) > 0;
}

int ActiveCount() { return detail::Pool().ActiveCount(); }

}  // namespace Tween

// ---- the manager ----

Tweens::Tweens() : pool_(std::make_unique<detail::TweenPool>()) {}

// Detaches the hook first, so the engine cannot call into a pool that no longer exists.
Tweens::~Tweens() { pool_->Unbind(); }

Tweens& Tweens::Manager() {
    static Tweens manager;
    // Repeated on every access, because the engine may have been made, or replaced, since the last
    // one.
    manager.EnsureBound();
    return manager;
}

void Tweens::EnsureBound() {
    if (!pool_->Bound()) pool_->Bind();
}

bool Tweens::IsBound() const { return pool_->Bound(); }
int Tweens::ActiveCount() const { return pool_->ActiveCount(); }
std::size_t Tweens::Capacity() const { return pool_->Capacity(); }
void Tweens::Reserve(std::size_t records) { pool_->Reserve(records); }

}  // namespace engine
