#pragma once
// Input for tests and bots: pointer presses, releases, drags, keys and typing, each due on a
// later frame and consumed by the engine's input phase exactly as fed window events are.
//
// `frame` counts frames from now: 0 is the next frame the engine runs, 1 the one after.
// Pointer 0 is the mouse's left button and touch 0; other pointers are extra fingers.
//
//   ScriptedInput::Tap({540, 1500});          // down next frame, up the frame after
//   driver.RunFrames(2);
#include <SDL.h>

#include <span>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class ScriptedInput {
public:
    static void Press(Vector2 point, int frame = 0, int pointer = 0);
    static void Move(Vector2 point, int frame = 0, int pointer = 0);
    static void Release(Vector2 point, int frame = 0, int pointer = 0);
    // Press on `frame`, release on the next.
    static void Tap(Vector2 point, int frame = 0, int pointer = 0);
    // Press at the path's start, move along it (evenly by length) over `frames` frames, and
    // release at its end on the frame after. Returns the frame of the release.
    static int Drag(std::span<const Vector2> path, int frames, int frame = 0, int pointer = 0);

    // Key down on `frame`, up on the next.
    static void Key(SDL_Scancode key, int frame = 0);
    static void Back(int frame = 0) { Key(SDL_SCANCODE_ESCAPE, frame); }
    static void Type(std::string_view utf8, int frame = 0);
    static void Backspace(int frame = 0) { Key(SDL_SCANCODE_BACKSPACE, frame); }

    // Scripted events not yet consumed.
    static std::size_t Pending();
    static void Clear();

private:
    static void Pointer(int type, Vector2 point, int frame, int pointer);
};

}  // namespace engine
