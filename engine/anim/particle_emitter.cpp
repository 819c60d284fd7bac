/*
 * Runs one play of particles at a time: Play rolls each particle's random values up front, Advance
 * moves the play clock, births what is due, poses the living and ends the expired, and DrawAt
 * paints what was last posed. Particles lie in birth order, so the first emitted_ of them are born
 * and the rest up to total_ still wait. Callbacks run in the middle of a step and may start or
 * stop plays themselves, so serial_ numbers the plays and lets the code see afterwards whether its
 * own play is still the current one.
 */
#include "engine/anim/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/kept_call.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

ParticleEmitter::ParticleEmitter() {
    particles_.reserve(32);
    ending_.reserve(32);
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::OnEnable() {
    hook_.Add([this] { Advance(FrameStep(unscaledTime)); });
    // Runs on each enable, so with playOnEnable set a play held by a disable is cleared, its due
    // callbacks fired, and a new one begun.
    if (playOnEnable) Play();
}

// A disabled emitter holds its play and goes on when enabled again; it never calls out while
// its object is being torn down.
void ParticleEmitter::OnDisable() { hook_.Remove(); }

void ParticleEmitter::SetAttractor(std::function<Vector2()> position) {
    attractorObject_.Reset();
    attractor_ = std::move(position);
}

void ParticleEmitter::SetAttractor(GameObject* target) {
    // The handle gives null once the object is gone, which lets the function below fall back to
    // lastTarget_; a raw pointer would dangle.
    attractorObject_ = HandleOf(target);
    if (!target) {
        attractor_ = nullptr;
        return;
    }
    // A target destroyed mid-flight leaves the particles heading for where it was.
    attractor_ = [this] {
        if (GameObject* g = attractorObject_.Get()) {
            const Vector3 p = g->transform().Position();
            lastTarget_ = {p.x, p.y};
        }
        return lastTarget_;
    };
}

void ParticleEmitter::ClearAttractor() {
    attractorObject_.Reset();
    attractor_ = nullptr;
}

void ParticleEmitter::SetOrigin(std::function<Vector2()> position) { origin_ = std::move(position); }

Vector2 ParticleEmitter::Origin() const {
    if (origin_) return origin_();
    const Vector3 p = transform().Position();
    return {p.x, p.y};
}

// Leaves `out` alone when there is no attractor. Advance asks once per step, so all particles of a
// step head for the same point.
bool ParticleEmitter::ReadTarget(Vector2& out) {
    if (!attractor_) return false;
    out = attractor_();
    return true;
}

// ---- plays ----

void ParticleEmitter::Play() {
    if (playing_) {
        Stop(ParticleStop::Clear);
        if (playing_) return;  // a handler of the old play started one already
    }
    // An Advance or Finish still on the stack beneath a handler sees by the new number that its
    // play is over.
    ++serial_;
    const ParticleSettings& s = settings;
    if (s.count > 0 && !Drawables::Has(s.drawable))
        Log::Warning("Particles on '" + gameObject()->name + "' draw unknown drawable '" + s.drawable + "'");
    total_ = std::max(0, s.count);
    // The pool only grows; a smaller play uses the first total_ entries.
    if (static_cast<int>(particles_.size()) < total_) particles_.resize(static_cast<std::size_t>(total_));
    if (static_cast<int>(ending_.capacity()) < total_) ending_.reserve(static_cast<std::size_t>(total_));
    Random& rng = Random::Shared();
    // Swapped or negative limits still give a valid range: 1.2 and 0.9 become 0.9 to 1.2, and -1
    // and -0.5 become 0 to 0.
    const float lifeMin = std::max(0.0f, std::min(s.lifetimeMin, s.lifetimeMax));
    const float lifeMax = std::max(lifeMin, s.lifetimeMax);
    for (int i = 0; i < total_; ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p = Particle{};
        // At rate 10, particle 3 is due at 0.3 s. Births never decrease with i, which lets the
        // birth loops stop at the first particle not yet due.
        p.birth = s.rate > 0 ? static_cast<float>(i) / s.rate : 0.0f;
        p.life = rng.Range(lifeMin, lifeMax);
        const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
        // The square root spreads the points evenly over the disc; a plain random radius would
        // crowd them at the middle.
        const float r = s.spawnRadius * std::sqrt(rng.Value());
        p.offset = {std::cos(a) * r, std::sin(a) * r};
        // Throw mostly away from the spawn point, spread evenly round the circle.
        const float b = (static_cast<float>(i) + rng.Range(0.0f, 0.8f)) / static_cast<float>(std::max(total_, 1)) *
                        2.0f * Mathf::PI;
        const float d = rng.Range(std::min(s.spreadMin, s.spreadMax), std::max(s.spreadMin, s.spreadMax));
        p.burst = {std::cos(b) * d, std::sin(b) * d};
        p.size = rng.Range(std::min(s.sizeMin, s.sizeMax), std::max(s.sizeMin, s.sizeMax));
        p.rotation = rng.Range(-25.0f, 25.0f);
        p.spin = rng.Range(std::min(s.spinMin, s.spinMax), std::max(s.spinMin, s.spinMax));
        p.turnPhase = rng.Value();
    }
    playTime_ = 0;
    // 12 particles at rate 10 are all born by 1.1 s; with lives up to 1.2 s the play ends by 2.3
    // s.
    endTime_ = (s.rate > 0 && total_ > 0 ? static_cast<float>(total_ - 1) / s.rate : 0.0f) + lifeMax;
    emitted_ = alive_ = ended_ = arrivals_ = 0;
    firstFired_ = false;
    playing_ = true;
    // A burst is born at once, so its counts read right straight after Play.
    for (int i = 0; i < total_ && particles_[static_cast<std::size_t>(i)].birth <= 0; ++i)
        Birth(particles_[static_cast<std::size_t>(i)]);
}

void ParticleEmitter::Stop(ParticleStop how) {
    if (!playing_) return;
    if (how == ParticleStop::Finish) {
        // Forgets the unborn: with 5 of 12 emitted, total_ becomes 5 and Advance ends the play on
        // the fifth end. If none are alive, no later end would do it, so Finish is called here.
        total_ = emitted_;
        if (alive_ == 0) Finish();
        return;
    }
    // These count neither as ended nor as arrived.
    for (int i = 0; i < total_; ++i) particles_[static_cast<std::size_t>(i)].alive = false;
    alive_ = 0;
    total_ = emitted_;
    Finish();
}

void ParticleEmitter::Birth(Particle& p) {
    p.born = true;
    p.alive = true;
    // The origin is asked at each birth, so a stream follows a moving emitter while particles
    // already born keep their spawn point.
    p.spawn = Origin() + p.offset;
    p.position = p.spawn;
    ++emitted_;
    ++alive_;
}

// A disable counts only if the emitter was active when the step began, so calling Advance by hand
// on a disabled emitter still runs a full step.
bool ParticleEmitter::Unchanged(unsigned serial) const {
    return serial == serial_ && playing_ && !IsDestroyed() && (!advancingEnabled_ || IsActiveAndEnabled());
}

bool ParticleEmitter::Finish() {
    const unsigned serial = serial_;
    // Cleared before any callback, so a handler that calls Play gets a new play instead of
    // stopping this one again.
    playing_ = false;
    if (!firstFired_) {
        firstFired_ = true;
        if (onFirstParticle) CallKept(onFirstParticle);
        if (serial != serial_) return false;
    }
    if (onLastParticle) CallKept(onLastParticle);
    return serial == serial_;
}

void ParticleEmitter::Pose(Particle& p, float age, bool attracted, Vector2 target) const {
    const ParticleSettings& s = settings;
    const float u = p.life > 0 ? Mathf::Clamp01(age / p.life) : 1.0f;
    const float burstT = s.spreadFraction > 0 ? Easing::Evaluate(s.spreadEase, u / s.spreadFraction) : 1.0f;
    const Vector2 thrown = p.spawn + p.burst * burstT;
    const float pop = s.popFraction > 0 ? Easing::Evaluate(Ease::OutBack, u / s.popFraction) : 1.0f;
    float shrink = 0;
    if (attracted) {
        const float from = Mathf::Clamp01(s.attractFraction);
        // With attractFraction 0.4, u of 0.7 gives v of 0.5. A fraction of 1 leaves no time to
        // fly, so v jumps to 1 at the end instead of dividing by zero.
        const float v = from < 1 ? Mathf::Clamp01((u - from) / (1 - from)) : (u >= 1 ? 1.0f : 0.0f);
        const float e = Easing::Evaluate(s.attractEase, v);
        p.position = thrown + (target - thrown) * e;
        shrink = e;
        p.alpha = Mathf::Clamp01(s.popFraction > 0 ? u / (s.popFraction * 0.5f) : 1.0f);
    } else {
        // Gravity counts from the end of the burst: a life of 1 s, spreadFraction 0.35 and age
        // 0.55 give 0.2 s of fall, which is 18 pixels at gravity 900.
        const float after = std::max(0.0f, age - s.spreadFraction * p.life);
        p.position = thrown + Vector2{0, 0.5f * s.gravity * after * after};
        const float fadeFrom = 1 - Mathf::Clamp01(s.fadeFraction);
        shrink = fadeFrom < 1 ? Mathf::Clamp01((u - fadeFrom) / (1 - fadeFrom)) : 0.0f;
        const float in = Mathf::Clamp01(s.popFraction > 0 ? u / (s.popFraction * 0.5f) : 1.0f);
        p.alpha = in * (1 - shrink);
    }
    p.scale = pop * (1 + (s.endScale - 1) * shrink);
    p.scaleX = s.turnSpeed > 0
                   ? std::max(0.18f, std::fabs(std::cos(2.0f * Mathf::PI * (p.turnPhase + s.turnSpeed * age))))
                   : 1.0f;
}

void ParticleEmitter::Advance(float seconds) {
    if (!playing_) return;
    advancingEnabled_ = IsActiveAndEnabled();
    const unsigned serial = serial_;
    playTime_ += std::max(0.0f, seconds);

    // Births come before the end check, so a particle born and expired within one long step is
    // still counted and reported.
    for (int i = emitted_; i < total_; ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        if (p.birth > playTime_) break;
        Birth(p);
    }
    Vector2 target{};
    const bool attracted = ReadTarget(target);
    ending_.clear();
    for (int i = 0; i < total_; ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        if (!p.alive) continue;
        const float age = playTime_ - p.birth;
        if (age >= p.life) ending_.push_back(i);
        else Pose(p, age, attracted, target);
    }
    // Ends in the order they happened within the step, so a long frame keeps first before last.
    std::sort(ending_.begin(), ending_.end(), [this](int a, int b) {
        const Particle& pa = particles_[static_cast<std::size_t>(a)];
        const Particle& pb = particles_[static_cast<std::size_t>(b)];
        const float ea = pa.birth + pa.life, eb = pb.birth + pb.life;
        return ea != eb ? ea < eb : a < b;
    });
    for (int i : ending_) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.alive = false;
        --alive_;
        ++ended_;
        if (attracted) {
            p.position = target;
            const int arrival = arrivals_++;
            if (onParticleArrived) {
                CallKept(onParticleArrived, arrival);
                if (!Unchanged(serial)) return;
            }
        }
        if (!firstFired_) {
            // Set before the call, so a handler that calls Stop does not make Finish fire it a
            // second time.
            firstFired_ = true;
            if (onFirstParticle) {
                CallKept(onFirstParticle);
                if (!Unchanged(serial)) return;
            }
        }
        if (ended_ >= total_ && emitted_ >= total_) {
            Finish();
            return;
        }
    }
    // Nothing to wait for: a play of no particles ends when one of particles would have.
    if (total_ == 0 && playTime_ >= endTime_) Finish();
}

// ---- drawing ----

void ParticleEmitter::DrawAt(Renderer& renderer, const Affine2& placement) {
    if (alive_ == 0) return;
    const ParticleSettings& s = settings;
    renderer.PushTransform(placement);
    for (int i = 0; i < total_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        // Also passes over particles born but not yet posed, whose scale is still 0.
        if (!p.alive || p.alpha <= 0.002f || p.scale <= 0.001f) continue;
        const float size = p.size * p.scale;
        if (s.glow.a > 0) {
            const Color inner = Palette::WithAlpha(s.glow, s.glow.a * p.alpha);
            const Color outer = Palette::WithAlpha(s.glow, 0.0f);
            renderer.FillCircle(p.position, size * 0.85f, Fill::Radial(p.position, size * 0.85f, inner, outer));
        }
        const float angle = p.rotation + p.spin * (playTime_ - p.birth);
        renderer.PushTransform(Affine2::Translate(p.position) * Affine2::Rotate(angle) *
                               Affine2::Scale(Vector2{p.scaleX, 1.0f}));
        const Color tint = Palette::WithAlpha(s.tint, s.tint.a * p.alpha);
        Drawables::Draw(renderer, s.drawable, Rect::FromCenter({0, 0}, {size, size}), tint);
        renderer.PopTransform();
    }
    renderer.PopTransform();
}

void ParticleEmitter::Draw(Renderer& renderer) { DrawAt(renderer, Affine2::Identity()); }

}  // namespace engine
