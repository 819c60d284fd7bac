/*
 * Flies a transform along a curve to a world point, then notifies the listeners once and destroys
 * the particle's object. Move turns the curve into a dense list of points with running lengths,
 * and a tween from 0 to 1 feeds Place, which looks up the point at that share of the length.
 * Arrival, a killed tween and destruction all end in RaiseArrival, where flying_ lets only the
 * first through.
 */
#include "game/core/reward_particle.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"
#include "game/core/path_utils.hpp"

namespace glasspin {
namespace {

// Points per curve segment when the Catmull-Rom path is flattened for an even speed.
constexpr int kPathResolution = 10;

// Gives p1 at t = 0 and p2 at t = 1, so consecutive segments meet exactly at the control points;
// p0 and p3 only shape the bend.
engine::Vector3 CatmullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

engine::Vector3 RewardParticle::WorldPointOf(engine::Transform& t) {
    if (auto* rect = t.gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vector2 p = rect->WorldMatrix().Apply({0, 0});
        return {p.x, p.y, 0};
    }
    return t.Position();
}

void RewardParticle::PlaceAtWorld(engine::Transform& t, engine::Vector3 world) {
    auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        t.SetPosition(world);
        return;
    }
    // The rect transform owns the local position: move its anchored position by the offset
    // expressed in the parent's space.
    engine::Affine2 toParent;
    engine::RectTransform* parent = rect->ParentRect();
    // Without a parent rect, or with a parent matrix that cannot be inverted, the world offset is
    // applied unconverted.
    if (!parent || !engine::detail::Invert(parent->WorldMatrix(), toParent)) toParent = engine::Affine2::Identity();
    const engine::Vector3 now = WorldPointOf(t);
    // Both points go through the same matrix, so its translation cancels and only the offset
    // remains.
    const engine::Vector2 delta = toParent.Apply({world.x, world.y}) - toParent.Apply({now.x, now.y});
    rect->SetAnchoredPosition(rect->AnchoredPosition() + delta);
}

void RewardParticle::Move(engine::Vector3 end) {
    static const ParticleConfig kDefaults;
    const ParticleConfig& c = config ? *config : kDefaults;
    engine::Transform& t = target ? *target : transform();
    // Drawn anew on each call, so particles sharing a config can fly different curves.
    const float centerWeight = c.centerWeight.GetRandom();
    const float downWeight = c.downWeight.GetRandom();
    const engine::Vector3 start = WorldPointOf(t);
    std::vector<engine::Vector3> points = PathUtils::SankCurveXY(start, end, c.resolution, downWeight, centerWeight);
    if (points.empty()) points = {start, end};

    path_.clear();
    lengths_.clear();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The first and last points stand in for the missing neighbours. Four points make three
        // segments, hence 31 path points with the closing one.
        const engine::Vector3 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1];
        const engine::Vector3 p3 = points[std::min(n - 1, i + 2)];
        for (int s = 0; s < kPathResolution; ++s)
            path_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kPathResolution));
    }
    path_.push_back(points.back());
    float total = 0;
    for (std::size_t i = 0; i < path_.size(); ++i) {
        if (i > 0) total += engine::Vector3::Distance(path_[i - 1], path_[i]);
        lengths_.push_back(total);
    }

    // Raised before the old tween is killed: its OnKill then sees a different number and returns,
    // instead of raising the arrival and destroying the particle that is about to fly again.
    // Listeners stay registered for the new flight.
    const std::uint64_t flight = ++flightNumber_;
    flight_.Kill();
    flying_ = true;
    progress_ = 0;
    flight_ = engine::Tween::To([this] { return progress_; }, [this](float p) { Place(p); }, 1.0f, c.moveDuration)
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(this)
                  .OnComplete([h = engine::HandleOf(this)] {
                      if (h) h->Arrive();
                  })
                  // Killed short of the end (a scene's clean-up kills every tween): it ends here.
                  .OnKill([h = engine::HandleOf(this), flight] {
                      if (!h || h->flightNumber_ != flight || !h->flying_) return;
                      h->RaiseArrival();
                      engine::Object::Destroy(h->gameObject());
                  });
    if (!c.moveAnimationCurve.Empty()) flight_.SetEase(c.moveAnimationCurve);
}

void RewardParticle::Place(float progress) {
    progress_ = progress;
    if (path_.empty()) return;
    const float want = lengths_.back() * progress;
    // Finds the first point at or past the wanted length. With lengths 0, 3, 10 and progress 0.5,
    // want is 5, i is 2 and f is 2/7 of the last piece. An ease that overshoots is held at the
    // path's ends: below 0 gives the first point, above 1 the last.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    engine::Vector3 at = path_.back();
    if (i == 0) at = path_.front();
    else if (i < path_.size()) {
        const float span = lengths_[i] - lengths_[i - 1];
        const float f = span > 0 ? (want - lengths_[i - 1]) / span : 1.0f;
        at = engine::Vector3::LerpUnclamped(path_[i - 1], path_[i], f);
    }
    PlaceAtWorld(target ? *target : transform(), at);
}

void RewardParticle::Arrive() {
    RaiseArrival();
    // Destroys the particle's own object, even when a separate target was the one moved.
    engine::Object::Destroy(gameObject());
}

void RewardParticle::RaiseArrival() {
    if (!flying_) return;
    flying_ = false;
    // Dropped before the call: a listener that destroys this particle does not raise it again.
    ParticleNotice listeners = std::move(OnReachTarget);
    OnReachTarget.Clear();
    listeners.Invoke();
}

// Destroying a particle in flight kills its tween without a callback.
void RewardParticle::OnDestroy() { RaiseArrival(); }

}  // namespace glasspin
