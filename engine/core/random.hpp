#pragma once
// The one seedable random source of the game. Every draw in game code goes through Random::Shared().
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x6A09E667F3BCC908ull) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    // Float in [min, max], both ends included.
    float Range(float min, float max) {
        if (max <= min) return min;
        float t = static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
        return min + (max - min) * t;
    }
    float Value() { return Range(0.0f, 1.0f); }
    std::uint64_t NextSeed() { return engine_(); }
    std::mt19937_64& Engine() { return engine_; }

    static Random& Shared();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
