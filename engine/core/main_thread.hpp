#pragma once
// Work handed from other threads to the main thread. Posted actions run at the start of the next
// frame, in the order they were posted; this is the only thread-safe way into game code.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> action);
    // Runs everything posted so far; called by the engine at the start of each frame.
    static void Drain();
    static std::size_t Pending();
};

}  // namespace engine
