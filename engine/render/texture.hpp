#pragma once
// An image on the GPU (or in the software renderer's memory), owned by one renderer.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Copies a surface into a texture; returns nullptr (and logs) on failure.
    static std::unique_ptr<Texture> FromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
    // Loads a PNG or any format SDL2_image reads.
    static std::unique_ptr<Texture> Load(SDL_Renderer* renderer, const std::string& path);
    // A texture that can be drawn into (see Renderer::BeginTarget).
    static std::unique_ptr<Texture> CreateTarget(SDL_Renderer* renderer, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsTarget() const { return target_; }
    SDL_Texture* Sdl() const { return texture_; }

private:
    Texture(SDL_Texture* t, int w, int h, bool target) : texture_(t), width_(w), height_(h), target_(target) {}
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool target_ = false;
};

namespace detail {
// Every texture carries a serial that changes whenever its pixels may change (made, drawn into),
// so the frame cache can tell a drawing of the same picture from one of a new picture that
// happens to sit at a freed texture's address. 0: a texture made elsewhere, never trusted.
void MarkTextureChanged(SDL_Texture* texture);
std::uint64_t TextureSerial(SDL_Texture* texture);
// SDL_image's load and PNG save. The library, with the image codecs it brings, is loaded at the
// first use rather than linked, so no start pays for it; SDL's error says why a call failed.
SDL_Surface* LoadImage(const char* path);
bool SavePng(SDL_Surface* surface, const char* path);
}  // namespace detail

}  // namespace engine
