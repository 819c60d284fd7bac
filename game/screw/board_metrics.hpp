#pragma once
// Sizes of the board pieces in world units, shared by their templates, colliders and views.
namespace glasspin::BoardMetrics {

inline constexpr float kScrewRadius = 0.27f;
// What a tap hits: a little larger than the head, so a finger finds it.
inline constexpr float kScrewColliderRadius = 0.32f;
inline constexpr float kPlateHoleRadius = 0.3f;
inline constexpr float kBoardHoleRadius = 0.33f;
inline constexpr float kBoxHoleRadius = 0.27f;
inline constexpr float kBoxHoleSpacing = 0.66f;
inline constexpr float kBoxHeight = 0.95f;
// Depth of the board's spare holes; the screws' lift is capped one unit in front of it.
inline constexpr float kBoardHoleZ = 1.2657f;

// The lowest world y a plate may reach (the level checker holds the same bound): the booster bar
// stands below it.
inline constexpr float kPlateAreaBottom = -5.6f;

inline constexpr float BoxWidth(int holes) { return static_cast<float>(holes) * kBoxHoleSpacing + 0.34f; }

}  // namespace glasspin::BoardMetrics
