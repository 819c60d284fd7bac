#pragma once
// An image: a named drawing from the render registry (Drawables), a texture, or a plain shape
// (rounded rect or ellipse, flat or gradient, with an optional soft shadow and outline), tinted
// by its colour. It can be partly filled: horizontally, vertically, or radially around its centre.
//
//   auto* coin = go->AddComponent<Image>();
//   coin->sprite = "coin";
//   auto* bar = go->AddComponent<Image>();
//   bar->cornerRadius = 20;
//   bar->SetGradient(Color::Hex(0x6FE08F), Color::Hex(0x39B54A));
//   bar->type = ImageType::Filled;
//   bar->fillMethod = FillMethod::Horizontal;
//   bar->fillAmount = 0.4f;
#include <string>
#include <vector>

#include "engine/render/fill.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where filling starts. Default: left for horizontal, bottom for vertical, top for radial.
enum class FillOrigin { Default, Left, Right, Bottom, Top };
enum class ImageShape { Rectangle, Ellipse };

class Image : public Graphic {
public:
    // A name in Drawables (e.g. "coin", "panel", "button_green"); drawn before any shape.
    std::string sprite;
    // Drawn instead of the sprite when set; the image does not own it.
    const Texture* texture = nullptr;
    // Nine-slice borders of the texture, in texture pixels; used when `sliced`.
    bool sliced = false;
    SliceBorders sliceBorders;
    // Keeps the texture's aspect inside the rect.
    bool preserveAspect = false;
    // The part of the texture shown, in texture widths and heights from its top-left corner:
    // x, y the offset, width and height the scale; the texture repeats outside 0..1. Not used
    // by nine-sliced or radially filled textures.
    Rect uvRect{0, 0, 1, 1};

    // The plain shape drawn when there is neither sprite nor texture.
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;  // clamped to half the short side: a large value makes a pill
    bool gradient = false;
    Color gradientColor = Color::White();  // the far end of the gradient; `color` is the near end
    GradientDirection gradientDirection = GradientDirection::Vertical;
    float outlineWidth = 0;
    Color outlineColor = Color::White();
    bool hasShadow = false;
    Shadow shadow;

    // Horizontal and vertical fills clip to the filled part's bounds on the screen, so they suit
    // unrotated images; radial fills follow any rotation.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Default;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // A top-to-bottom (or left-to-right) gradient on the plain shape.
    void SetGradient(Color from, Color to, GradientDirection direction = GradientDirection::Vertical);
    void SetShadow(const Shadow& s);
    // Sizes the rect to the texture's pixels; no change for sprites and shapes, which have none.
    void SetNativeSize();

    // The texture's pixels; none for sprites and shapes.
    Vector2 PreferredSize() const override;
    void Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) override;

private:
    void DrawContent(Renderer& renderer, const Rect& rect, Color tint, Color far);
    void DrawRadial(Renderer& renderer, const Rect& rect, Color tint, Color far, float amount);
    void ShapeOutline(const Rect& rect, std::vector<Vector2>& out) const;
    Rect Fitted(const Rect& rect) const;

    std::vector<Vector2> outline_;
    std::vector<Vector2> wedge_;
    bool warnedSprite_ = false;
};

}  // namespace engine
