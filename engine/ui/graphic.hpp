#pragma once
// Something a canvas draws and raycasts hit: the base of Image and Text. One per object.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/rect.hpp"
#include "engine/ui/layout_key.hpp"

namespace engine {

class Renderer;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether pointers hit it (and so stop at it).
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const { return rect_.Get(); }

    // A widget's state colour (pressed, disabled) multiplied into the graphic's own colour.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    // What it draws with: colour, state tint and the alpha inherited from canvas groups.
    Color DrawColor(float inheritedAlpha) const;

    // The size its content asks of layouts, in canvas units; negative on an axis where the
    // content has no size of its own (a plain shape).
    virtual Vector2 PreferredSize() const { return {-1, -1}; }
    // Everything PreferredSize reads, for the layout pass to see when it may have changed. This
    // default is the size itself; a graphic whose size is dear to work out lists its inputs.
    virtual void AppendLayoutKey(detail::LayoutKey& key) const { key.AddVector(PreferredSize()); }
    // Draws into `rect`: the rect's local space with y DOWN from its top-left corner, as the
    // renderer draws, already placed by the renderer's transform.
    virtual void Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Handle<RectTransform> rect_;
    Color stateTint_ = Color::White();
};

}  // namespace engine
