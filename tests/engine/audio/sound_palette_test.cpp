/*
 * Checks the palette's clips as plain sample data, without opening an audio device. The names
 * listed by the recipes feed a parameterised suite, so a new recipe is tested for level, length
 * and ending without any change here. The name prefix decides whether a clip is held to the limits
 * for music or to those for effects. The remaining tests look at the palette as a whole: unique
 * names, shared clips and no two that sound alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_palette.hpp"

namespace {

using engine::SoundPalette;

// Searching backwards from position 0 can only match at the very start, so this is a prefix test:
// "loop_home" gives 0, and a name with "loop_" further in gives npos.
bool IsMusic(const std::string& name) { return name.rfind("loop_", 0) == 0; }

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const engine::ClipRecipe& r : SoundPalette::Recipes()) names.push_back(r.name);
    return names;
}

// Correlation over the shorter clip's length (every few samples is plenty): near 1 means the
// same sound.
double Correlation(const engine::AudioClip& a, const engine::AudioClip& b) {
    const std::size_t n = std::min(a.samples.size(), b.samples.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; i += 3) {
        ab += static_cast<double>(a.samples[i]) * b.samples[i];
        aa += static_cast<double>(a.samples[i]) * a.samples[i];
        bb += static_cast<double>(b.samples[i]) * b.samples[i];
    }
    // Dividing by both energies cancels loudness: if b is a doubled, ab is 2aa and bb is 4aa,
    // giving 2aa / 2aa = 1. A clip that is silent over the compared stretch would divide by zero,
    // so it counts as unrelated.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

class EveryClip : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(EveryClip, IsAudibleSoftAndOfASaneLength) {
    const auto clip = SoundPalette::Get(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, GetParam());
    EXPECT_EQ(clip->sampleRate, engine::SynthSampleRate);
    EXPECT_GE(clip->Peak(), 0.3f) << "audible";
    EXPECT_LE(clip->Peak(), 0.55f) << "soft, with headroom for overlapping sounds";
    EXPECT_GT(clip->Rms(), 0.01f) << "more than a blip of sound";
    // ASSERT stops at the first bad sample, where EXPECT would report a failure for each one.
    for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
    if (IsMusic(GetParam())) {
        EXPECT_TRUE(clip->seamless);
        EXPECT_GE(clip->Duration(), 6.0) << "a few bars";
        EXPECT_LE(clip->Duration(), 20.0);
        // The join of the loop is as smooth as any other step of the wave.
        EXPECT_LT(std::fabs(clip->samples.front() - clip->samples.back()), 0.05f);
    } else {
        EXPECT_FALSE(clip->seamless);
        EXPECT_GE(clip->Duration(), 0.04);
        EXPECT_LE(clip->Duration(), 1.5) << "effects stay short";
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << "ends in silence, no click";
    }
}

// The clip's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Palette, EveryClip, ::testing::ValuesIn(AllNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SoundPalette, HasEffectsAndTwoMusicLoopsUnderUniqueNames) {
    const std::vector<std::string> names = AllNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), IsMusic), 2);
    EXPECT_GT(names.size(), 2u);
}

TEST(SoundPalette, ClipsAreRenderedOnceAndShared) {
    const auto first = SoundPalette::Get("glass_ping");
    ASSERT_NE(first, nullptr);
    // Compares pointers, so an equal clip rendered a second time would fail.
    EXPECT_EQ(SoundPalette::Get("glass_ping"), first);
    EXPECT_EQ(SoundPalette::Get("no_such_clip"), nullptr);
}

TEST(SoundPalette, EveryClipSoundsDifferentFromEveryOther) {
    const std::vector<std::string> names = AllNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto a = SoundPalette::Get(names[i]);
            const auto b = SoundPalette::Get(names[j]);
            EXPECT_NE(a->samples, b->samples) << names[i] << " / " << names[j];
            // The absolute value also catches an upside-down copy, whose correlation is -1
            // although it sounds the same.
            EXPECT_LT(std::fabs(Correlation(*a, *b)), 0.5) << names[i] << " and " << names[j] << " sound alike";
        }
}
