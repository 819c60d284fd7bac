#include "engine/storage/folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

namespace engine {
namespace {

// A child process that takes the folder's lock, says so through a pipe and waits to be killed.
pid_t HoldInChild(const std::filesystem::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        FolderLock::Result held = FolderLock::Acquire(folder);
        const char answer = held.lock.Held() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool ok = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(FolderLockTest, OneOwnerPerFolderUntilReleased) {
    test_support::TempFolder folder("glasspin_lock");
    FolderLock::Result first = FolderLock::Acquire(folder.path);
    ASSERT_TRUE(first.lock.Held()) << first.error;
    EXPECT_TRUE(first.error.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path / FolderLock::kFileName));

    FolderLock::Result second = FolderLock::Acquire(folder.path);
    EXPECT_FALSE(second.lock.Held());
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_NE(second.error.find("another Glasspin is running"), std::string::npos) << second.error;

    first.lock.Release();
    FolderLock::Result third = FolderLock::Acquire(folder.path);
    EXPECT_TRUE(third.lock.Held()) << third.error;
}

TEST(FolderLockTest, AnotherProcessHoldsItAndAKillFreesIt) {
    test_support::TempFolder folder("glasspin_lock_kill");
    const pid_t holder = HoldInChild(folder.path);
    ASSERT_GT(holder, 0);
    FolderLock::Result refused = FolderLock::Acquire(folder.path);
    EXPECT_FALSE(refused.lock.Held());
    EXPECT_TRUE(refused.heldElsewhere);

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The lock file stays behind; the lock itself died with the process.
    EXPECT_TRUE(std::filesystem::exists(folder.path / FolderLock::kFileName));
    FolderLock::Result after = FolderLock::Acquire(folder.path);
    EXPECT_TRUE(after.lock.Held()) << after.error;
}

TEST(FolderLockTest, NoticesItsFileIsGone) {
    test_support::TempFolder folder("glasspin_lock_gone");
    FolderLock::Result held = FolderLock::Acquire(folder.path / "data");
    EXPECT_FALSE(held.lock.Held());  // no folder, no lock
    EXPECT_FALSE(held.heldElsewhere);
    std::filesystem::create_directories(folder.path / "data");
    held = FolderLock::Acquire(folder.path / "data");
    ASSERT_TRUE(held.lock.Held());
    EXPECT_TRUE(held.lock.StillInPlace());
    std::filesystem::remove_all(folder.path / "data");
    EXPECT_FALSE(held.lock.StillInPlace());
}

}  // namespace
}  // namespace engine
