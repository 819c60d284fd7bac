#pragma once
// The pieces the lose, lose-a-life, more-lives and pause popups are drawn from, in the win
// popup's family: cards on the white panel, the cause pictures (small skeletons drawn from the
// shared icons), the streak warning, priced buttons and the life-cost mark.
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class Button;
class GameObject;
class SkeletonAnimation;
class SkeletonData;
class Text;
}  // namespace engine

namespace glasspin::LoseLook {

inline constexpr float kCardWidth = 700.0f;
inline constexpr float kCardHeight = 540.0f;

// A rounded well with a title at its top and a line of text at its bottom; pictures go between.
engine::GameObject* CauseCard(engine::GameObject* parent, const std::string& name, const std::string& title,
                              const std::string& text);
// A skeleton shown at `at` (from the card's centre).
engine::SkeletonAnimation* Picture(engine::GameObject* parent, std::shared_ptr<const engine::SkeletonData> data,
                                   engine::Vector2 at, float scale);
// A clock face with its hands stopped at the end.
void ClockFace(engine::GameObject* parent, engine::Vector2 at, float size);

// The cause pictures: "animation" for the hole, the bomb and the lock; "00" to "03" for the four
// pieces of ice; "Open" and "Close" for the door.
std::shared_ptr<const engine::SkeletonData> HoleSkeleton();
std::shared_ptr<const engine::SkeletonData> BombSkeleton();
std::shared_ptr<const engine::SkeletonData> IceSkeleton();
std::shared_ptr<const engine::SkeletonData> LockSkeleton();
std::shared_ptr<const engine::SkeletonData> DoorSkeleton();

// The streak warning card at local x `x`, and the count on its badge.
engine::GameObject* StreakWarning(engine::GameObject* parent, float x, const std::string& text);
engine::Text* StreakCount(engine::GameObject* warning);

// A green button with an icon and a text; the text is the button's first text.
engine::Button* PriceButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                            const std::string& text, engine::Vector2 at, engine::Vector2 size);
// A heart with "-1" on it: what giving up or leaving costs.
engine::GameObject* MinusHeart(engine::GameObject* parent, engine::Vector2 at, float size = 80);
// A big heart with a mark on it ("-1", "+1"), for the life popups' pictures.
engine::GameObject* HeartPicture(engine::GameObject* parent, const std::string& name, const std::string& mark,
                                 engine::Vector2 at, float size);

// The unlimited-lives mark (the lives display's infinity, which must have been made once).
engine::GameObject* InfinityMark(engine::GameObject* parent, engine::Vector2 at, float size);

}  // namespace glasspin::LoseLook
