#include "engine/render/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

Renderer::~Renderer() = default;

void Renderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
}

void Renderer::FillVerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < height_; ++y) {
        Color c = Color::Lerp(top, bottom, height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.0f);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        SDL_RenderDrawLine(renderer_, 0, y, width_ - 1, y);
    }
}

bool Renderer::SavePng(const std::string& path) const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot to " + path + " failed: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

std::unique_ptr<WindowRenderer> WindowRenderer::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No display: ") + SDL_GetError());
        return nullptr;
    }
    auto r = std::unique_ptr<WindowRenderer>(new WindowRenderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Error(std::string("Window not opened: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error(std::string("Renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->SyncSize();
    return r;
}

WindowRenderer::~WindowRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::Present() { SDL_RenderPresent(renderer_); }

void WindowRenderer::SyncSize() { SDL_GetRendererOutputSize(renderer_, &width_, &height_); }

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height) {
    auto r = std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log::Error(std::string("Headless surface not created: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error(std::string("Headless renderer not created: ") + SDL_GetError());
        SDL_FreeSurface(r->surface_);
        r->surface_ = nullptr;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->width_ = width;
    r->height_ = height;
    return r;
}

HeadlessRenderer::~HeadlessRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
