#pragma once
// The pictures of the game screen that the shared icon set lacks, drawn in code: one per
// feature the levels introduce (GameConfig::featureSprites names them), a screw, and the
// pause and replay buttons' marks.
namespace glasspin {

inline constexpr const char* kScrewIcon = "icon_screw";
inline constexpr const char* kPauseIcon = "icon_pause";
inline constexpr const char* kReplayIcon = "icon_replay";

// Registers them with the UI's named drawings; later calls do nothing.
void RegisterScreenIcons();

}  // namespace glasspin
