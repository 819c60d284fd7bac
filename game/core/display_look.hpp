#pragma once
// The look the counters of the top bar share: a dark translucent pill, a large icon overlapping
// its left end, and a white number.
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace glasspin::DisplayLook {

engine::Image* CreatePill(engine::GameObject* parent, std::string name, engine::Vector2 size);
// The icon, a named drawing, over the pill's left end.
engine::Image* CreateIcon(engine::GameObject* pill, const std::string& sprite, engine::Vector2 size);
// White text with a soft drop, sized for the pill's height.
engine::Text* CreateNumber(engine::GameObject* parent, std::string text, engine::Vector2 size);
// Where the text starts, clear of the icon.
float IconInset(engine::Vector2 size);
float IconSize(engine::Vector2 size);

}  // namespace glasspin::DisplayLook
