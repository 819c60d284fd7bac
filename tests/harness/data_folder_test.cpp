// One run owns its data folder, and storage faults are not silent: what the shell does with a
// folder another run holds, a save that cannot be written and a folder removed mid-run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/storage/folder_lock.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/app_shell.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/notice_toast.hpp"
#include "game/screw/level_controller.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/folder_owner.hpp"

namespace glasspin {
namespace {

namespace fs = std::filesystem;
using harness::GameHarness;

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return files;
}

ShellSetup ShellOn(const fs::path& data) { return {data, {}, "http://127.0.0.1:9/", "off", true}; }

TEST(DataFolderTest, ASecondRunOnAnOwnedFolderQuitsWithoutTouchingIt) {
    test_support::TempFolder data("glasspin_owned");
    {
        auto opened = engine::KeyValueStore::Open(data.path / "glasspin.db");
        ASSERT_TRUE(opened.store);
        opened.store->SetString("GameData", R"({"levelIndex":17,"coinAmount":250})");
        ASSERT_TRUE(opened.store->Save());
    }
    test_support::FolderOwner owner(data.path);
    ASSERT_TRUE(owner.Owns());
    const auto before = FolderContents(data.path);

    testing::CapturedLog log;
    EXPECT_FALSE(ConnectServices(ShellOn(data.path)));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.lines.back().second.find("already running on the data folder"), std::string::npos)
        << log.lines.back().second;
    EXPECT_EQ(FolderContents(data.path), before);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GameData"));  // nothing was opened

    // The owner killed outright: its lock went with it, and the next run starts on the record.
    ASSERT_TRUE(owner.Kill());
    ASSERT_TRUE(ConnectServices(ShellOn(data.path)));
    EXPECT_NE(engine::PlayerPrefs::GetString("GameData").find("\"levelIndex\":17"), std::string::npos);
    DisconnectServices();
}

// Holds the database's write lock from another connection, so every save of the game fails
// (a root run cannot make a file read-only for itself; the save fails the same way).
class SaveBlocker {
public:
    explicit SaveBlocker(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SaveBlocker() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    bool Locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

int NoticesShowing(GameHarness& game) {
    int n = 0;
    for (NoticeToast* toast : game.World().FindObjectsOfType<NoticeToast>())
        n += toast->Message() == DataManager::kSaveFailedNotice ? 1 : 0;
    return n;
}

TEST(DataFolderTest, ASaveThatCannotBeWrittenIsToldToThePlayerOncePerRun) {
    GameHarness game;
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return CurrentLevel() != nullptr; }, 120 * 10));
    game.RunSeconds(1.0);  // the curtain opens
    ASSERT_EQ(NoticesShowing(game), 0);
    {
        SaveBlocker blocker(game.DataDir() / "glasspin.db");
        ASSERT_TRUE(blocker.Locked());
        EXPECT_FALSE(DataManager::Ins()->SaveDataAndWait());
        game.RunFrames(30);
        EXPECT_EQ(NoticesShowing(game), 1);
        EXPECT_TRUE(DataManager::Ins()->SaveFailureNoticeShown());
        EXPECT_TRUE(game.Screenshot("save_failed_notice.png"));
        game.RunSeconds(NoticeToast::TotalSeconds() + 0.5);
        EXPECT_EQ(NoticesShowing(game), 0);
        // Failing again in the same run tells nothing new, also when the failure is only seen
        // a few frames later.
        EXPECT_TRUE(DataManager::Ins()->SaveData()) << "handed to the writer";
        EXPECT_FALSE(engine::PlayerPrefs::Flush()) << "the writer could not commit it";
        game.RunFrames(30);
        EXPECT_EQ(NoticesShowing(game), 0);
    }
    // The store kept what it could not write and writes it once it can.
    EXPECT_TRUE(DataManager::Ins()->SaveDataAndWait());
}

TEST(DataFolderTest, ADataFolderRemovedWhileTheGameRunsIsMadeAgainAtTheNextSave) {
    test_support::TempFolder parent("glasspin_removed");
    const fs::path data = parent.path / "data";
    {
        GameHarness game({data});
        game.Boot();
        ASSERT_TRUE(game.RunUntil([] { return CurrentLevel() != nullptr; }, 120 * 10));
        DataManager::Ins()->gameData.coinAmount = 321;
        fs::remove_all(data);
        ASSERT_TRUE(DataManager::Ins()->SaveData());
        EXPECT_TRUE(fs::exists(data / "glasspin.db"));
        // Owned again, so a run started now is turned away.
        engine::FolderLock::Result other = engine::FolderLock::Acquire(data);
        EXPECT_TRUE(other.heldElsewhere) << other.error;
    }
    auto reopened = engine::KeyValueStore::Open(data / "glasspin.db");
    ASSERT_TRUE(reopened.store);
    EXPECT_NE(reopened.store->GetString("GameData").find("\"coinAmount\":321"), std::string::npos);
}

}  // namespace
}  // namespace glasspin
