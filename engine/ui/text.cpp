/*
 * Sizes and draws a label in canvas units. Layout and auto-fit both get their sizes from Measure,
 * so they count wrapping and outline alike. DrawnFontSize and Draw share FitSize, which searches
 * for a size and stores it in mutable members, so even const calls write to the object.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

// Without a font (no renderer yet, or none installed) a fixed estimate keeps layouts sensible.
Vector2 Estimate(std::string_view s, float size, float wrapWidth) {
    const float advance = size * 0.56f, lineHeight = size * 1.2f;
    int lines = 1;
    float widest = 0, lineWidth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if ((ch & 0xC0) == 0x80) continue;  // a continuation byte of the same character
        if (ch == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        // Breaks between any two characters, not at words. At size 10 an advance is 5.6, so "abc"
        // wrapped at 12 breaks before c and gives {11.2, 24}. A character wider than the wrap
        // width still gets a line, without an empty one before it.
        if (wrapWidth > 0 && lineWidth + advance > wrapWidth && lineWidth > 0) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        lineWidth += advance;
    }
    widest = std::max(widest, lineWidth);
    return s.empty() ? Vector2{} : Vector2{widest, lineHeight * static_cast<float>(lines)};
}

}  // namespace

Vector2 Text::Measure(std::string_view s, float size, float wrapWidth, float outline) {
    if (s.empty()) return {};
    Renderer* r = Ui::CurrentRenderer();
    Vector2 m;
    if (r && r->HasFont()) {
        const int px = std::max(1, static_cast<int>(std::lround(size)));
        // Measured at the whole pixel size and scaled back: the wrap width goes the other way
        // first, or a wrapped line comes back wider than the width it was wrapped to.
        const float toPx = static_cast<float>(px) / size;
        // 0 stands for no wrapping, so a positive width under one pixel is held at 1.
        const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth * toPx))) : 0;
        m = r->Text().Measure(s, px, wrap) * (size / static_cast<float>(px));
    } else {
        m = Estimate(s, size, wrapWidth);
    }
    // The outline adds to both sides, which is why callers take 2 * outlineWidth off the wrap
    // width first: a 200 wide box with outline 3 wraps at 194.
    return m + Vector2{2 * outline, 2 * outline};
}

Vector2 Text::PreferredSize() const {
    const RectTransform* rt = rectTransform();
    const float wrapWidth = wrap && rt ? rt->Size().x - 2 * outlineWidth : 0;
    return Measure(text, fontSize, wrapWidth, outlineWidth);
}

void Text::AppendLayoutKey(detail::LayoutKey& key) const {
    const RectTransform* rt = rectTransform();
    // Must stay the wrap width PreferredSize uses, or a resized label could keep an outdated
    // layout.
    key.AddFloat(wrap && rt ? rt->Size().x - 2 * outlineWidth : 0);
    key.AddFloat(fontSize);
    key.AddFloat(outlineWidth);
    key.AddText(text);
}

float Text::FitSize(Vector2 box) const {
    if (text == fitText_ && box == fitBox_ && fitFrom_ == fontSize && fitMin_ == minFontSize &&
        fitOutline_ == outlineWidth && fitWrap_ == wrap)
        return fitSize_;
    auto fits = [&](float size) {
        const Vector2 m = Measure(text, size, wrap ? box.x - 2 * outlineWidth : 0, outlineWidth);
        return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
    };
    // Whole sizes only: the largest that fits, found by halving.
    int lo = static_cast<int>(std::floor(std::min(minFontSize, fontSize)));
    int hi = static_cast<int>(std::floor(fontSize));
    // Stays the result when no size fits, so the text may then overflow the box.
    float best = static_cast<float>(lo);
    // Tried first so that a fractional fontSize survives when it fits; the search would floor it.
    if (fits(fontSize)) {
        best = fontSize;
    } else {
        // From 18 to 40 with 31 the largest that fits, this tries 29, 35, 32, 30, 31.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                best = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fitText_ = text;
    fitBox_ = box;
    fitFrom_ = fontSize;
    fitMin_ = minFontSize;
    fitOutline_ = outlineWidth;
    fitWrap_ = wrap;
    fitSize_ = std::max(best, 1.0f);
    return fitSize_;
}

float Text::DrawnFontSize() const {
    if (!autoFit) return fontSize;
    const RectTransform* rt = rectTransform();
    return rt ? FitSize(rt->Size()) : fontSize;
}

void Text::Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) {
    if (text.empty()) return;
    const Color c = DrawColor(inheritedAlpha);
    if (c.a <= 0.0f) return;
    TextStyle style;
    style.size = autoFit ? FitSize(rect.Size()) : fontSize;
    style.color = c;
    style.outline = outlineWidth;
    // Outline and shadow fade with the text: an outline alpha of 1 on text at 0.5 is drawn at 0.5.
    style.outlineColor = Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    // The renderer's y points down, so {0, -4} becomes {0, 4}.
    style.shadowOffset = {shadowOffset.x, -shadowOffset.y};
    style.shadowColor = Color{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
    style.align = align;
    style.verticalAlign = verticalAlign;
    // Held at 1 because 0 would turn wrapping off in a very narrow rect.
    style.wrapWidth = wrap ? std::max(1.0f, rect.width - 2 * outlineWidth) : 0;
    renderer.DrawText(text, rect, style);
}

}  // namespace engine
