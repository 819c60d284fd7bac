#pragma once
// The pass's tutorial overlays copy a piece of the screen and show the copy where the piece
// stands, whatever the two hang under.

namespace engine {
class RectTransform;
}

namespace glasspin {

// Centres `copy` on `source` as the screen shows it, at the source's size.
void PlaceOver(engine::RectTransform* copy, const engine::RectTransform* source);

}  // namespace glasspin
