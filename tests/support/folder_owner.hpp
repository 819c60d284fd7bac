#pragma once
// A child process that owns a data folder (holds its FolderLock) as another running game would,
// until Kill() or the end of the test. It dies with the test process and keeps none of its
// output pipes, so a failed test never leaves it behind holding the test runner.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/folder_lock.hpp"

namespace test_support {

class FolderOwner {
public:
    explicit FolderOwner(const std::filesystem::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(3);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close(ready[0]);
            engine::FolderLock::Result held = engine::FolderLock::Acquire(folder);
            const char answer = held.lock.Held() ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        owns_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~FolderOwner() { Kill(); }
    FolderOwner(const FolderOwner&) = delete;
    FolderOwner& operator=(const FolderOwner&) = delete;

    // The child took the lock and holds it now.
    bool Owns() const { return owns_ && pid_ > 0; }
    // kill -9, then waits for it. True when it died of that signal.
    bool Kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    bool owns_ = false;
};

}  // namespace test_support
