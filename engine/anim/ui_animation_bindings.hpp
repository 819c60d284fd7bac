#pragma once
// Teaches the animator the UI's types: a UI object's Position is its rect transform's anchored
// position (canvas units, y up; the rect transform owns the object's local position), and its
// Alpha is its canvas group's alpha or, without a group, its graphic's. Scale and rotation stay on
// the transform, which the UI keeps applying.
namespace engine {

class UiAnimationBindings {
public:
    // Once at start-up; installing again does nothing.
    static void Install();
    static void Uninstall();
    static bool Installed();
};

}  // namespace engine
