#pragma once
// Shared by the tween tests: an engine stepped at a fixed step and a subject object.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/tween/tween.hpp"

namespace tween_test {

struct TweenFixture : ::testing::Test {
    engine::Engine engine;
    // Quarter-second steps add up exactly, so times in the tests are exact.
    engine::HeadlessDriver driver{engine, 0.25};
    engine::GameObject* go = nullptr;

    void SetUp() override { go = engine::GameObject::Create("subject"); }
    engine::Transform& T() { return go->transform(); }
    void Frames(int n) { driver.RunFrames(n); }
};

// Counts calls of a callback.
struct Counter {
    int n = 0;
    std::function<void()> Fn() {
        return [this] { ++n; };
    }
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace tween_test
