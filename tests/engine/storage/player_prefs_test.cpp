/*
 * Checks the static PlayerPrefs calls against two backings: the in-memory fallback that
 * Install(nullptr) puts in place, and a KeyValueStore opened on a temporary folder. The backing is
 * shared by the whole process, so the fixture resets it before and after a test to stop values
 * passing from one test to the next. The second test reads the folder through a separately opened
 * store, which shows that Save reached the file.
 */
#include <gtest/gtest.h>

#include "engine/storage/player_prefs.hpp"
#include "tests/engine/storage/storage_test_support.hpp"

using engine::KeyValueStore;
using engine::PlayerPrefs;
using storage_test::TempFolder;

namespace {

struct PlayerPrefsTest : ::testing::Test {
    void SetUp() override { PlayerPrefs::Install(nullptr); }
    void TearDown() override { PlayerPrefs::Install(nullptr); }
};

}  // namespace

TEST_F(PlayerPrefsTest, WithoutAnInstalledStoreEverythingWorksInMemory) {
    EXPECT_TRUE(PlayerPrefs::Store()->FilePath().empty());
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("GameData", "{\"levelIndex\":12}");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), "{\"levelIndex\":12}");
    // The key holds an int, and GetString does not convert it: a type mismatch gives the caller's
    // default.
    EXPECT_EQ(PlayerPrefs::GetString("level", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume") || PlayerPrefs::HasKey("GameData"));

    PlayerPrefs::SetInt("left over", 1);
    PlayerPrefs::Install(nullptr);  // a new, empty fallback
    EXPECT_FALSE(PlayerPrefs::HasKey("left over"));
}

TEST_F(PlayerPrefsTest, AnInstalledStoreGetsEveryCallAndSavesToItsFile) {
    TempFolder folder;
    {
        auto opened = KeyValueStore::Open(folder.path);
        ASSERT_TRUE(opened) << opened.error;
        // The local result goes out of scope here, so the calls below depend on what Install
        // keeps.
        PlayerPrefs::Install(opened.store);
    }
    PlayerPrefs::SetString("GameData", "saved");
    PlayerPrefs::SetInt("show_claim_battle_pass", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    // With the store swapped out, the checks below have to read the file.
    PlayerPrefs::Install(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));

    auto reopened = KeyValueStore::Open(folder.path);
    ASSERT_TRUE(reopened) << reopened.error;
    EXPECT_EQ(reopened.store->GetString("GameData"), "saved");
    EXPECT_EQ(reopened.store->GetInt("show_claim_battle_pass"), 1);
}
