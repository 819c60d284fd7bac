// The UI layout pass on a fitted list of 40 rows (an icon and two labels in each), one engine
// frame per iteration: at rest, with one label changing every frame, and with every group and
// fitter laid out again every frame (as each frame did before groups ran only on a change).
// Reports the groups and fitters run per frame and the allocations, counted at malloc. Text is
// measured with the layout's estimate (no renderer, no font).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::gAllocations;
using test_support::gCounting;

using namespace engine;

namespace {

constexpr int kRows = 40;
constexpr double kStep = 1.0 / 60.0;

RectTransform* MakeRect(GameObject* parent, const std::string& name) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->Place(Anchor::Center, {}, {10, 10});
    return rt;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& s) {
    auto* t = MakeRect(parent, name)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = 42;
    return t;
}

// Returns the label that the changing benchmark rewrites.
Text* BuildList() {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* list = MakeRect(canvas->gameObject(), "list");
    list->Place(Anchor::Top, {0, -100}, {900, 100});
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = Padding::All(16);
    column->spacing = 12;
    column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = true;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Text* changing = nullptr;
    for (int i = 0; i < kRows; ++i) {
        RectTransform* row = MakeRect(list->gameObject(), "row");
        auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->spacing = 20;
        g->childControlWidth = g->childControlHeight = true;
        g->childAlignment = ChildAlignment::MiddleLeft;
        RectTransform* icon = MakeRect(row->gameObject(), "icon");
        icon->gameObject()->AddComponent<Image>();
        auto* e = icon->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = e->preferredHeight = 80;
        MakeText(row->gameObject(), "title", std::string("Reward ").append(std::to_string(i + 1)));
        Text* count = MakeText(row->gameObject(), "count", std::string("x").append(std::to_string(10 + i)));
        if (i == kRows / 2) changing = count;
    }
    return changing;
}

enum class Mode { AtRest, OneTextChanging, EverythingEveryFrame };

void List(benchmark::State& state, Mode mode) {
    Engine engine;
    HeadlessDriver driver(engine, kStep);
    Ui::SetScreenSize({1080, 1920});
    Text* changing = BuildList();
    const char* const counts[] = {"x12", "x13"};
    int frame = 0;
    auto step = [&] {
        if (mode == Mode::OneTextChanging) changing->text = counts[++frame % 2];
        if (mode == Mode::EverythingEveryFrame) Ui::InvalidateLayout();
        engine.Frame(kStep);
    };
    for (int i = 0; i < 60; ++i) step();  // warm up

    long runs = 0, frames = 0;
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        step();
        runs += Ui::LastFrameLayoutRuns();
        ++frames;
    }
    gCounting = false;
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["layout_runs/frame"] = static_cast<double>(runs) / n;
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load()) / n;
}

void BM_UiListAtRest(benchmark::State& state) { List(state, Mode::AtRest); }
void BM_UiListOneTextChanging(benchmark::State& state) { List(state, Mode::OneTextChanging); }
void BM_UiListLaidOutEveryFrame(benchmark::State& state) { List(state, Mode::EverythingEveryFrame); }

}  // namespace

BENCHMARK(BM_UiListAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiListOneTextChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiListLaidOutEveryFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
