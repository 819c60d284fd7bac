/*
 * Turns strings into textures and keeps them, so text drawn again with the same settings is not
 * rasterised again. Get drives the work: it checks Available, looks the request up by hash, and on
 * a miss opens a font, copies the text into scratch_, renders it and stores the entry, evicting
 * the least recently used one when full. Availability is settled on first use and stays settled
 * until SetFontFile resets it. Open fonts may read from fontBytes_, so they are closed before that
 * buffer is emptied.
 */
#include "engine/render/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/render/font_locator.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

std::uint64_t Fnv(std::string_view s, std::uint64_t h = 1469598103934665603ull) {
    // The unsigned type matters: a signed char would sign-extend UTF-8 bytes above 127 and flip
    // the upper bits of the hash too.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Folds one setting into the hash. The shifts of h make the order count, so size 4 with outline 8
// gets a different key from size 8 with outline 4.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity) : renderer_(renderer), capacity_(capacity) {
    // Get evicts before it inserts, so even a capacity of 0 holds one entry; the extra slot covers
    // that.
    entries_.reserve(capacity_ + 1);
    scratch_.reserve(256);
}

// Fonts have to be closed before TTF_Quit, which runs only if this cache started the library.
TextCache::~TextCache() {
    Clear();
    for (auto& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_) {
        Drop(e);
    }
    entries_.clear();
}

// An empty path goes back to the font FontLocator finds. Cached textures are dropped because the
// key does not include the font file. Pointers from earlier Get calls are invalid afterwards.
void TextCache::SetFontFile(std::string path) {
    Clear();
    for (auto& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    fontBytes_.clear();
    forcedFile_ = !path.empty();
    fontFile_ = std::move(path);
    opened_ = false;
    failed_ = false;
}

bool TextCache::Available() {
    if (opened_) return !failed_;
    // Set before the checks, so a failure is logged once here and later calls just return the
    // stored result.
    opened_ = true;
    if (!forcedFile_) fontFile_ = FontLocator::Find();
    std::error_code ec;
    if (fontFile_.empty() || !std::filesystem::is_regular_file(fontFile_, ec)) {
        Log::Error(fontFile_.empty()
                       ? std::string("No font found (install fonts-comfortaa or fonts-dejavu-core); text is not drawn")
                       : "Font " + fontFile_ + " not found; text is not drawn");
        failed_ = true;
        return false;
    }
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Font library failed to start; text is not drawn: ") + TTF_GetError());
            failed_ = true;
            return false;
        }
        ttfStarted_ = true;
    }
    // A trial open shows that the file really is a usable font; it stays in fonts_ for later
    // requests of size 32.
    if (!Font(32, 0)) {
        failed_ = true;
        return false;
    }
    return true;
}

// The outline is a setting of the font object, so each pair of size and outline gets its own font.
// A failed open sets failed_, which makes Available return false until SetFontFile is called.
TTF_Font* TextCache::Font(int pixelSize, int outline) {
    for (const auto& f : fonts_)
        if (f.pixelSize == pixelSize && f.outline == outline) return f.font;
    if (fontBytes_.empty()) ReadFontFile();
    // The memory stream does not copy fontBytes_, so the buffer must stay unchanged while the font
    // is open. The argument 1 hands the stream to the font, which closes it.
    TTF_Font* font =
        fontBytes_.empty()
            ? TTF_OpenFont(fontFile_.c_str(), pixelSize)
            : TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size())), 1, pixelSize);
    if (!font) {
        Log::Error("Font " + fontFile_ + " not opened; text is not drawn: " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.push_back({pixelSize, outline, font});
    return font;
}

// On any failure, a short read or a file over kMaxFontBytes, fontBytes_ stays empty and Font opens
// the file by path instead.
void TextCache::ReadFontFile() {
    SDL_RWops* file = SDL_RWFromFile(fontFile_.c_str(), "rb");
    if (!file) return;
    const Sint64 size = SDL_RWsize(file);
    if (size > 0 && size <= kMaxFontBytes) {
        fontBytes_.resize(static_cast<std::size_t>(size));
        if (SDL_RWread(file, fontBytes_.data(), 1, fontBytes_.size()) != fontBytes_.size()) fontBytes_.clear();
    }
    SDL_RWclose(file);
}

// A string_view need not end in a zero byte, which the C calls require. The pointer lasts until
// the next call, as scratch_ is reused.
const char* TextCache::Terminated(std::string_view text) {
    scratch_.assign(text.data(), text.size());
    return scratch_.c_str();
}

// Draws the text left in scratch_, so Terminated must run first. Glyphs are white, so tinting can
// give one texture any colour and colour stays out of the key.
SDL_Texture* TextCache::Render(TTF_Font* font, int wrapWidth, TextAlign align, int* w, int* h) {
    const SDL_Color white{255, 255, 255, 255};
    const bool multiLine = wrapWidth > 0 || scratch_.find('\n') != std::string::npos;
    SDL_Surface* s = nullptr;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
    } else {
        s = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        detail::MarkTextureChanged(t);
    }
    return t;
}

// Returns null for empty text, without a font or when rendering fails. The pointer refers to the
// cached entry, so a later Get that evicts it, or Clear, ends its life.
const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, int outlinePx, int wrapWidth,
                                       TextAlign align) {
    if (text.empty() || !Available()) return nullptr;
    // Clamping comes before hashing, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    outlinePx = std::clamp(outlinePx, 0, 32);
    wrapWidth = std::max(0, wrapWidth);
    std::uint64_t key = Fnv(text);
    key = Mix(key, static_cast<std::uint64_t>(pixelSize));
    key = Mix(key, static_cast<std::uint64_t>(outlinePx));
    key = Mix(key, static_cast<std::uint64_t>(wrapWidth));
    key = Mix(key, static_cast<std::uint64_t>(align));
    ++clock_;
    // Linear probing on the rare hash collision keeps two strings from sharing a texture.
    for (;; ++key) {
        auto it = entries_.find(key);
        // The key is now the first free one on the probe path, and the new entry is stored under
        // it.
        if (it == entries_.end()) break;
        Entry& e = it->second;
        if (e.text == text && e.pixelSize == pixelSize && e.outlinePx == outlinePx && e.wrapWidth == wrapWidth &&
            e.align == align) {
            e.lastUse = clock_;
            return &e;
        }
    }
    TTF_Font* font = Font(pixelSize, 0);
    if (!font) return nullptr;
    Terminated(text);
    Entry e;
    e.fill = Render(font, wrapWidth, align, &e.width, &e.height);
    if (!e.fill) return nullptr;
    if (outlinePx > 0) {
        if (TTF_Font* of = Font(pixelSize, outlinePx)) {
            // With a wrap width of 200 and an outline of 3 this wraps at 206. A width of 0 stays
            // 0, since 6 would wrap nearly everywhere. If this fails, the entry keeps its fill and
            // a null outline.
            int ow = 0, oh = 0;
            // The outlined glyphs are wider, so wrap them at the same text width plus the outline.
            e.outline = Render(of, wrapWidth > 0 ? wrapWidth + 2 * outlinePx : 0, align, &ow, &oh);
        }
    }
    ++renders_;
    e.outlinePx = outlinePx;
    e.lastUse = clock_;
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = align;
    if (entries_.size() >= capacity_) EvictOne();
    auto [it, ok] = entries_.emplace(key, std::move(e));
    return &it->second;
}

void TextCache::Drop(Entry& e) {
    for (SDL_Texture* t : {e.fill, e.outline}) {
        if (!t) continue;
        // Must come before the destroy: recorded draws of the frame may still use this texture and
        // are painted first.
        Renderer::TextureChanging(t);
        SDL_DestroyTexture(t);
    }
    e.fill = e.outline = nullptr;
}

// Scans all entries for the smallest lastUse, a cost paid only when a new text is added to a full
// cache.
void TextCache::EvictOne() {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == entries_.end()) return;
    Drop(oldest->second);
    entries_.erase(oldest);
}

int TextCache::LineHeight(int pixelSize) {
    if (!Available()) return pixelSize;
    TTF_Font* f = Font(std::clamp(pixelSize, 4, 512), 0);
    return f ? TTF_FontHeight(f) : pixelSize;
}

Vector2 TextCache::Measure(std::string_view text, int pixelSize, int wrapWidth) {
    if (text.empty()) return {};
    if (!Available()) {
        // Without a font, a rough size keeps layouts from collapsing.
        return {0.55f * static_cast<float>(pixelSize * static_cast<int>(text.size())), 1.2f * pixelSize};
    }
    const bool multiLine = wrapWidth > 0 || text.find('\n') != std::string_view::npos;
    if (multiLine) {
        // Wrapped text is measured by rendering it, and the entry stays cached for a left-aligned
        // draw without outline. A single line is only measured, with no texture made.
        const Entry* e = Get(text, pixelSize, 0, wrapWidth, TextAlign::Left);
        return e ? Vector2{static_cast<float>(e->width), static_cast<float>(e->height)} : Vector2{};
    }
    TTF_Font* f = Font(std::clamp(pixelSize, 4, 512), 0);
    if (!f) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, Terminated(text), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
