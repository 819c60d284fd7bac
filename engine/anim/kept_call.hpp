#pragma once
// Calls a stored callback that may replace or clear itself while it runs (a completion handler
// that plays the next animation, say): the callable is moved out for the call, so its captures
// live until it returns, and put back unless something else was stored meanwhile.
#include <utility>

namespace engine {

// `holder` must outlive the call (a member of a component that is not freed mid-frame).
template <class Fn, class... Args>
void CallKept(Fn& holder, Args&&... args) {
    Fn fn = std::move(holder);
    holder = nullptr;
    fn(std::forward<Args>(args)...);
    if (!holder) holder = std::move(fn);
}

// For a holder in storage that may move during the call: `find` returns it again, or nullptr.
template <class Fn, class Find, class... Args>
void CallKeptAt(Fn& holder, Find&& find, Args&&... args) {
    Fn fn = std::move(holder);
    holder = nullptr;
    fn(std::forward<Args>(args)...);
    if (Fn* again = find(); again && !*again) *again = std::move(fn);
}

}  // namespace engine
