/*
 * Checks how RandomNameSelector turns a text file into a list of names: splitting, filtering, a
 * limit on the bytes read, and an empty list when there is nothing to read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/content_root.hpp"
#include "game/home/mountain_climb.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

TEST(ClimbNamesTest, SplitsOnBlanksAndKeepsOnlyNamesTheFontDraws) {
    // A name with a letter the font lacks is dropped whole, not shortened, and so is the overlong
    // run of A's. Apostrophes and hyphens are kept.
    const auto names = RandomNameSelector::Split("  Ava\tBen\r\n\nZo\xC3\xAB O'Neil Anne-Marie \xE6\x97\xA5 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA ");
    EXPECT_EQ(names, (std::vector<std::string>{"Ava", "Ben", "O'Neil", "Anne-Marie"}));
    EXPECT_TRUE(RandomNameSelector::Split("").empty());
}

TEST(ClimbNamesTest, AMissingEmptyOrHugeFileIsTolerated) {
    test_support::TempFolder dir{"glasspin_names"};
    RandomNameSelector missing;
    missing.Load(dir.path / "Names.txt");
    EXPECT_TRUE(missing.namesList.empty());
    engine::Random random(1);
    // With no names to draw from, the result is an empty string.
    EXPECT_EQ(missing.GetRandomName(random), "");

    { std::ofstream(dir.path / "empty.txt"); }
    RandomNameSelector empty;
    empty.Load(dir.path / "empty.txt");
    EXPECT_TRUE(empty.namesList.empty());

    {
        // The enclosing block closes the stream, so the text is on disk before Load reads it.
        std::ofstream out(dir.path / "huge.txt");
        for (int i = 0; i < 40000; ++i) out << "Name ";
    }
    RandomNameSelector huge;
    huge.Load(dir.path / "huge.txt");
    EXPECT_FALSE(huge.namesList.empty());
    // "Name " takes five bytes, so kMaxBytes / 5 is the most that fits.
    EXPECT_LE(huge.namesList.size(), RandomNameSelector::kMaxBytes / 5);
    // A name cut off at the limit must not appear as a stub such as "Na".
    for (const std::string& n : huge.namesList) EXPECT_EQ(n, "Name");
}

TEST(ClimbNamesTest, TheShippedListNamesNineOpponents) {
    RandomNameSelector shipped;
    shipped.Load(ContentRoot() / "Names.txt");
    // The climb has nine opponents.
    EXPECT_GE(shipped.namesList.size(), 9u);
}

}  // namespace
}  // namespace glasspin
