#pragma once
// Shared by the animation tests: an engine stepped at a fixed step, with long frames allowed
// through so a test can jump over whole clips in one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"

namespace anim_test {

// A binary fraction, so times add up exactly.
inline constexpr double kStep = 1.0 / 64.0;

struct AnimFixture : ::testing::Test {
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, kStep};

    AnimFixture() { engine.maximumDeltaTime = 100.0; }
    void Frames(int n) { driver.RunFrames(n); }
    void Seconds(double s) { driver.RunSeconds(s); }
};

// Records named happenings in order.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    int Count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l == s ? 1 : 0;
        return n;
    }
    int IndexOf(const std::string& s) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace anim_test
