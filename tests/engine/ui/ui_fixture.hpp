#pragma once
// Shared by the UI tests: an engine at a fixed step, a 1080x1920 screen (so canvas units are
// screen pixels unless a test changes it), and helpers to build and poke at UI trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace ui_test {

struct UiFixture : ::testing::Test {
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};

    void SetUp() override { engine::Ui::SetScreenSize({1080, 1920}); }
    void Frames(int n) { driver.RunFrames(n); }

    engine::Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A rect placed by its centre: anchors and pivot at the parent's centre.
    static engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                           engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->Place(engine::Anchor::Center, pos, size);
        return rt;
    }
    static engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size) {
        auto* rt = MakeRect(parent, name, pos, size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    // The screen point at the centre of a rect.
    static engine::Vector2 CenterOf(engine::RectTransform* rt) { return rt->ScreenRect().Center(); }
};

// Records the pointer events an object gets, in order, into a shared log as "name:event".
class Recorder : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Add("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Add("begin"); }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData&) override { Add("end"); }
    int drags = 0;

private:
    void Add(const char* what) { log_->push_back(name_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string name_;
};

inline void ExpectRect(const engine::Rect& r, const engine::Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, tolerance);
    EXPECT_NEAR(r.y, want.y, tolerance);
    EXPECT_NEAR(r.width, want.width, tolerance);
    EXPECT_NEAR(r.height, want.height, tolerance);
}

inline void ExpectVec(engine::Vector2 v, engine::Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(v.x, want.x, tolerance);
    EXPECT_NEAR(v.y, want.y, tolerance);
}

}  // namespace ui_test
