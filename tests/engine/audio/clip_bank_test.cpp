// The window's clips are made off the start-up path and kept in the data folder; until a clip
// exists its sound plays as silence under the same name, and a damaged copy is made again.
#include "engine/audio/clip_bank.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/sound_palette.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using engine::ClipBank;
using engine::SoundPalette;

class ClipBankTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the shared bank lets go of the folder
    // before the folder is removed.
    void TearDown() override { ClipBank::Instance().Reset(); }
    test_support::TempFolder temp{"glasspin_clips"};
};

TEST_F(ClipBankTest, BackgroundClipsMatchTheRenderedOnesAndAreCached) {
    ClipBank& bank = ClipBank::Instance();
    bank.StartBackground(temp.path);
    const auto early = bank.Get("tap_tick");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->name, "tap_tick") << "a stand-in keeps its name, so what was played is known";
    bank.WaitUntilReady();
    EXPECT_TRUE(bank.AllReady());
    for (const engine::ClipRecipe& recipe : SoundPalette::Recipes()) {
        const auto clip = bank.Get(recipe.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(ClipBank::IsStandIn(*clip)) << recipe.name;
        // The palette renders the same recipe directly, which makes it the measure for what the
        // worker produced.
        EXPECT_EQ(clip->samples, SoundPalette::Get(recipe.name)->samples) << recipe.name;
        EXPECT_TRUE(std::filesystem::exists(ClipBank::CacheFile(temp.path, recipe))) << recipe.name;
    }
    EXPECT_EQ(bank.Get("no_such_clip"), nullptr);
}

TEST_F(ClipBankTest, ACachedCopyIsReadAndADamagedOneIsMadeAgain) {
    const engine::ClipRecipe& recipe = SoundPalette::Recipes().front();
    const auto file = ClipBank::CacheFile(temp.path, recipe);
    engine::AudioClip marked;
    marked.name = recipe.name;
    // Three samples that stand apart from the rendered sound. If the bank returns them, it read
    // the file and did not render the recipe again.
    marked.samples = {0.25f, -0.25f, 0.5f};
    ASSERT_TRUE(ClipBank::WriteCached(file, marked));
    const engine::ClipRecipe& second = SoundPalette::Recipes()[1];
    const auto damaged = ClipBank::CacheFile(temp.path, second);
    ASSERT_TRUE(ClipBank::WriteCached(damaged, marked));
    // Cuts two bytes off a complete file, as an interrupted write might. The bank has to notice
    // and render the clip instead of playing what is left.
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 2);
    const auto stale = temp.path / "old_clip-0000000000000000.pcm";
    std::ofstream(stale) << "left by an older build";

    ClipBank& bank = ClipBank::Instance();
    // All three files are in place before this call, because the worker looks at the folder once
    // it starts.
    bank.StartBackground(temp.path);
    bank.WaitUntilReady();
    EXPECT_EQ(bank.Get(recipe.name)->samples, marked.samples) << "the copy on disk was used";
    EXPECT_EQ(bank.Get(second.name)->samples, SoundPalette::Get(second.name)->samples) << "a short file is not trusted";
    EXPECT_FALSE(std::filesystem::exists(stale)) << "copies no recipe uses are removed";
}

TEST_F(ClipBankTest, TheCacheFileChangesWithTheRecipe) {
    // A copy, so the change below does not reach the palette's own recipe.
    engine::ClipRecipe recipe = SoundPalette::Recipes().front();
    const auto before = ClipBank::CacheFile(temp.path, recipe);
    // One note moved by 1.0 is enough to change the file's name. A changed recipe therefore never
    // picks up the sound cached for the old one.
    recipe.notes.front().freq += 1.0;
    EXPECT_NE(ClipBank::CacheFile(temp.path, recipe), before);
}

TEST_F(ClipBankTest, WithoutAnOutputClipsKeepTheirNameAndLengthButNotTheirSamples) {
    ClipBank& bank = ClipBank::Instance();
    bank.StartBackground(temp.path);
    // Let go while the worker runs: the clips made before and those made after alike.
    bank.KeepSamples(false);
    bank.WaitUntilReady();
    for (const engine::ClipRecipe& recipe : SoundPalette::Recipes()) {
        const auto rendered = SoundPalette::Get(recipe.name);
        const auto clip = bank.Get(recipe.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(ClipBank::IsStandIn(*clip)) << recipe.name << ": a clip let go is no stand-in";
        EXPECT_TRUE(clip->samples.empty()) << recipe.name;
        // Length() still gives the number of samples the clip had, where samples.size() would now
        // be 0. Anything that times a sound has to go by the former.
        EXPECT_EQ(clip->Length(), rendered->samples.size()) << recipe.name;
        EXPECT_DOUBLE_EQ(clip->Duration(), rendered->Duration()) << recipe.name;
        EXPECT_EQ(clip->seamless, rendered->seamless) << recipe.name;
        // The cache still gets the whole clip, for a run that has an output.
        const auto cached = ClipBank::ReadCached(ClipBank::CacheFile(temp.path, recipe), recipe.name);
        // The next line reads through this pointer, and ReadCached gives null when it has no
        // usable file.
        ASSERT_NE(cached, nullptr) << recipe.name;
        EXPECT_EQ(cached->samples, rendered->samples) << recipe.name;
    }

    // An output after all: the clips come back whole, from the cache.
    bank.KeepSamples(true);
    // The samples are fetched again in the background; reading before this returns could still
    // find clips without them.
    bank.WaitUntilReady();
    for (const engine::ClipRecipe& recipe : SoundPalette::Recipes())
        EXPECT_EQ(bank.Get(recipe.name)->samples, SoundPalette::Get(recipe.name)->samples) << recipe.name;
}

TEST_F(ClipBankTest, SilentModeRendersNothing) {
    ClipBank& bank = ClipBank::Instance();
    bank.UseSilent();
    const auto clip = bank.Get("loop_home");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(ClipBank::IsStandIn(*clip));
    EXPECT_EQ(clip->name, "loop_home");
    EXPECT_EQ(bank.Get("no_such_clip"), nullptr);
}

}  // namespace
