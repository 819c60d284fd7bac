#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// xorshift32: the same noise on every run, so a clip is the same buffer every time.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Partials as (ratio, weight, how fast the partial fades relative to the note).
struct Partial {
    double ratio;
    double weight;
    double fade;
};
constexpr Partial BellPartials[] = {{1.0, 1.0, 0.0}, {2.0, 0.45, 2.0}, {3.0, 0.2, 4.0}, {4.0, 0.1, 6.0}};
constexpr Partial GlassPartials[] = {{1.0, 1.0, 0.0}, {2.76, 0.55, 3.0}, {5.40, 0.3, 6.0}, {8.93, 0.15, 10.0}};

template <std::size_t N>
double Partials(const Partial (&partials)[N], double phase, double t) {
    double sum = 0.0, total = 0.0;
    for (const Partial& p : partials) {
        sum += p.weight * std::exp(-p.fade * t) * std::sin(phase * p.ratio);
        total += p.weight;
    }
    return sum / total;
}

double Oscillator(Wave wave, double phase, double t, Noise& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Triangle: return 2.0 / std::numbers::pi * std::asin(std::sin(phase));
        case Wave::Square: return std::tanh(4.0 * std::sin(phase)) / std::tanh(4.0);
        case Wave::Saw: {
            // Band-limited by hand: a few harmonics are plenty at these pitches and never alias.
            double sum = 0.0;
            for (int k = 1; k <= 8; ++k) sum += std::sin(phase * k) / k;
            return 0.55 * sum;
        }
        case Wave::Noise: return noise.Next();
        case Wave::Bell: return Partials(BellPartials, phase, t);
        case Wave::Glass: return Partials(GlassPartials, phase, t);
    }
    return 0.0;
}

// Exponential glide from `from` to `to` over the held part of the note.
double Glide(double from, double to, double t, double length) {
    if (to <= 0.0 || to == from || length <= 0.0) return from;
    return from * std::pow(to / from, std::clamp(t / length, 0.0, 1.0));
}

double Envelope(const Note& n, double t) {
    double a = n.attack > 0.0 && t < n.attack ? t / n.attack : 1.0;
    double d = n.decay > 0.0 ? std::exp(-t / n.decay) : 1.0;
    double r = 1.0;
    if (t > n.length) {
        double k = n.release > 0.0 ? 1.0 - (t - n.length) / n.release : 0.0;
        r = k > 0.0 ? k * k : 0.0;
    }
    return a * d * r;
}

void Render(const Note& n, std::uint32_t seed, bool loop, int sampleRate, std::vector<float>& out) {
    const auto size = static_cast<std::int64_t>(out.size());
    if (size == 0) return;
    const auto first = static_cast<std::int64_t>(std::llround(n.start * sampleRate));
    const auto count = static_cast<std::int64_t>(std::ceil((n.length + n.release) * sampleRate));
    Noise noise{(seed * 2654435761u) | 1u};  // xorshift must never start at zero
    double phase = 0.0, filtered = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= size) {
            if (!loop) break;
            at %= size;
        }
        const double t = static_cast<double>(i) / sampleRate;
        double x = Oscillator(n.wave, phase, t, noise);
        phase += TwoPi * Glide(n.freq, n.freqEnd, t, n.length) / sampleRate;
        if (n.cutoff > 0.0) {
            const double fc = Glide(n.cutoff, n.cutoffEnd, t, n.length);
            filtered += (1.0 - std::exp(-TwoPi * fc / sampleRate)) * (x - filtered);
            x = filtered;
        }
        out[static_cast<std::size_t>(at)] += static_cast<float>(x * Envelope(n, t) * n.gain);
    }
}

}  // namespace

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

AudioClip Synthesize(const ClipRecipe& recipe, int sampleRate, const std::atomic<bool>* cancel) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = sampleRate;
    clip.seamless = recipe.loop;
    clip.samples.assign(static_cast<std::size_t>(std::max(0.0, recipe.length) * sampleRate), 0.0f);

    // Seeded by the name (FNV-1a), so two clips never share a noise stream.
    std::uint32_t seed = 2166136261u;
    for (char c : recipe.name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    for (const Note& n : recipe.notes) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        Render(n, seed++, recipe.loop, sampleRate, clip.samples);
    }

    const float peak = clip.Peak();
    if (peak > 0.0f) {
        const float scale = recipe.peak / peak;
        for (float& s : clip.samples) s *= scale;
    }
    if (!recipe.loop) {
        // A short fade at the tail, so a note cut by the clip's end does not click.
        const std::size_t fade = std::min<std::size_t>(clip.samples.size(), sampleRate / 100);
        for (std::size_t i = 0; i < fade; ++i)
            clip.samples[clip.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return clip;
}

}  // namespace engine
