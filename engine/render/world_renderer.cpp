#include "engine/render/world_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

struct Registered {
    WorldRenderer* renderer;
    std::uint64_t serial;  // when it was enabled: the last tie-breaker
};

struct Queued {
    WorldRenderer* renderer;
    std::uint64_t serial;
    int layer;
    int order;
    float depth;
};

struct State {
    std::vector<Registered> enabled;
    std::vector<Queued> queue;  // reused every frame, so steady frames allocate nothing
    std::uint64_t nextSerial = 0;
    bool drawing = false;
};

State& S() {
    static State s;
    return s;
}

void Unregister(WorldRenderer* r) {
    State& s = S();
    std::erase_if(s.enabled, [r](const Registered& e) { return e.renderer == r; });
    // A renderer that goes away in the middle of the pass is skipped, not drawn from freed memory.
    if (s.drawing)
        for (Queued& q : s.queue)
            if (q.renderer == r) q.renderer = nullptr;
}

bool DrawsBefore(const Queued& a, const Queued& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
}

}  // namespace

WorldRenderer::~WorldRenderer() { Unregister(this); }

float WorldRenderer::SortDepth() const { return transform().Position().z; }

void WorldRenderer::OnEnable() {
    State& s = S();
    auto it =
        std::find_if(s.enabled.begin(), s.enabled.end(), [this](const Registered& e) { return e.renderer == this; });
    if (it == s.enabled.end()) s.enabled.push_back({this, s.nextSerial++});
}

void WorldRenderer::OnDisable() { Unregister(this); }

int WorldRenderer::Count() { return static_cast<int>(S().enabled.size()); }

void WorldRenderer::DrawAll(Renderer& renderer) {
    State& s = S();
    if (s.drawing) return;  // a renderer that draws the world again from inside the pass
    // World points map to the pixels of what is being drawn into.
    if (renderer.Width() != Camera::ScreenWidth() || renderer.Height() != Camera::ScreenHeight())
        Camera::SetScreenSize(renderer.Width(), renderer.Height());
    const Camera* camera = Camera::Main();
    if (!camera) return;

    s.queue.clear();
    for (const Registered& e : s.enabled) {
        WorldRenderer* w = e.renderer;
        if (w->IsDestroyed() || !w->IsActiveAndEnabled()) continue;
        float depth = w->SortDepth();
        if (std::isnan(depth)) depth = 0;  // NaN would break the strict ordering the sort needs
        s.queue.push_back({w, e.serial, w->SortLayer(), w->sortingOrder, depth});
    }
    std::sort(s.queue.begin(), s.queue.end(), DrawsBefore);

    struct PassGuard {
        State& s;
        ~PassGuard() {
            s.drawing = false;
            s.queue.clear();
        }
    } guard{s};
    s.drawing = true;
    for (const Queued& q : s.queue) {
        // Re-checked: an earlier renderer's drawing may have switched this one off.
        if (!q.renderer || q.renderer->IsDestroyed() || !q.renderer->IsActiveAndEnabled()) continue;
        q.renderer->DrawWorld(renderer, *camera);
    }
}

}  // namespace engine
