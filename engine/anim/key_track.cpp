/*
 * Keeps keys sorted by time as they are added, which lets evaluation find the two around a given
 * time by binary search and blend them.
 */
#include "engine/anim/key_track.hpp"

#include <algorithm>

namespace engine {

void KeyTrack::Add(float time, Vector3 value, KeyCurve curve) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const VectorKey& k, float t) { return k.time < t; });
    // Only an exactly equal time replaces a key, so no two keys share one.
    if (at != keys_.end() && at->time == time) {
        *at = {time, value, curve};
        return;
    }
    keys_.insert(at, VectorKey{time, value, curve});
}

void KeyTrack::MakeSteps() {
    for (VectorKey& k : keys_) k.curve = KeyCurve::Step();
}

Vector3 KeyTrack::Evaluate(float time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the one before it exists because of the checks above.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const VectorKey& k) { return t < k.time; });
    const VectorKey& b = *next;
    const VectorKey& a = *(next - 1);
    // At b's own time the search has already moved past b, so the jump falls exactly on the key.
    if (b.curve.kind == KeyCurve::Kind::Step) return a.value;
    const float span = b.time - a.time;
    // Between keys at 0.2 and 0.6, time 0.3 gives u = 0.25. The blend is unclamped so that eases
    // such as OutBack can overshoot.
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, Easing::Evaluate(b.curve.ease, u));
}

}  // namespace engine
