#pragma once
// A scene for the popup service and the top-bar displays: an engine on a fixed step, a
// 1080x1920 screen (canvas units are screen pixels), the dummy sound device, a fake device
// clock for the trusted clock, and popup templates that count what happens to them.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin::testing {

// Counts the calls the service makes on it.
class ProbePopup : public PopupBase {
public:
    void Open(const std::any& args) override {
        ++opens;
        lastArgs = args;
        PopupBase::Open(args);
    }
    void Close() override {
        ++closes;
        PopupBase::Close();
    }

    int opens = 0;
    int closes = 0;
    std::any lastArgs;
    engine::Button* button = nullptr;  // on the panel
};

class PopupSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
        device.Recorder().Clear();
        clock = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point());
        clock->SetLocal(engine::DateTime(2025, 3, 14, 10, 0, 0));
        engine::WallClock::Install(clock);
        engine::ScriptedInput::Clear();
        engine::Input::Reset();
        world = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        engine::Ui::SetScreenSize({1080, 1920});
        GameManager::Ins();
    }

    void TearDown() override {
        driver.reset();
        world.reset();
        for (const std::string& name : registered) PopupTemplates::Unregister(name);
        registered.clear();
        builds.clear();
        engine::ScriptedInput::Clear();
        engine::Input::Reset();
        engine::WallClock::Install(nullptr);
    }

    // A fresh scene for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    void Frames(int n) { driver->RunFrames(n); }
    void Seconds(double s) { driver->RunSeconds(s); }

    // A template for `id` that makes a ProbePopup with a white panel and a button on it.
    void RegisterProbe(PopupId id, bool destroyOnClose = false) {
        const std::string name = PopupTemplateName(id);
        registered.push_back(name);
        PopupTemplates::Register(name, [this, name, destroyOnClose](engine::GameObject* parent) -> PopupBase* {
            ++builds[name];
            auto* popup = PopupBase::Create<ProbePopup>(parent, name);
            popup->destroyOnClose = destroyOnClose;
            engine::Image* panel = engine::UiFactory::CreatePanel(popup->Content()->gameObject(), {800, 900});
            popup->button = engine::UiFactory::CreateButton(panel->gameObject(), "OK", engine::ButtonLook::Green);
            popup->button->rectTransform()->Place(engine::Anchor::Bottom, {0, 80}, {440, 150});
            return popup;
        });
    }
    int Builds(PopupId id) { return builds[PopupTemplateName(id)]; }

    static engine::Vector2 CenterOf(engine::RectTransform* rect) { return rect->ScreenRect().Center(); }

    // Enough frames for any opening or closing animation to end.
    void SettleAnimations() { Seconds(PopupBase::kOpenSeconds + PopupBase::kCloseSeconds + 0.1); }

    std::shared_ptr<engine::FakeWallClock> clock;
    std::unique_ptr<engine::Engine> world;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::map<std::string, int> builds;
    std::vector<std::string> registered;
    CapturedLog log;
};

}  // namespace glasspin::testing
