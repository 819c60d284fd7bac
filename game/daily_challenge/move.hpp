#pragma once
// A move: the bolt of `n1` goes to `n2` (relinked at once, then animated).
#include <functional>

#include "engine/core/handle.hpp"

namespace glasspin {

class NutBase;

class Move {
public:
    Move(NutBase* n1, NutBase* n2);
    NutBase* N1() const { return n1.Get(); }
    NutBase* N2() const { return n2.Get(); }
    // `onComplete` runs once, when the moved bolt is screwed in.
    void Execute(std::function<void()> onComplete);

private:
    engine::Handle<NutBase> n1, n2;
};

}  // namespace glasspin
