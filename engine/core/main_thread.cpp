/*
 * Keeps a mutex-guarded queue that Drain swaps out whole and then runs without the lock, so an
 * action may call Post itself; what it posts waits for the next Drain.
 */
#include "engine/core/main_thread.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::vector<std::function<void()>> gRunning;

}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(action));
}

void MainThread::Drain() {
    {
        std::lock_guard lock(gMutex);
        if (gQueue.empty()) return;
        gRunning.swap(gQueue);
    }
    for (auto& a : gRunning) {
        // A std::exception is logged and the actions after it still run.
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action threw: ") + e.what());
        }
    }
    gRunning.clear();
}

std::size_t MainThread::Pending() {
    std::lock_guard lock(gMutex);
    return gQueue.size();
}

}  // namespace engine
