/*
 * Draws a glass plate in one of two ways. PlateView projects the outline and holes to the screen
 * and draws them as one shape; a GlassPieceView draws nothing until Break, then draws its own
 * outline, ages in Update and destroys its object. The vectors kept as members are cleared and
 * refilled on each draw, so their storage is reused.
 */
#include "game/screw/plate_view.hpp"

#include "engine/core/engine.hpp"
#include "game/core/constant.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {

void PlateView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!glass) return;
    const engine::Transform& t = transform();
    outline_.clear();
    for (engine::Vector2 p : glass->outline) outline_.push_back(ToScreen(camera, t.TransformPoint({p.x, p.y, 0})));
    holes_.clear();
    // A hole whose handle is no longer live is left out of the drawing.
    for (const auto& handle : glass->list_holes)
        if (const HoleOnGlass* h = Live(handle)) holes_.push_back(ToScreen(camera, h->transform().Position()));
    board_art::PlateLook look;
    look.outline = outline_;
    look.holes = holes_;
    look.holeRadius = BoardMetrics::kPlateHoleRadius * PixelsAt(camera, t.Position());
    // The plate takes its colour from its first piece, or the authored colour if there is none or
    // it is gone.
    const GlassPieceView* first = glass->glass_meshrends.empty() ? nullptr : Live(glass->glass_meshrends.front());
    look.color = first ? first->color : glass->authoredColor;
    look.layer = glass->layer;
    board_art::DrawPlate(renderer, look);
}

void GlassPieceView::Break() {
    broken_ = true;
    age_ = 0;
}

void GlassPieceView::Update() {
    if (!broken_) return;
    age_ += engine::Time::deltaTime();
    if (age_ >= kShardLife) engine::Object::Destroy(gameObject());
}

void GlassPieceView::OnCollisionEnter(const engine::Collision& collision) {
    // A broken piece that reaches the destroy zone goes at once, before its time is up.
    if (broken_ && collision.gameObject && collision.gameObject->CompareTag(Constant::TAG_DESTROYZONE))
        engine::Object::Destroy(gameObject());
}

void GlassPieceView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    // While the plate holds together it is drawn whole by its own view.
    if (!broken_) return;
    const engine::Transform& t = transform();
    screen_.clear();
    for (engine::Vector2 p : outline) screen_.push_back(ToScreen(camera, t.TransformPoint({p.x, p.y, 0})));
    // Opaque for the first half of its life, then linear: with 1.6 seconds, age 0.8 gives 1, age
    // 1.2 gives 0.5 and age 1.6 gives 0.
    const float fade = age_ < kShardLife * 0.5f ? 1.0f : 1.0f - (age_ - kShardLife * 0.5f) / (kShardLife * 0.5f);
    board_art::DrawShard(renderer, screen_, color, fade);
}

}  // namespace glasspin
