/*
 * Makes, owns and destroys SDL textures, built from a surface, an image file or as an empty render
 * target. An image goes from its path through SDL_image to a surface, then through FromSurface to
 * a texture, which gets a change serial before it is handed out. The SDL_image functions sit in
 * one process-wide table filled on first use.
 */
#include "engine/render/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

namespace detail {
void MarkTextureChanged(SDL_Texture* texture) {
    // Counting starts at 1 because TextureSerial gives 0 for a null texture or one never marked.
    // The number itself is stored in the user data pointer, so that pointer must not be
    // dereferenced.
    static std::atomic<std::uintptr_t> next{1};
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(next.fetch_add(1)));
}
std::uint64_t TextureSerial(SDL_Texture* texture) {
    return texture ? static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture))) : 0;
}
}  // namespace detail

Texture::~Texture() {
    if (texture_) {
        // Called while the handle is still valid; once destroyed, its address may be reused by
        // another texture.
        Renderer::TextureChanging(texture_);
        SDL_DestroyTexture(texture_);
    }
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) {
        Log::Error(std::string("Texture not created: ") + SDL_GetError());
        return nullptr;
    }
    // Replaces the blend mode SDL takes over from the surface.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    detail::MarkTextureChanged(t);
    return std::unique_ptr<Texture>(new Texture(t, surface->w, surface->h, false));
}

namespace {

struct ImageApi {
    void* library = nullptr;
    decltype(&::IMG_Load) load = nullptr;
    decltype(&::IMG_SavePNG) savePng = nullptr;
};

const ImageApi& Images() {
    static ImageApi api;
    static std::once_flag once;
    // A failed load also counts as the one run: both pointers stay null and later calls do not
    // retry. The library is not unloaded, since the pointers lead into it.
    std::call_once(once, [] {
        api.library = SDL_LoadObject("libSDL2_image-2.0.so.0");
        if (!api.library) return;
        api.load = reinterpret_cast<decltype(api.load)>(SDL_LoadFunction(api.library, "IMG_Load"));
        api.savePng = reinterpret_cast<decltype(api.savePng)>(SDL_LoadFunction(api.library, "IMG_SavePNG"));
    });
    return api;
}

}  // namespace

SDL_Surface* detail::LoadImage(const char* path) {
    const ImageApi& images = Images();
    if (!images.load) {
        SDL_SetError("SDL_image could not be loaded");
        return nullptr;
    }
    return images.load(path);
}

bool detail::SavePng(SDL_Surface* surface, const char* path) {
    const ImageApi& images = Images();
    // Tested apart from `load`, as either symbol can be missing on its own.
    if (!images.savePng) {
        SDL_SetError("SDL_image could not be loaded");
        return false;
    }
    return images.savePng(surface, path) == 0;
}

std::unique_ptr<Texture> Texture::Load(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* s = detail::LoadImage(path.c_str());
    if (!s) {
        Log::Error("Image " + path + " not loaded: " + SDL_GetError());
        return nullptr;
    }
    auto t = FromSurface(renderer, s);
    // The texture has its own copy of the pixels, so the surface is freed whether or not
    // FromSurface succeeded.
    SDL_FreeSurface(s);
    return t;
}

std::unique_ptr<Texture> Texture::CreateTarget(SDL_Renderer* renderer, int width, int height) {
    if (!renderer || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error(std::string("Render target not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    detail::MarkTextureChanged(t);
    return std::unique_ptr<Texture>(new Texture(t, width, height, true));
}

}  // namespace engine
