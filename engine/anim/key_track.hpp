#pragma once
// Keyed values over a clip's time, shared by the animator and the skeletons.
//
// A key's curve shapes the stretch that arrives at it: `Key(0.3, 1.0, Ease::OutBack)` reaches 1.0
// at 0.3 s with OutBack from the key before. A Step key holds the value before it and jumps on
// its own time. Before the first key the track reads the first value, after the last the last.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

struct KeyCurve {
    enum class Kind : std::uint8_t { Eased, Step };
    Kind kind = Kind::Eased;
    Ease ease = Ease::Linear;

    constexpr KeyCurve() = default;
    constexpr KeyCurve(Ease e) : ease(e) {}  // NOLINT: an ease is a curve
    static constexpr KeyCurve Linear() { return {}; }
    static constexpr KeyCurve Step() {
        KeyCurve c;
        c.kind = Kind::Step;
        return c;
    }
    constexpr bool operator==(const KeyCurve&) const = default;
};

struct VectorKey {
    float time = 0;
    Vector3 value{};
    KeyCurve curve{};
};

class KeyTrack {
public:
    // Keeps the keys in time order; a key at the time of another replaces it.
    void Add(float time, Vector3 value, KeyCurve curve = {});
    // Every key becomes a step (flags never blend).
    void MakeSteps();
    Vector3 Evaluate(float time) const;

    bool Empty() const { return keys_.empty(); }
    const std::vector<VectorKey>& Keys() const { return keys_; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<VectorKey> keys_;
};

}  // namespace engine
