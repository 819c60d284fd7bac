#pragma once
// UI particles: a burst (or a stream) of named drawings that spread out from the emitter and,
// with an attractor, then fly to the attractor's position with an ease, e.g. coins flying to the
// purse. Positions are in the space the origin and attractor are given in (canvas pixels, y down).
//
//   auto* coins = go->AddComponent<ParticleEmitter>();
//   coins->settings.count = 12;
//   coins->settings.drawable = "coin";
//   coins->SetAttractor([purse] { return purse->IconCenter(); });
//   coins->onParticleArrived = [purse](int) { purse->Bump(); };
//   coins->onLastParticle = [purse] { purse->SettleCount(); };
//   coins->Play();
//
// Event guarantees, for every play:
// - onFirstParticle and onLastParticle fire exactly once each, first before last: when the first
//   and the last particle end (arrive, or die without an attractor). With no particles both fire
//   at EndTime(); with one, both fire for it. Stop, and Play during a play, fire the ones still due.
// - onParticleArrived fires once per particle that reaches the attractor, in arrival order.
// Disabling the emitter pauses its play. Particles are pooled: a play allocates only when its count exceeds every count before it.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/frame_hook.hpp"
#include "engine/core/object.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

struct ParticleSettings {
    int count = 12;
    float rate = 0;  // particles per second; 0 emits the whole count at once
    float lifetimeMin = 0.9f;
    float lifetimeMax = 1.2f;
    float spawnRadius = 8;  // pixels around the origin
    float spreadMin = 70;   // how far the burst throws each particle, pixels
    float spreadMax = 220;
    float spreadFraction = 0.35f;  // of the life spent bursting out
    Ease spreadEase = Ease::OutCubic;
    float attractFraction = 0.4f;  // from here to the end of life a particle flies to the attractor
    Ease attractEase = Ease::InQuad;
    float gravity = 900;  // pixels/s^2, pulling unattracted particles down once their burst is over
    float sizeMin = 56;
    float sizeMax = 72;
    float popFraction = 0.12f;  // grows in (with a little overshoot) over this part of the life
    float endScale = 0.7f;      // on arrival, or at death
    float fadeFraction = 0.3f;  // unattracted particles fade out over this last part of the life
    float spinMin = -120;       // degrees per second
    float spinMax = 120;
    float turnSpeed = 0;  // turns per second of a coin-like flip about the vertical; 0 for none
    std::string drawable = "coin";
    Color tint = Color::White();
    Color glow{1.0f, 0.85f, 0.35f, 0.3f};  // a soft halo behind each particle; alpha 0 for none
};

struct Particle {
    float birth = 0;
    float life = 1;
    Vector2 offset{};  // spawn point around the origin
    Vector2 burst{};   // where the burst throws it, from the spawn point
    Vector2 spawn{};
    Vector2 position{};
    float size = 64;
    float scale = 0;
    float scaleX = 1;  // the flip
    float alpha = 0;
    float rotation = 0;
    float spin = 0;
    float turnPhase = 0;
    bool born = false;
    bool alive = false;
};

enum class ParticleStop {
    Clear,   // removes every particle at once
    Finish,  // emits no more; the ones in flight finish
};

class ParticleEmitter : public Component, public Drawable {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    ParticleSettings settings;
    bool unscaledTime = false;
    bool playOnEnable = false;

    void Play();
    void Stop(ParticleStop how = ParticleStop::Clear);
    bool IsPlaying() const { return playing_; }

    // Read each frame; a target object's world position (x, y) is used as it moves.
    void SetAttractor(std::function<Vector2()> position);
    void SetAttractor(GameObject* target);
    void ClearAttractor();
    bool HasAttractor() const { return static_cast<bool>(attractor_); }
    // Where particles are born; the object's world position (x, y) unless set.
    void SetOrigin(std::function<Vector2()> position);

    std::function<void()> onFirstParticle;
    std::function<void()> onLastParticle;
    std::function<void(int arrival)> onParticleArrived;  // 0 for the first to arrive

    // The particles of the current play (born or not yet); only alive ones are drawn.
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<std::size_t>(total_)}; }
    int AliveCount() const { return alive_; }
    int EmittedCount() const { return emitted_; }
    int EndedCount() const { return ended_; }
    int ArrivedCount() const { return arrivals_; }
    float PlayTime() const { return playTime_; }
    // When the current play ends at the latest: the last birth plus the longest life.
    float EndTime() const { return endTime_; }

    // Advances by `seconds` now, as a frame would.
    void Advance(float seconds);

    void DrawAt(Renderer& renderer, const Affine2& placement);
    void Draw(Renderer& renderer) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 Origin() const;
    bool ReadTarget(Vector2& out);
    void Birth(Particle& p);
    void Pose(Particle& p, float age, bool attracted, Vector2 target) const;
    // False when a handler started another play, stopped this one or disabled the emitter.
    bool Finish();
    bool Unchanged(unsigned serial) const;

    std::vector<Particle> particles_;
    std::vector<int> ending_;
    std::function<Vector2()> attractor_;
    std::function<Vector2()> origin_;
    Handle<GameObject> attractorObject_;
    Vector2 lastTarget_{};
    FrameHook hook_;
    float playTime_ = 0;
    float endTime_ = 0;
    int total_ = 0;
    int emitted_ = 0;
    int alive_ = 0;
    int ended_ = 0;
    int arrivals_ = 0;
    bool playing_ = false;
    bool firstFired_ = false;
    bool advancingEnabled_ = false;
    unsigned serial_ = 0;
};

}  // namespace engine
