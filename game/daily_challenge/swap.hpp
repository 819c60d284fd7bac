#pragma once
// A swap: the bolts of a set of nuts permuted so every nut of the set ends matched.
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"

namespace glasspin {

class NutBase;

class Swap {
public:
    explicit Swap(const std::vector<NutBase*>& nuts);
    std::vector<NutBase*> Nuts() const;
    // `onComplete` runs once, when the last nut's new bolt is screwed in.
    void Execute(std::function<void()> onComplete);

private:
    std::vector<engine::Handle<NutBase>> nuts;
};

}  // namespace glasspin
