#include "tests/harness/layout_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/base_popup.hpp"
#include "game/core/popup_base.hpp"
#include "game/debug/cheat_console.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/reward_show_base.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_view.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin::layout {
namespace {

using engine::GameObject;
using engine::Graphic;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Below this a graphic does not hide anything.
constexpr float kSeenAlpha = 0.3f;
// Edges that touch are not overlaps: a pixel of rounding either way.
constexpr float kSlackPx = 1.5f;
// Room a tap target keeps, in canvas units: from another target, and from any other picture.
constexpr float kWidgetGap = 12.0f;
constexpr float kWidgetRoom = 24.0f;
// The longest empty band a panel may hold, in canvas units.
constexpr float kLongestEmptyBand = 150.0f;

struct Node {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;  // null for plain rects
    RectTransform* rect = nullptr;
    Rect screen;
    float alpha = 1;  // canvas groups above times the graphic's own alpha
    int group = 0;    // the popup it belongs to (its index + 1), or 0 for the screen itself
    int parent = -1;
    int depth = 0;  // draw order
    bool shrunk = false;  // scaled away to nothing: nothing of it is drawn
};

struct Tree {
    std::vector<Node> nodes;
    std::vector<const PopupBase*> popups;
    float unitsToPx = 1;  // pixels per canvas unit
    int layers = 0;       // popups and reward shows, each its own group
};

std::string NameOf(const GameObject* go) {
    std::string path = go ? go->name : "?";
    const GameObject* p = go ? go->Parent() : nullptr;
    for (int i = 0; p && i < 2; ++i, p = p->Parent()) path = p->name + "/" + path;
    return path;
}

std::string Show(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

float Overlap(const Rect& a, const Rect& b) {
    const Rect i = Rect::Intersect(a.Expanded(-kSlackPx), b.Expanded(-kSlackPx));
    return i.Empty() ? 0.0f : i.width * i.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlackPx && inner.y >= outer.y - kSlackPx && inner.Right() <= outer.Right() + kSlackPx &&
           inner.Bottom() <= outer.Bottom() + kSlackPx;
}

// `clip`: what the masks above leave of the screen; what lies outside it is not drawn.
// `rects`: whether the screen rects are wanted; the panel-content rule, run on every frame of an
// opening, needs only the tree.
void Walk(Tree& tree, GameObject* go, int parent, float alpha, int group, const Rect& clip, bool rects, int& depth) {
    if (!go->ActiveSelf() || go->IsDestroyed()) return;
    auto* rect = go->GetComponent<RectTransform>();
    if (!rect) return;
    if (auto* cg = go->GetComponent<engine::CanvasGroup>()) alpha *= cg->alpha;
    if (const auto* popup = go->GetComponent<PopupBase>()) {
        tree.popups.push_back(popup);
        group = ++tree.layers;
    } else if (go->GetComponent<RewardShowBase>() || go->GetComponent<CheatPanel>() ||
               go->GetComponent<VornPlugins::BasePopup>()) {
        // A reward show, the testers' cheat panel and a popup of the animated host dim the screen
        // behind them like a popup: what they cover they cover on purpose.
        group = ++tree.layers;
    }
    Node n;
    n.object = go;
    n.rect = rect;
    n.graphic = go->GetComponent<Graphic>();
    if (n.graphic && !n.graphic->Enabled()) n.graphic = nullptr;
    const Rect full = rects ? rect->ScreenRect() : Rect{0, 0, 1, 1};
    // A dimming backdrop (a see-through picture over the whole screen: a tutorial's, a panel's
    // over its screen) covers what lies under it on purpose.
    const Vector2 size = engine::Ui::ScreenSize();
    if (rects && n.graphic && n.graphic->color.a > 0.3f && n.graphic->color.a < 0.95f &&
        Inside(Rect{0, 0, size.x, size.y}, full) && !go->GetComponent<PopupBase>())
        group = ++tree.layers;
    n.shrunk = full.Empty() && rect->Size().x > 0 && rect->Size().y > 0;
    n.screen = Rect::Intersect(full, clip);
    if (n.screen.Empty()) n.screen = {full.x, full.y, 0, 0};
    n.alpha = alpha * (n.graphic ? n.graphic->Alpha() : 1.0f);
    n.group = group;
    n.parent = parent;
    n.depth = depth++;
    const int self = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(n);
    const Rect inner = go->GetComponent<engine::RectMask>() ? Rect::Intersect(clip, full) : clip;
    for (GameObject* child : go->Children()) Walk(tree, child, self, alpha, group, inner, rects, depth);
}

Tree Collect(bool rects = true) {
    if (rects) engine::Ui::UpdateLayout();
    Tree tree;
    std::vector<engine::Canvas*> canvases(engine::Ui::Canvases().begin(), engine::Ui::Canvases().end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    int depth = 0;
    for (engine::Canvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        tree.unitsToPx = canvas->ScaleFactor();
        const Vector2 screen = engine::Ui::ScreenSize();
        // A canvas drawn over the scene's popups (the pass's end-of-level widget over the win
        // popup) stands over what is under it on purpose, like a popup.
        const int group = canvas->sortingOrder > glasspin::UIManager::kSortingOrder ? ++tree.layers : 0;
        Walk(tree, canvas->gameObject(), -1, 1.0f, group, Rect{-1e6f, -1e6f, 2e6f + screen.x, 2e6f + screen.y}, rects, depth);
    }
    return tree;
}

bool IsAncestor(const Tree& tree, int ancestor, int node) {
    for (int p = tree.nodes[static_cast<std::size_t>(node)].parent; p >= 0; p = tree.nodes[static_cast<std::size_t>(p)].parent)
        if (p == ancestor) return true;
    return false;
}

bool Related(const Tree& tree, int a, int b) { return a == b || IsAncestor(tree, a, b) || IsAncestor(tree, b, a); }

bool Seen(const Node& n) { return n.graphic && n.alpha >= kSeenAlpha && !n.screen.Empty(); }

bool IsText(const Node& n) { return dynamic_cast<const engine::Text*>(n.graphic) != nullptr; }

// Where the letters of a text are drawn inside its rect, in pixels.
Rect InkRect(const engine::Text& text, const Rect& box, float unitsToPx) {
    const float size = text.DrawnFontSize() * unitsToPx;
    const float outline = text.outlineWidth * unitsToPx;
    const float wrap = text.wrap ? std::max(1.0f, box.width - 2 * outline) : 0.0f;
    const Vector2 m = engine::Text::Measure(text.text, size, wrap, outline);
    float x = box.x + (box.width - m.x) * 0.5f;
    if (text.align == engine::TextAlign::Left) x = box.x;
    if (text.align == engine::TextAlign::Right) x = box.Right() - m.x;
    float y = box.y + (box.height - m.y) * 0.5f;
    if (text.verticalAlign == engine::VerticalAlign::Top) y = box.y;
    if (text.verticalAlign == engine::VerticalAlign::Bottom) y = box.Bottom() - m.y;
    return {x, y, m.x, m.y};
}

// `below` is drawn before the text and an opaque backing of the text, drawn after it, holds the
// letters: the letters sit on that backing, not on `below`.
bool HiddenUnder(const Tree& tree, int text, const Rect& ink, const Node& below) {
    for (int p = tree.nodes[static_cast<std::size_t>(text)].parent; p >= 0; p = tree.nodes[static_cast<std::size_t>(p)].parent) {
        const Node& a = tree.nodes[static_cast<std::size_t>(p)];
        if (a.depth > below.depth && Seen(a) && a.alpha > 0.9f && Inside(ink, a.screen)) return true;
    }
    return false;
}

void CheckTexts(const Tree& tree, std::vector<Fault>& out) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node& n = tree.nodes[i];
        const auto* text = dynamic_cast<const engine::Text*>(n.graphic);
        // A text scaled away or cut off whole by a mask shows nothing to read.
        if (!text || text->text.empty() || n.alpha < kSeenAlpha || n.shrunk || n.screen.Empty()) continue;
        const Rect box = n.object->GetComponent<RectTransform>()->ScreenRect();
        // Drawn under a scaled parent, the letters shrink with it.
        const float sizeX = n.object->GetComponent<RectTransform>()->Size().x;
        const float scale = sizeX > 0 ? box.width / (sizeX * tree.unitsToPx) : 1.0f;
        const Rect ink = InkRect(*text, box, tree.unitsToPx * scale);
        if (ink.width > box.width + 2 * kSlackPx || ink.height > box.height + 2 * kSlackPx)
            out.push_back({"text fits its rect", NameOf(n.object) + " \"" + text->text + "\" needs " +
                                                     Show(ink) + " in " + Show(box)});
        const Rect shown = Rect::Intersect(ink, n.screen);  // what a mask leaves of the letters
        // Nothing else of its screen lies on the letters, unless it is what the text is drawn on.
        for (std::size_t j = 0; j < tree.nodes.size(); ++j) {
            const Node& o = tree.nodes[j];
            if (!Seen(o) || IsText(o) || o.group != n.group || Related(tree, static_cast<int>(i), static_cast<int>(j)))
                continue;
            if (shown.Empty() || Inside(shown, o.screen) || HiddenUnder(tree, static_cast<int>(i), shown, o)) continue;
            if (Overlap(shown, o.screen) > 0)
                out.push_back({"nothing covers a text", NameOf(o.object) + " " + Show(o.screen) + " lies on " +
                                                            NameOf(n.object) + " \"" + text->text + "\" " + Show(shown)});
        }
    }
}

// Whether a tap at the widget's centre reaches it.
bool Reachable(const Tree& tree, int index) {
    const Node& n = tree.nodes[static_cast<std::size_t>(index)];
    const Vector2 screen = engine::Ui::ScreenSize();
    if (!Rect{0, 0, screen.x, screen.y}.Contains(n.screen.Center())) return false;  // parked off screen
    const Graphic* hit = engine::Ui::Raycast(n.screen.Center());
    if (!hit) return false;
    for (const GameObject* go = hit->gameObject(); go; go = go->Parent())
        if (go == n.object) return true;
    return false;
}

// Drawn inside an interactive widget (its face, icon or badge).
bool PartOfWidget(const Tree& tree, int node) {
    for (int p = tree.nodes[static_cast<std::size_t>(node)].parent; p >= 0; p = tree.nodes[static_cast<std::size_t>(p)].parent) {
        const auto* widget = tree.nodes[static_cast<std::size_t>(p)].object->GetComponent<engine::Selectable>();
        if (widget && widget->IsInteractable()) return true;
    }
    return false;
}

void CheckWidgets(const Tree& tree, std::vector<Fault>& out) {
    const Vector2 screen = engine::Ui::ScreenSize();
    const Rect canvas{0, 0, screen.x, screen.y};
    std::vector<int> widgets;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const Node& n = tree.nodes[i];
        const auto* widget = n.object->GetComponent<engine::Selectable>();
        if (!widget || !widget->IsInteractable() || n.alpha < kSeenAlpha) continue;
        if (!Reachable(tree, static_cast<int>(i))) continue;
        widgets.push_back(static_cast<int>(i));
        if (!Inside(n.screen, canvas))
            out.push_back({"widgets stay on the canvas", NameOf(n.object) + " " + Show(n.screen) + " leaves " + Show(canvas)});
    }
    for (std::size_t a = 0; a < widgets.size(); ++a) {
        const Node& w = tree.nodes[static_cast<std::size_t>(widgets[a])];
        for (std::size_t b = a + 1; b < widgets.size(); ++b) {
            const Node& v = tree.nodes[static_cast<std::size_t>(widgets[b])];
            // A tap catcher over the whole canvas is the backdrop of the widgets on it.
            if (Inside(canvas, w.screen) || Inside(canvas, v.screen)) continue;
            if (Overlap(w.screen.Expanded(kWidgetGap * 0.5f * tree.unitsToPx),
                        v.screen.Expanded(kWidgetGap * 0.5f * tree.unitsToPx)) > 0)
                out.push_back({"widgets do not overlap", NameOf(w.object) + " " + Show(w.screen) + " and " +
                                                             NameOf(v.object) + " " + Show(v.screen)});
        }
        // A tap-anywhere catcher over the whole canvas (a reward's "tap to claim") is the backdrop
        // of what it shows, not a button among others.
        if (Inside(canvas, w.screen)) continue;
        // Clear of every other picture of its screen, except what it stands on.
        for (std::size_t j = 0; j < tree.nodes.size(); ++j) {
            const Node& o = tree.nodes[j];
            if (!Seen(o) || IsText(o) || o.group != w.group || Related(tree, widgets[a], static_cast<int>(j))) continue;
            // Other widgets keep the gap between widgets, above.
            if (o.object->GetComponent<engine::Selectable>() || Inside(w.screen, o.screen)) continue;
            // The faces of a neighbouring widget are that widget: a row of buttons keeps the gap
            // between widgets, not the room kept from plain pictures.
            const float room = PartOfWidget(tree, static_cast<int>(j)) ? kWidgetGap : kWidgetRoom;
            if (Overlap(w.screen.Expanded(room * tree.unitsToPx), o.screen) > 0)
                out.push_back({"widgets stand clear", NameOf(o.object) + " " + Show(o.screen) + " lies on " +
                                                          NameOf(w.object) + " " + Show(w.screen)});
        }
    }
}

bool IsPanel(const Node& n) { return n.graphic && n.object->name == "Panel" && n.group > 0; }

bool InHeader(const Tree& tree, int panel, int node) {
    for (int p = node; p >= 0 && p != panel; p = tree.nodes[static_cast<std::size_t>(p)].parent)
        if (tree.nodes[static_cast<std::size_t>(p)].object->name == "Header") return true;
    return false;
}

void CheckPanelContent(const Tree& tree, std::vector<Fault>& out) {
    for (std::size_t p = 0; p < tree.nodes.size(); ++p) {
        const Node& panel = tree.nodes[p];
        if (!IsPanel(panel) || panel.alpha < kSeenAlpha) continue;
        bool content = false;
        for (std::size_t j = p + 1; j < tree.nodes.size() && !content; ++j) {
            const Node& o = tree.nodes[j];
            if (!IsAncestor(tree, static_cast<int>(p), static_cast<int>(j))) continue;
            if (InHeader(tree, static_cast<int>(p), static_cast<int>(j))) continue;
            const bool widget = o.object->GetComponent<engine::Selectable>() != nullptr;
            const auto* text = dynamic_cast<const engine::Text*>(o.graphic);
            if (o.alpha >= kSeenAlpha && ((text && !text->text.empty()) || widget)) content = true;
        }
        if (!content)
            out.push_back({"a shown panel has content", NameOf(panel.object) + " shows only its header"});
    }
}

void CheckPanelShape(const Tree& tree, std::vector<Fault>& out) {
    for (std::size_t p = 0; p < tree.nodes.size(); ++p) {
        const Node& panel = tree.nodes[p];
        if (!IsPanel(panel) || panel.alpha < kSeenAlpha) continue;
        // The longest band of the panel, top to bottom, where nothing of it is drawn.
        std::vector<std::pair<float, float>> spans;
        for (std::size_t j = p + 1; j < tree.nodes.size(); ++j) {
            const Node& o = tree.nodes[j];
            if (!Seen(o) || !IsAncestor(tree, static_cast<int>(p), static_cast<int>(j))) continue;
            const Rect r = Rect::Intersect(o.screen, panel.screen);
            if (!r.Empty()) spans.emplace_back(r.y, r.Bottom());
        }
        std::sort(spans.begin(), spans.end());
        float reached = panel.screen.y, longest = 0, at = 0;
        for (const auto& [top, bottom] : spans) {
            if (top - reached > longest) longest = top - reached, at = reached;
            reached = std::max(reached, bottom);
        }
        if (panel.screen.Bottom() - reached > longest) longest = panel.screen.Bottom() - reached, at = reached;
        if (longest > kLongestEmptyBand * tree.unitsToPx)
            out.push_back({"panels hold their content", NameOf(panel.object) + " " + Show(panel.screen) + " is empty for " +
                                                            std::to_string(static_cast<int>(longest / tree.unitsToPx)) +
                                                            " units from y " + std::to_string(static_cast<int>(at))});
        // Nothing of its popup straddles its edge: it is on the panel, or clear of it.
        for (std::size_t j = 0; j < tree.nodes.size(); ++j) {
            const Node& o = tree.nodes[j];
            if (!Seen(o) || o.group != panel.group || Related(tree, static_cast<int>(p), static_cast<int>(j))) continue;
            if (Inside(panel.screen, o.screen) || Inside(o.screen, panel.screen)) continue;
            if (Overlap(o.screen, panel.screen) > 0)
                out.push_back({"nothing straddles a panel", NameOf(o.object) + " " + Show(o.screen) + " sticks out of " +
                                                                NameOf(panel.object) + " " + Show(panel.screen)});
        }
    }
}

void CheckBoard(const Tree& tree, std::vector<Fault>& out) {
    for (const PopupBase* popup : tree.popups)
        if (popup->IsOpen()) return;  // a popup covers the board on purpose
    if (const CheatConsole* cheats = CheatConsole::Instance(); cheats && cheats->IsPanelOpen()) return;
    const std::vector<BoardPart> parts = BoardParts();
    for (const Node& n : tree.nodes) {
        if (!Seen(n) || n.group != 0) continue;
        for (const BoardPart& part : parts)
            if (Overlap(n.screen, part.rect) > 0)
                out.push_back({"the board stays in sight", NameOf(n.object) + " " + Show(n.screen) + " covers " + part.name +
                                                               " " + Show(part.rect)});
    }
}

float Hue(float r, float g, float b, float& saturation) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    saturation = hi > 0 ? d / hi : 0;
    if (d <= 1e-5f) return 0;
    float h = hi == r ? std::fmod((g - b) / d, 6.0f) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

const engine::Camera* BoardCamera() { return engine::Camera::Main(); }

}  // namespace

std::vector<BoardPart> BoardParts() {
    std::vector<BoardPart> parts;
    const engine::Camera* camera = BoardCamera();
    if (!camera || !engine::Engine::Exists()) return parts;
    engine::Engine& world = engine::Engine::Current();
    const Vector2 screen = engine::Ui::ScreenSize();
    const Rect field{0, 0, screen.x, screen.y};
    for (const BoxView* box : world.FindObjectsOfType<BoxView>()) {
        const Rect r = box->ScreenRect(*camera);
        if (Overlap(r, field) > 0) parts.push_back({"box " + box->gameObject()->name, r});
    }
    if (const BackGround* board = world.FindObjectOfType<BackGround>()) {
        float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
        const auto span = [&](const Hole* h) {
            const Vector2 c = ToScreen(*camera, h->transform().Position());
            const float r = (BoardMetrics::kBoardHoleRadius + 0.22f) * PixelsAt(*camera, h->transform().Position());
            lo = std::min(lo, c.x - r), hi = std::max(hi, c.x + r);
            top = std::min(top, c.y - r), bottom = std::max(bottom, c.y + r);
        };
        for (const Hole* h : board->list_holes) span(h);
        for (const Hole* h : board->list_extra_holes) span(h);
        for (const Hole* h : board->list_keep_playing_holes)
            if (h->gameObject()->ActiveSelf()) span(h);
        if (lo < hi) parts.push_back({"the spare-hole tray", Rect::MinMax({lo, top}, {hi, bottom})});
    }
    for (const Glass* glass : world.FindObjectsOfType<Glass>()) {
        if (glass->outline.empty()) continue;
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vector2 p : glass->outline) {
            const Vector2 s = ToScreen(*camera, glass->transform().TransformPoint({p.x, p.y, 0}));
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        parts.push_back({"plate " + glass->gameObject()->name, Rect::MinMax(lo, hi)});
    }
    for (const Screw* screw : world.FindObjectsOfType<Screw>()) {
        const engine::Vector3 p = screw->transform().Position();
        const float r = BoardMetrics::kScrewRadius * PixelsAt(*camera, p);
        parts.push_back({"screw " + screw->gameObject()->name, Rect::FromCenter(ToScreen(*camera, p), {2 * r, 2 * r})});
    }
    return parts;
}

std::vector<Fault> CheckScreen() {
    const Tree tree = Collect();
    std::vector<Fault> out;
    CheckTexts(tree, out);
    CheckWidgets(tree, out);
    CheckPanelContent(tree, out);
    CheckPanelShape(tree, out);
    CheckBoard(tree, out);
    return out;
}

std::vector<Fault> CheckPanelsShowContent() {
    const Tree tree = Collect(false);
    std::vector<Fault> out;
    CheckPanelContent(tree, out);
    return out;
}

std::vector<Fault> CheckCoveredScrewColours(const std::vector<std::uint32_t>& pixels, int frameWidth,
                                            engine::Vector2 origin, int& covered) {
    std::vector<Fault> out;
    covered = 0;
    const engine::Camera* camera = BoardCamera();
    if (!camera || !engine::Engine::Exists() || frameWidth <= 0) return out;
    const int frameHeight = static_cast<int>(pixels.size()) / frameWidth;
    for (const Screw* screw : engine::Engine::Current().FindObjectsOfType<Screw>()) {
        if (screw->IsMoving() || !dynamic_cast<const HoleOnGlass*>(Live(screw->hole)) || !screw->IsBlockedByGlass())
            continue;
        const engine::Color want = board_art::ScrewColorValue(screw->screwColor);
        float wantSat = 0;
        const float wantHue = Hue(want.r, want.g, want.b, wantSat);
        if (wantSat < 0.25f) continue;  // a grey has no hue to keep
        ++covered;
        const engine::Vector3 p = screw->transform().Position();
        const Vector2 c = ToScreen(*camera, p) + origin;
        const float r = BoardMetrics::kScrewRadius * PixelsAt(*camera, p);
        // The face between the slot and the rim, on both sides of the slot.
        float sumR = 0, sumG = 0, sumB = 0;
        int samples = 0;
        for (const Vector2 d : {Vector2{0.42f, 0.42f}, Vector2{-0.42f, 0.42f}, Vector2{0.42f, -0.42f}, Vector2{-0.42f, -0.42f},
                                Vector2{0, 0.55f}, Vector2{0, -0.55f}, Vector2{0.55f, 0}, Vector2{-0.55f, 0}}) {
            const int x = static_cast<int>(c.x + d.x * r), y = static_cast<int>(c.y + d.y * r);
            if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight) continue;
            const std::uint32_t px = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth) +
                                            static_cast<std::size_t>(x)];
            float sat = 0;
            const float pr = static_cast<float>((px >> 16) & 0xFF) / 255.0f, pg = static_cast<float>((px >> 8) & 0xFF) / 255.0f,
                        pb = static_cast<float>(px & 0xFF) / 255.0f;
            Hue(pr, pg, pb, sat);
            if (sat < 0.15f) continue;  // the slot, a gloss or the rim
            sumR += pr, sumG += pg, sumB += pb, ++samples;
        }
        float sat = 0;
        const float hue = samples ? Hue(sumR / samples, sumG / samples, sumB / samples, sat) : -1000.0f;
        float diff = std::fabs(hue - wantHue);
        diff = std::min(diff, 360.0f - diff);
        if (samples == 0 || diff > 20.0f) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s (%s, hue %.0f) under glass is drawn at hue %.0f", screw->gameObject()->name.c_str(),
                          std::string(Name(screw->screwColor)).c_str(), wantHue, samples ? hue : -1.0f);
            out.push_back({"covered screws keep their colour", buf});
        }
    }
    return out;
}

std::string Describe(const std::vector<Fault>& faults) {
    std::ostringstream s;
    for (const Fault& f : faults) s << "  [" << f.rule << "] " << f.detail << "\n";
    return s.str();
}

}  // namespace glasspin::layout
