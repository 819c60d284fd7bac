/*
 * Styles a single image as a raised disc, so rim, gradient and shadow move with one object.
 */
#include "game/core/raised_disc.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_factory.hpp"

namespace glasspin {

engine::Image* CreateRaisedDisc(engine::GameObject* parent, const std::string& name, engine::Color color, float size) {
    namespace Palette = engine::Palette;
    engine::Image* disc = engine::UiFactory::CreateImage(parent, name, color, {size, size});
    disc->shape = engine::ImageShape::Ellipse;
    disc->SetGradient(Palette::Lighter(color, 0.3f), color);
    // Rim and shadow keep these sizes whatever the disc's size, so they look heavier on a small
    // one.
    disc->outlineWidth = 7;
    disc->outlineColor = engine::Color::White();
    disc->SetShadow(engine::Shadow{{0, 8}, 14, 0, Palette::Shadow});
    return disc;
}

}  // namespace glasspin
