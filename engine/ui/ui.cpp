#include "engine/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

using detail::RectAccess;

// One step of the draw order: a graphic, or the start or end of a mask's clip.
struct Node {
    enum class Kind : std::uint8_t { Graphic, PushClip, PopClip };
    Kind kind = Kind::Graphic;
    bool visible = true;      // false: wholly outside its clip
    bool raycastable = false;
    bool clipped = false;
    bool invertible = false;  // fromScreen is set (raycast targets only)
    Graphic* graphic = nullptr;
    float alpha = 1;
    int sortingOrder = 0;
    // From the rect's own space, flipped to y down as the renderer draws, to screen pixels.
    Affine2 toScreen;
    Affine2 fromScreen;
    Rect local;  // the rect in that flipped space
    Rect clip;   // screen pixels, y down
};

// Ends with the engine it was made for: its hooks hold it.
struct Binding {
    Engine* engine = nullptr;
    ~Binding();
};

struct State {
    State() {
        nodes.reserve(512);
        canvases.reserve(16);
        sorted.reserve(16);
    }
    std::weak_ptr<Binding> binding;
    int inputHook = 0;
    int renderHook = 0;
    Renderer* renderer = nullptr;
    bool drawing = true;
    Vector2 screen{1080, 1920};
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> sorted;
    std::vector<Node> nodes;
    EventSystem events;
    int drawCount = 0;
    int passDepth = 0;
    std::unique_ptr<Texture> scratch;
    Renderer* scratchOwner = nullptr;
};

// Never destroyed: at exit it may still hold a texture of a renderer that is long gone.
State& S() {
    static State* state = new State();
    return *state;
}

// Textures of a renderer that may be gone already: let go of without touching it, and kept
// reachable here (never freed) so they are not reported as leaks either.
std::vector<std::unique_ptr<Texture>>& Orphans() {
    static auto* orphans = new std::vector<std::unique_ptr<Texture>>();
    return *orphans;
}

void ReleaseScratch(bool rendererAlive) {
    State& s = S();
    if (s.scratch && !rendererAlive) Orphans().push_back(std::unique_ptr<Texture>(s.scratch.release()));
    s.scratch.reset();
    s.scratchOwner = nullptr;
}

void InvalidatePlan();

void ResetState() {
    State& s = S();
    // An engine can end with the renderer still set (and perhaps destroyed already).
    ReleaseScratch(false);
    s.inputHook = s.renderHook = 0;
    s.renderer = nullptr;
    s.drawing = true;
    s.canvases.clear();
    s.sorted.clear();
    s.nodes.clear();
    s.events.Reset();
    s.drawCount = 0;
    InvalidatePlan();
}

Binding::~Binding() {
    // The engine is going: forget everything that belonged to it.
    if (S().binding.expired()) ResetState();
}

Rect Bounds(const Affine2& m, const Rect& r) {
    const Vector2 c[4] = {r.Min(), {r.Right(), r.y}, r.Max(), {r.x, r.Bottom()}};
    Vector2 lo = m.Apply(c[0]), hi = lo;
    for (const Vector2& p : c) {
        const Vector2 q = m.Apply(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

Engine* BoundEngine() {
    auto b = S().binding.lock();
    return b ? b->engine : nullptr;
}

void InputPass();
void RenderPass();

// Binds the UI to the current engine: the input hook first (so it runs before ours), then ours.
void EnsureBound() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Current();
    State& s = S();
    if (auto b = s.binding.lock(); b && b->engine == &e) return;
    ResetState();
    Input::Attach(e);
    auto b = std::make_shared<Binding>();
    b->engine = &e;
    s.binding = b;
    s.inputHook = e.AddPhaseHook(Phase::Input, [b] { InputPass(); });
}

// ---- layout ----

// The layout runs only on the rects that hold a content size fitter or a layout group: the rest
// of a canvas has nothing to lay out. Which rects those are is found by a walk of the canvases,
// kept until the hierarchy changes (an object made, destroyed, moved, switched on or off, or given
// a component) or the canvases do; a steady frame walks no tree. The order is the walk's: width
// first over a canvas, then height, each rect before its children.
// The same walk also keeps what the draw order visits: the rects of each canvas, in hierarchy order,
// leaving out switched-off objects and everything under an object without a rect.
struct DrawEntry {
    RectTransform* rect = nullptr;
    std::uint32_t end = 0;  // one past the last entry of its subtree
};

struct LayoutPlan {
    LayoutPlan() {
        tree.reserve(512);
        treeRoots.reserve(16);
    }
    std::uint64_t version = 0;
    bool valid = false;
    std::vector<Canvas*> canvases;
    std::vector<RectTransform*> drivers;
    std::vector<std::size_t> ends;  // per canvas: one past its last driver
    std::vector<DrawEntry> tree;
    std::vector<std::uint32_t> treeRoots;  // per canvas: its root's entry, or kNoTree
};

constexpr std::uint32_t kNoTree = ~0u;

LayoutPlan& Plan() {
    static LayoutPlan* plan = new LayoutPlan();
    return *plan;
}

void InvalidatePlan() { Plan().valid = false; }

void CollectDrivers(RectTransform& rt, std::vector<RectTransform*>& out) {
    if (RectAccess::FitterSlot(rt) || RectAccess::LayoutGroupSlot(rt)) out.push_back(&rt);
    for (GameObject* child : rt.gameObject()->Children()) {
        if (!child->ActiveSelf()) continue;
        if (RectTransform* c = RectAccess::Of(child)) CollectDrivers(*c, out);
    }
}

// A group or fitter runs only when what it reads or what it wrote differs from its last run (see
// layout_key.hpp); the epoch moves on when something no key lists changes (the font measuring
// text), and every memo is stale then.
struct LayoutRuns {
    std::uint64_t epoch = 1;
    std::uint64_t pass = 0;
    int passRuns = 0;
    int frameRuns = 0;
    // What text was measured with in the last pass.
    Renderer* renderer = nullptr;
    bool hasFont = false;
    std::string fontFile;
    detail::LayoutKey in, out;
};

LayoutRuns& Runs() {
    static LayoutRuns* runs = new LayoutRuns();
    return *runs;
}

template <class In, class Out, class Run>
void RunIfChanged(detail::LayoutMemo& memo, int axis, In appendIn, Out appendOut, Run run) {
    LayoutRuns& r = Runs();
    r.in.Clear();
    appendIn(r.in);
    r.out.Clear();
    appendOut(r.out);
    if (memo.epoch[axis] == r.epoch && memo.in[axis] == r.in && memo.out[axis] == r.out) return;
    run();
    memo.in[axis].CopyFrom(r.in);
    r.out.Clear();
    appendOut(r.out);
    memo.out[axis].CopyFrom(r.out);
    memo.epoch[axis] = r.epoch;
    if (memo.pass != r.pass) {
        memo.pass = r.pass;
        ++r.passRuns;
        ++r.frameRuns;
    }
}

void CollectTree(RectTransform& rt, std::vector<DrawEntry>& out) {
    const std::size_t at = out.size();
    out.push_back({&rt, 0});
    for (GameObject* child : rt.gameObject()->Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        if (RectTransform* c = RectAccess::Of(child)) CollectTree(*c, out);
    }
    out[at].end = static_cast<std::uint32_t>(out.size());
}

// Walks the hierarchy again when it has changed since the last walk, or the canvases have.
void EnsurePlan() {
    State& s = S();
    LayoutPlan& plan = Plan();
    if (plan.valid && plan.version == detail::gHierarchyVersion && plan.canvases == s.canvases) return;
    plan.canvases.assign(s.canvases.begin(), s.canvases.end());
    plan.drivers.clear();
    plan.ends.clear();
    plan.tree.clear();
    plan.treeRoots.clear();
    for (Canvas* canvas : plan.canvases) {
        RectTransform* root = canvas->rectTransform();
        if (root) CollectDrivers(*root, plan.drivers);
        plan.ends.push_back(plan.drivers.size());
        plan.treeRoots.push_back(root ? static_cast<std::uint32_t>(plan.tree.size()) : kNoTree);
        if (root) CollectTree(*root, plan.tree);
    }
    plan.version = detail::gHierarchyVersion;
    plan.valid = true;
}

void LayoutDriver(RectTransform& rt, int axis) {
    if (ContentSizeFitter* f = RectAccess::FitterSlot(rt); f && f->Enabled())
        RunIfChanged(
            f->Memo(), axis, [&](detail::LayoutKey& k) { f->AppendInputKey(axis, k); },
            [&](detail::LayoutKey& k) { f->AppendOutputKey(axis, k); }, [&] { f->Apply(axis); });
    if (LayoutGroup* g = RectAccess::LayoutGroupSlot(rt); g && g->Enabled())
        RunIfChanged(
            g->Memo(), axis, [&](detail::LayoutKey& k) { g->AppendArrangeKey(axis, k); },
            [&](detail::LayoutKey& k) { g->AppendArrangedKey(axis, k); }, [&] { g->Arrange(axis); });
}

// Text measures with the renderer's font (an estimate without one): another font, another layout.
void CheckMeasuringFont() {
    LayoutRuns& r = Runs();
    Renderer* renderer = S().renderer;
    const bool hasFont = renderer && renderer->HasFont();
    const bool same = renderer == r.renderer && hasFont == r.hasFont &&
                      (!hasFont || renderer->Text().FontFile() == r.fontFile);
    if (same) return;
    r.renderer = renderer;
    r.hasFont = hasFont;
    if (hasFont) r.fontFile = renderer->Text().FontFile();
    ++r.epoch;
}

void LayoutAll() {
    LayoutPlan& plan = Plan();
    LayoutRuns& runs = Runs();
    ++runs.pass;
    runs.passRuns = 0;
    CheckMeasuringFont();
    EnsurePlan();
    std::size_t begin = 0;
    for (std::size_t i = 0; i < plan.canvases.size(); ++i) {
        Canvas* canvas = plan.canvases[i];
        const std::size_t end = plan.ends[i];
        canvas->Refresh();
        if (canvas->rectTransform())
            for (int axis = 0; axis < 2; ++axis)
                for (std::size_t k = begin; k < end; ++k) LayoutDriver(*plan.drivers[k], axis);
        begin = end;
    }
}

// ---- draw order ----

// Flips between the UI's y-up spaces and the renderer's y-down ones.
constexpr Affine2 kFlipLocal{1, 0, 0, -1, 0, 0};

struct Context {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// `local` is the rect's matrix in its parent's rect and `world` the parent's world matrix times it.
void Visit(const DrawEntry* tree, std::uint32_t index, const Affine2& local, const Affine2& world,
           const Rect& parentRect, const Context& parent, int sortingOrder, const Affine2& flipScreen) {
    State& s = S();
    // Field by field: one wide copy of what was just written field by field stalls the load.
    Context ctx;
    ctx.alpha = parent.alpha;
    ctx.blocks = parent.blocks;
    ctx.clipped = parent.clipped;
    ctx.clip = parent.clip;
    RectTransform& rt = *tree[index].rect;
    const Vector2 size = RectAccess::SizeIn(rt, parentRect);
    const Vector2 pivot = rt.Pivot();
    const Rect localUp{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Keep the object's transform on the pivot, for code that reads it.
    {
        Transform& t = rt.gameObject()->transform();
        const Vector3 lp = t.LocalPosition();
        const Vector2 p = local.Apply({0, 0});
        if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
    }

    if (CanvasGroup* g = RectAccess::GroupSlot(rt); g && g->Enabled()) {
        if (g->ignoreParentGroups) {
            ctx.alpha = g->alpha;
            ctx.blocks = g->blocksRaycasts;
        } else {
            ctx.alpha *= g->alpha;
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        }
    }
    const Affine2 toScreen = flipScreen * world * kFlipLocal;
    const Rect localDown{localUp.x, -(localUp.y + localUp.height), localUp.width, localUp.height};

    if (Graphic* g = RectAccess::GraphicSlot(rt); g && g->Enabled() && !g->IsDestroyed()) {
        // Filled in place: a node built on the stack and copied in costs more than the rest.
        Node& n = s.nodes.emplace_back();
        n.kind = Node::Kind::Graphic;
        n.graphic = g;
        n.alpha = ctx.alpha;
        n.sortingOrder = sortingOrder;
        n.toScreen = toScreen;
        // Only raycasts map screen points back, so only their targets need the inverse.
        n.invertible = g->raycastTarget && ctx.blocks && detail::Invert(toScreen, n.fromScreen);
        n.local = localDown;
        n.clipped = ctx.clipped;
        n.clip = ctx.clip;
        n.visible = !ctx.clipped || Overlaps(Bounds(toScreen, localDown), ctx.clip);
        n.raycastable = g->raycastTarget && ctx.blocks && n.invertible;
    }

    const bool masks = [&] {
        RectMask* m = RectAccess::MaskSlot(rt);
        return m && m->Enabled();
    }();
    if (masks) {
        const Rect bounds = Bounds(toScreen, localDown);
        ctx.clip = ctx.clipped ? Rect::Intersect(ctx.clip, bounds) : bounds;
        ctx.clipped = true;
        Node n;
        n.kind = Node::Kind::PushClip;
        n.clip = ctx.clip;
        n.clipped = true;
        s.nodes.push_back(n);
    }
    for (std::uint32_t c = index + 1; c < tree[index].end; c = tree[c].end) {
        const Affine2 childLocal = RectAccess::LocalMatrix(*tree[c].rect, localUp);
        Visit(tree, c, childLocal, world * childLocal, localUp, ctx, sortingOrder, flipScreen);
    }
    if (masks) {
        Node n;
        n.kind = Node::Kind::PopClip;
        s.nodes.push_back(n);
    }
}

void BuildNodes() {
    State& s = S();
    s.nodes.clear();
    s.sorted.assign(s.canvases.begin(), s.canvases.end());
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are few canvases).
    for (std::size_t i = 1; i < s.sorted.size(); ++i) {
        Canvas* c = s.sorted[i];
        std::size_t j = i;
        for (; j > 0 && s.sorted[j - 1]->sortingOrder > c->sortingOrder; --j) s.sorted[j] = s.sorted[j - 1];
        s.sorted[j] = c;
    }
    const float h = Ui::ScreenSize().y;
    const Affine2 flipScreen{1, 0, 0, -1, 0, h};
    EnsurePlan();
    const LayoutPlan& plan = Plan();
    for (Canvas* canvas : s.sorted) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const auto at = std::find(plan.canvases.begin(), plan.canvases.end(), canvas);
        const std::uint32_t root = plan.treeRoots[static_cast<std::size_t>(at - plan.canvases.begin())];
        if (root == kNoTree) continue;
        Context ctx;
        const Affine2 local = RectAccess::LocalMatrix(*plan.tree[root].rect, Rect{});
        Visit(plan.tree.data(), root, local, local, Rect{}, ctx, canvas->sortingOrder, flipScreen);
    }
}

void Paint(Renderer& renderer) {
    State& s = S();
    int drawn = 0;
    for (const Node& n : s.nodes) {
        switch (n.kind) {
            case Node::Kind::PushClip: renderer.PushClip(n.clip); break;
            case Node::Kind::PopClip: renderer.PopClip(); break;
            case Node::Kind::Graphic:
                if (!n.visible || n.alpha <= 0.0f || n.graphic->IsDestroyed()) break;
                renderer.PushTransform(n.toScreen);
                n.graphic->Draw(renderer, n.local, n.alpha);
                renderer.PopTransform();
                ++drawn;
                break;
        }
    }
    s.drawCount = drawn;
}

void Pass(bool draw) {
    State& s = S();
    // Nothing inside a pass may start another: it would rebuild the list being walked.
    if (s.passDepth > 0) return;
    ++s.passDepth;
    LayoutAll();
    BuildNodes();
    if (draw && s.renderer) Paint(*s.renderer);
    --s.passDepth;
}

void InputPass() {
    Runs().frameRuns = 0;
    Pass(false);
    // Handlers may build UI and run a layout pass of their own; later raycasts then see it.
    S().events.Process();
}

void RenderPass() {
    State& s = S();
    if (s.renderer && s.drawing) Pass(true);
}

}  // namespace

// ---- facade ----

void Ui::SetRenderer(Renderer* renderer) {
    EnsureBound();
    State& s = S();
    Engine* e = BoundEngine();
    if (e && s.renderHook) e->RemovePhaseHook(s.renderHook);
    s.renderHook = 0;
    if (renderer != s.renderer) ReleaseScratch(true);
    s.renderer = renderer;
    if (e && renderer) {
        auto b = s.binding.lock();
        s.renderHook = e->AddPhaseHook(Phase::Render, [b] { RenderPass(); });
    }
}

Renderer* Ui::CurrentRenderer() {
    EnsureBound();
    return S().renderer;
}

void Ui::SetDrawingEnabled(bool enabled) {
    EnsureBound();
    S().drawing = enabled;
}

bool Ui::DrawingEnabled() { return S().drawing; }

void Ui::SetScreenSize(Vector2 pixels) {
    EnsureBound();
    S().screen = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
}

Vector2 Ui::ScreenSize() {
    EnsureBound();
    const State& s = S();
    if (s.renderer) return {static_cast<float>(s.renderer->Width()), static_cast<float>(s.renderer->Height())};
    return s.screen;
}

void Ui::Draw(Renderer& renderer) {
    EnsureBound();
    State& s = S();
    if (s.passDepth > 0) return;
    Renderer* old = s.renderer;
    s.renderer = &renderer;
    Pass(true);
    s.renderer = old;
}

void Ui::UpdateLayout() {
    EnsureBound();
    Pass(false);
}

void Ui::RaycastAll(Vector2 point, std::vector<RaycastResult>& out) {
    EnsureBound();
    State& s = S();
    out.clear();
    // Between frames the objects may have changed (or gone) since the last pass.
    if (!Engine::Exists() || !Engine::Current().InFrame()) Pass(false);
    for (int i = static_cast<int>(s.nodes.size()) - 1; i >= 0; --i) {
        const Node& n = s.nodes[static_cast<std::size_t>(i)];
        if (n.kind != Node::Kind::Graphic || !n.raycastable || !n.visible) continue;
        if (n.clipped && !n.clip.Contains(point)) continue;
        if (n.graphic->IsDestroyed() || !n.graphic->IsActiveAndEnabled()) continue;
        if (!n.local.Contains(n.fromScreen.Apply(point))) continue;
        out.push_back({n.graphic, n.graphic->gameObject(), n.sortingOrder, i});
    }
}

Graphic* Ui::Raycast(Vector2 point) {
    EnsureBound();
    State& s = S();
    if (!Engine::Exists() || !Engine::Current().InFrame()) Pass(false);
    for (int i = static_cast<int>(s.nodes.size()) - 1; i >= 0; --i) {
        const Node& n = s.nodes[static_cast<std::size_t>(i)];
        if (n.kind != Node::Kind::Graphic || !n.raycastable || !n.visible) continue;
        if (n.clipped && !n.clip.Contains(point)) continue;
        if (n.graphic->IsDestroyed() || !n.graphic->IsActiveAndEnabled()) continue;
        if (n.local.Contains(n.fromScreen.Apply(point))) return n.graphic;
    }
    return nullptr;
}

bool Ui::IsPointerOverUi() {
    EnsureBound();
    return S().events.IsPointerOverUi();
}

EventSystem& Ui::Events() {
    EnsureBound();
    return S().events;
}

const std::vector<Canvas*>& Ui::Canvases() {
    EnsureBound();
    return S().canvases;
}

int Ui::LastDrawCount() { return S().drawCount; }

int Ui::LastPassLayoutRuns() { return Runs().passRuns; }

int Ui::LastFrameLayoutRuns() { return Runs().frameRuns; }

void Ui::InvalidateLayout() { ++Runs().epoch; }

Texture* detail::UiScratchTarget(Renderer& renderer, int width, int height) {
    State& s = S();
    if (s.scratchOwner != &renderer) ReleaseScratch(true);
    if (!s.scratch || s.scratch->Width() < width || s.scratch->Height() < height) {
        // Grown in steps so a slowly growing drawing does not make a new one every frame.
        const int w = std::max((width + 63) / 64 * 64, s.scratch ? s.scratch->Width() : 0);
        const int h = std::max((height + 63) / 64 * 64, s.scratch ? s.scratch->Height() : 0);
        s.scratch = renderer.CreateTarget(w, h);
        s.scratchOwner = s.scratch ? &renderer : nullptr;
    }
    return s.scratch.get();
}

void Ui::Register(Canvas* canvas) {
    EnsureBound();
    auto& v = S().canvases;
    if (std::find(v.begin(), v.end(), canvas) == v.end()) v.push_back(canvas);
}

void Ui::Unregister(Canvas* canvas) {
    auto& v = S().canvases;
    v.erase(std::remove(v.begin(), v.end(), canvas), v.end());
}

}  // namespace engine
