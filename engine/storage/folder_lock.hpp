#pragma once
// One process owns a data folder: an exclusive lock (flock) on a lock file inside it, held for
// as long as the FolderLock lives. The operating system drops the lock when the process ends in
// any way, kill -9 included, so a killed run never blocks the next one; the lock file itself
// stays and means nothing without the lock.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "glasspin.lock";

    struct Result;
    // Takes the lock of `folder` without waiting. The folder must exist.
    static Result Acquire(const std::filesystem::path& folder);

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& File() const { return file_; }
    // Whether the lock file this lock holds is still the one at its path (the folder may have
    // been removed, or the file replaced, while the game ran).
    bool StillInPlace() const;
    void Release();

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

struct FolderLock::Result {
    FolderLock lock;
    bool heldElsewhere = false;  // another process holds it
    std::string error;           // why the lock was not taken; empty when it was
};

}  // namespace engine
