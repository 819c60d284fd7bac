/*
 * Brings process-wide audio, haptics, screen and popup template state to a known start, then loads
 * a scene holding the services and runs one frame before the test body. The helpers count recorded
 * sounds and pulses and build bare canvases and rects in that world.
 */
#pragma once
// Shared by the popup-host and UI animation tests: an engine at a fixed step with the services a
// popup's sound and haptic go through, on the dummy audio device, and a 1080x1920 screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/host_templates.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/vibration_manager.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin::testing {

class UiAnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        // The device is a singleton that outlives a test, so it is reopened only when it is closed
        // or on another driver. Its recorded events would carry over as well, hence the Clear.
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
        device.Recorder().Clear();
        engine::Haptics::Instance().Open(false);
        engine::Haptics::Instance().SetEnabled(true);
        engine::Haptics::Instance().ClearPulses();
        engine::Ui::SetScreenSize({1080, 1920});
        VornPlugins::HostTemplates::Reset();
        world.RegisterScene("Load", [] {
            engine::GameObject* services = engine::GameObject::Create("Services");
            services->AddComponent<PersistentObject>();
            services->AddComponent<DataManager>();
            services->AddComponent<AudioManager>();
            services->AddComponent<VibrationManager>();
        });
        world.LoadScene("Load");
        driver.RunFrames(1);
    }
    // Templates are held statically, so they are dropped here to keep one test's popups out of the
    // next.
    void TearDown() override { VornPlugins::HostTemplates::Reset(); }

    // Needs the services from SetUp and an id that has a sound: the lookup result is dereferenced
    // unchecked. Counts run from the start of the test, so compare before and after an action.
    static int Plays(SoundId id) {
        const std::string clip = (*AudioManager::Ins()->soundById.Find(id))->name;
        return engine::AudioDevice::Instance().Recorder().Count(engine::AudioEventKind::Play, clip);
    }
    static int Pulses() { return static_cast<int>(engine::Haptics::Instance().Pulses().size()); }

    static engine::Canvas* MakeCanvas(const std::string& name, int order = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = order;
        return canvas;
    }
    static engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                           engine::Vector2 size) {
        auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
        rt->Place(engine::Anchor::Center, pos, size);
        return rt;
    }

    // Declared before the driver, which refers to it and is therefore destroyed first.
    engine::Engine world;
    engine::HeadlessDriver driver{world};  // 1/120 s
    CapturedLog log;
};

}  // namespace glasspin::testing
