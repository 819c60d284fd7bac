/*
 * Guards a data folder with a non-blocking flock, whose descriptor passes from Acquire into the
 * FolderLock inside its Result. A descriptor of -1 means nothing is held, and moves leave it in
 * the source so that one descriptor is closed once.
 */
#include "engine/storage/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder) {
    Result result;
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a child process must not inherit the ownership.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = "cannot open the lock file \"" + file.string() + "\": " + std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        // A second Acquire within this process ends here too, as flock belongs to the open file,
        // not the process.
        result.heldElsewhere = err == EWOULDBLOCK;
        result.error = result.heldElsewhere ? "another Glasspin is running on the data folder \"" + folder.string() + "\""
                                            : "cannot lock \"" + file.string() + "\": " + std::strerror(err);
        return result;
    }
    result.lock.fd_ = fd;
    result.lock.file_ = file;
    return result;
}

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Without this the descriptor already held would leak, its lock still taken.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
    }
    return *this;
}

bool FolderLock::StillInPlace() const {
    if (fd_ < 0) return false;
    struct stat held {}, atPath {};
    if (::fstat(fd_, &held) != 0 || ::stat(file_.c_str(), &atPath) != 0) return false;
    // The open descriptor keeps the old inode in use, so a replacement file cannot share its
    // number.
    return held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Makes a repeated Release, or the destructor after it, do nothing.
    fd_ = -1;
}

}  // namespace engine
