/*
 * Takes a folder's lock through separate Acquire calls and, in one test, through a second process,
 * and checks who is refused and when the folder becomes free. A refusal comes back as a result
 * whose lock is not held, with a flag that tells a folder owned elsewhere from one that could not
 * be locked at all.
 */
#include "engine/storage/folder_lock.hpp"

#include <gtest/gtest.h>

#include "tests/support/folder_owner.hpp"
#include "tests/support/temp_folder.hpp"

namespace engine {
namespace {

TEST(FolderLockTest, OneOwnerPerFolderUntilReleased) {
    test_support::TempFolder folder("glasspin_lock");
    FolderLock::Result first = FolderLock::Acquire(folder.path);
    ASSERT_TRUE(first.lock.Held()) << first.error;
    EXPECT_TRUE(first.error.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path / FolderLock::kFileName));

    // The first lock is still in scope, so this shows that a second attempt is refused within one
    // process too.
    FolderLock::Result second = FolderLock::Acquire(folder.path);
    EXPECT_FALSE(second.lock.Held());
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_NE(second.error.find("another Glasspin is running"), std::string::npos) << second.error;

    // The object lives on until the test ends, so the third attempt can succeed just because of
    // this call.
    first.lock.Release();
    FolderLock::Result third = FolderLock::Acquire(folder.path);
    EXPECT_TRUE(third.lock.Held()) << third.error;
}

TEST(FolderLockTest, AnotherProcessHoldsItAndAKillFreesIt) {
    test_support::TempFolder folder("glasspin_lock_kill");
    test_support::FolderOwner holder(folder.path);
    ASSERT_TRUE(holder.Owns());
    FolderLock::Result refused = FolderLock::Acquire(folder.path);
    EXPECT_FALSE(refused.lock.Held());
    EXPECT_TRUE(refused.heldElsewhere);

    ASSERT_TRUE(holder.Kill());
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
    // The lock object is left alone while its folder is deleted, so StillInPlace has to look at
    // the disk and not at its own state.
    std::filesystem::remove_all(folder.path / "data");
    EXPECT_FALSE(held.lock.StillInPlace());
}

}  // namespace
}  // namespace engine
