// Physics on a busy screw board: ~300 static colliders (holes, boards, blockers), 20 kinematic
// screws and 10 plates hanging on hinges from them. One iteration is one fixed step, sync
// included, or one query (each query syncs first). Allocations per iteration come from the
// shared allocation counter.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/physics3d/physics.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::gAllocations;
using test_support::gCounting;

using namespace engine;

namespace {

constexpr int kStatics = 300;
constexpr int kScrews = 20;
constexpr int kPlates = 10;
constexpr int kGlassLayer = 6;

// Plain pointers into the scene, with no ownership. They are good only while the Engine created
// before BuildBoard is alive and the objects have not been destroyed.
struct Board {
    std::vector<Rigidbody*> screws;
    std::vector<Rigidbody*> plates;
    std::vector<GameObject*> statics;
};

Board BuildBoard() {
    Board b;
    GameObject* level = GameObject::Create("level");
    for (int i = 0; i < kStatics; ++i) {
        GameObject* go = GameObject::Create("static", level);
        // A third of the statics go to layer 7 and the rest to layer 0. None shares layer 6 with
        // the plates, so the mask in BM_CapsuleProbe leaves all of them out.
        go->layer = i % 3 == 0 ? kGlassLayer + 1 : 0;
        // A grid of 20 columns and 15 rows, with depth cycling through four values. For i = 47 the
        // column is 7 and the row is 2, which gives x = -1.5, y = -2.8 and z = 1.2.
        go->transform().SetLocalPosition({static_cast<float>(i % 20) * 0.5f - 5.0f,
                                          static_cast<float>(i / 20) * 0.6f - 4.0f, 0.4f * static_cast<float>(i % 4)});
        if (i % 5 == 0) go->AddComponent<SphereCollider>()->radius = 0.2f;
        else go->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.1f};
        // Looks the collider up by its base class, so it works for the sphere and the box alike;
        // 28 of the 300 become triggers.
        if (i % 11 == 0) go->GetComponent<Collider>()->isTrigger = true;
        b.statics.push_back(go);
    }
    for (int i = 0; i < kScrews; ++i) {
        GameObject* go = GameObject::Create("screw");
        // Two rows of ten, at y = 3 and y = 5: screw 13 sits at x = -2, y = 5.
        go->transform().SetPosition(
            {static_cast<float>(i % 10) - 5.0f, 3.0f + 2.0f * static_cast<float>(i / 10), -0.2f});
        go->AddComponent<SphereCollider>()->radius = 0.15f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        b.screws.push_back(rb);
    }
    for (int i = 0; i < kPlates; ++i) {
        // Plates hang from every second screw, so plate 3 takes screw 6. kScrews must stay at
        // least twice kPlates, or the last index runs past the vector.
        Rigidbody* screw = b.screws[static_cast<std::size_t>(i * 2)];
        GameObject* go = GameObject::Create("plate");
        go->layer = kGlassLayer;
        go->transform().SetPosition(screw->transform().Position() + Vector3{1.0f, -0.5f, 0.0f});
        go->AddComponent<BoxCollider>()->size = {2.0f, 1.0f, 0.1f};
        auto* rb = go->AddComponent<Rigidbody>();
        rb->angularDrag = 5.0f;
        rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
        auto* hinge = go->AddComponent<HingeJoint>();
        hinge->autoConfigureConnectedAnchor = false;
        hinge->connectedBody = screw;
        // This is the negated offset of the plate's centre from its screw, so the top left corner
        // of the 2 by 1 box starts exactly on the screw. Change the offset, the box size and this
        // anchor together, or the hinge starts pulled apart.
        hinge->anchor = {-1.0f, 0.5f, 0.0f};
        hinge->axis = {0, 0, 1};
        b.plates.push_back(rb);
    }
    return b;
}

template <class F>
void Measure(benchmark::State& state, F&& iteration) {
    // Callers build and warm up the scene before calling Measure, because everything between here
    // and the end of the loop is counted as belonging to the iterations.
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) iteration();
    gCounting = false;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load()), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    HeadlessDriver driver(engine);
    Board board = BuildBoard();
    driver.RunFrames(240);  // swinging plates, warmed buffers
    Measure(state, [] { Physics::StepOnce(); });
}

// Screws tweened every step, as while a screw flies, plus one moving static.
void BM_PhysicsStepMoving(benchmark::State& state) {
    Engine engine;
    HeadlessDriver driver(engine);
    Board board = BuildBoard();
    driver.RunFrames(240);
    int frame = 0;
    Measure(state, [&] {
        // Runs from 0 to just under 1 over 240 steps and then starts again. The screws move right
        // by 0.002 for 120 steps, 0.24 in all, and back for the next 120, so they do not drift
        // away however many iterations are run.
        const float t = static_cast<float>(frame++ % 240) / 240.0f;
        for (std::size_t i = 0; i < board.screws.size(); ++i) {
            Transform& tr = board.screws[i]->transform();
            Vector3 p = tr.Position();
            p.x += (t < 0.5f ? 0.002f : -0.002f);
            tr.SetPosition(p);
        }
        // Static 7 is a solid box without a Rigidbody. It slides from x = 0 towards 1 and jumps
        // back when t wraps, so each step has a changed static transform to sync.
        board.statics[7]->transform().SetLocalPosition({t, 0, 0});
        Physics::StepOnce();
    });
}

void BM_SphereOverlap(benchmark::State& state) {
    Engine engine;
    HeadlessDriver driver(engine);
    Board board = BuildBoard();
    driver.RunFrames(240);
    std::array<Collider*, 16> out{};
    int found = 0;
    // The buffer is allocated once outside the loop and reused. Adding the results into found,
    // which is handed to DoNotOptimize afterwards, keeps the queries from being dropped as unused.
    Measure(state, [&] { found += Physics::OverlapSphereNonAlloc({0.25f, 0.2f, 0.4f}, 0.5f, out); });
    benchmark::DoNotOptimize(found);
}

void BM_CapsuleProbe(benchmark::State& state) {
    Engine engine;
    HeadlessDriver driver(engine);
    Board board = BuildBoard();
    driver.RunFrames(240);
    std::array<Collider*, 4> out{};
    const Vector3 p{0.1f, 0.3f, 0.8f};
    int found = 0;
    Measure(state, [&] {
        // The capsule's axis runs from z = 0.4 to z = -4.2, through the depth of -0.2 at which the
        // plates hang, and the mask 1 << 6 lets only their layer count.
        found += Physics::OverlapCapsuleNonAlloc(p + Vector3{0, 0, -0.4f}, p + Vector3{0, 0, -5.0f}, 0.2f, out,
                                                 1 << kGlassLayer);
    });
    benchmark::DoNotOptimize(found);
}

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    HeadlessDriver driver(engine);
    Board board = BuildBoard();
    driver.RunFrames(240);
    RaycastHit hit;
    int found = 0;
    Measure(state, [&] { found += Physics::Raycast({{0.5f, 0.0f, -10.0f}, {0, 0, 1}}, hit) ? 1 : 0; });
    benchmark::DoNotOptimize(found);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereOverlap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapsuleProbe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
