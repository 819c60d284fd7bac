/*
 * Renders small recipes and measures the samples that come out: pitch by counting zero crossings,
 * level by the peak, and wrapping by the summed magnitude of a stretch. The sample positions
 * assume 44100 samples per second, so 4410 of them are a tenth of a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "engine/audio/synth.hpp"

namespace {

using engine::ClipRecipe;
using engine::Note;
using engine::Wave;

// Upward zero crossings per second: the pitch of a plain tone.
double MeasuredHz(const engine::AudioClip& clip, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f) ++crossings;
    // Crossings divided by the window's length in seconds: 800 crossings in 35280 samples at 44100
    // per second are 800 / 0.8 s = 1000 Hz.
    return crossings * static_cast<double>(clip.sampleRate) / static_cast<double>(to - from);
}

}  // namespace

TEST(Synth, MidiNotesMapToConcertPitch) {
    EXPECT_DOUBLE_EQ(engine::MidiToHz(69), 440.0);
    // Twelve notes up is an octave and doubles the pitch, and 60 is nine notes below 69, which
    // gives 440 / 2^(9/12).
    EXPECT_NEAR(engine::MidiToHz(81), 880.0, 1e-9);
    EXPECT_NEAR(engine::MidiToHz(60), 261.6256, 1e-3);
}

TEST(Synth, ToneHasItsPitchAndTheRecipesPeak) {
    ClipRecipe recipe{"tone", 1.0, false, 0.3f, {{.length = 0.9, .freq = 1000, .release = 0.05}}};
    const engine::AudioClip clip = engine::Synthesize(recipe);
    ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(clip.sampleRate));
    EXPECT_NEAR(clip.Peak(), 0.3f, 1e-4f);
    // The window runs from 0.1 s to 0.9 s, where one crossing more or less shifts the result by
    // 1.25 Hz, well within the tolerance.
    EXPECT_NEAR(MeasuredHz(clip, 4410, 39690), 1000.0, 5.0);
    EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-6f) << "the tail fades so the clip ends without a click";
}

TEST(Synth, GlideMovesThePitch) {
    ClipRecipe recipe{"glide", 1.0, false, 0.5f, {{.length = 1.0, .freq = 400, .freqEnd = 1600}}};
    const engine::AudioClip clip = engine::Synthesize(recipe);
    const double early = MeasuredHz(clip, 0, 4410);
    const double late = MeasuredHz(clip, 39690, 44100);
    EXPECT_LT(early, 600.0);
    EXPECT_GT(late, 1300.0);
}

TEST(Synth, LoopingClipWrapsItsTailIntoItsHead) {
    // A note that starts near the end rings on past it.
    const Note late{.start = 0.9, .length = 0.3, .freq = 500, .release = 0.01};
    // The note lasts from 0.9 to 1.2 s in a clip of 1 s, so 0.2 s of it is left over and lands at
    // the loop's head.
    const engine::AudioClip looped = engine::Synthesize({"loop", 1.0, true, 0.5f, {late}});
    const engine::AudioClip cut = engine::Synthesize({"cut", 1.0, false, 0.5f, {late}});
    auto energy = [](const engine::AudioClip& c, std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += std::fabs(c.samples[i]);
        return sum;
    };
    EXPECT_GT(energy(looped, 0, 4410), 100.0);
    EXPECT_EQ(energy(cut, 0, 4410), 0.0);
}

TEST(Synth, SameRecipeRendersTheSameBuffer) {
    ClipRecipe recipe{"noise", 0.2, false, 0.5f, {{.length = 0.15, .freq = 1, .wave = Wave::Noise, .cutoff = 3000}}};
    // Two separate renders must match sample for sample, so the noise has to be repeatable.
    EXPECT_EQ(engine::Synthesize(recipe).samples, engine::Synthesize(recipe).samples);
}
