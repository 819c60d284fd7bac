#pragma once
// The drawing surface behind a frame. The window and headless backends draw the same frame;
// headless draws into a software surface that can be written out as a PNG.
#include <memory>
#include <string>

#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Renderer {
public:
    virtual ~Renderer();
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Sdl() const { return renderer_; }

    void Clear(Color c);
    // A top-to-bottom linear gradient over the whole frame.
    void FillVerticalGradient(Color top, Color bottom);
    virtual void Present() = 0;
    // Writes what has been drawn so far as a PNG. Returns false (and logs) on failure.
    bool SavePng(const std::string& path) const;

protected:
    Renderer() = default;
    int width_ = 0;
    int height_ = 0;
    SDL_Renderer* renderer_ = nullptr;
};

class WindowRenderer final : public Renderer {
public:
    // Opens a resizable window; returns nullptr (and logs) when no display can be had.
    static std::unique_ptr<WindowRenderer> Open(const std::string& title, int width, int height);
    ~WindowRenderer() override;
    void Present() override;
    // Picks up a resize of the window.
    void SyncSize();

private:
    SDL_Window* window_ = nullptr;
};

class HeadlessRenderer final : public Renderer {
public:
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height);
    ~HeadlessRenderer() override;
    void Present() override {}
    SDL_Surface* Surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
