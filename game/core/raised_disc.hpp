#pragma once
// A raised round disc, the face of the side entries and round buttons and of the pieces drawn on
// panels: the colour lighter towards the top, a white rim and a soft shadow under it.
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace glasspin {

engine::Image* CreateRaisedDisc(engine::GameObject* parent, const std::string& name, engine::Color color, float size);

}  // namespace glasspin
