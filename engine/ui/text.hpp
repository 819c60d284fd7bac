#pragma once
// A line (or, with wrapping, a block) of text in the game's font, aligned inside its rect.
//
// Labels are not raycast targets unless asked: a button's label should not be what a pointer
// hits (the button behind it is), and a title should not swallow taps.
#include <string>
#include <string_view>

#include "engine/render/text_cache.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;  // canvas units
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    // Breaks lines at the rect's width ('\n' always breaks).
    bool wrap = false;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    // A hard shadow copy; y up like every UI value, so {0, -4} drops it four units.
    Vector2 shadowOffset{};
    Color shadowColor{0, 0, 0, 0.35f};
    // Shrinks the font (down to minFontSize) until the text fits the rect.
    bool autoFit = false;
    float minFontSize = 18;

    // The text's size at its font size (wrapped at the rect's width when wrapping).
    Vector2 PreferredSize() const override;
    // The font the renderer measures with is not listed: the layout pass starts afresh when it changes.
    void AppendLayoutKey(detail::LayoutKey& key) const override;
    // The size the text is drawn at now: fontSize, or smaller when auto-fitting.
    float DrawnFontSize() const;
    // Measures text in canvas units with the UI renderer's font; estimated when there is none.
    static Vector2 Measure(std::string_view text, float fontSize, float wrapWidth = 0, float outline = 0);

    void Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) override;

private:
    float FitSize(Vector2 box) const;

    // The last auto-fit, kept while nothing it depends on changes.
    mutable std::string fitText_;
    mutable Vector2 fitBox_{-1, -1};
    mutable float fitFrom_ = -1, fitMin_ = -1, fitOutline_ = -1;
    mutable bool fitWrap_ = false;
    mutable float fitSize_ = 0;
};

}  // namespace engine
