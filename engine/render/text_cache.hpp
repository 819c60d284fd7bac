#pragma once
// Fonts by pixel size and rendered strings, cached per renderer. Strings are rendered once in
// white and tinted when drawn, so a colour change costs no new texture; the least recently used
// strings are dropped when the cache is full.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class TextCache {
public:
    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;  // the glyphs grown by `outlinePx` on every side
        int width = 0, height = 0;
        int outlinePx = 0;
        std::uint64_t lastUse = 0;
        std::string text;
        int pixelSize = 0, wrapWidth = 0;
        TextAlign align = TextAlign::Left;
    };

    explicit TextCache(SDL_Renderer* renderer, std::size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Uses this file instead of the font found on the machine; empty goes back to finding it.
    void SetFontFile(std::string path);
    // Whether text can be drawn. The first call opens the font and logs once if there is none.
    bool Available();
    const std::string& FontFile() const { return fontFile_; }

    // The rendered string, or nullptr for empty text or when no font is available.
    // `wrapWidth` > 0 breaks lines at that many pixels; '\n' always breaks.
    const Entry* Get(std::string_view text, int pixelSize, int outlinePx, int wrapWidth, TextAlign align);
    // The size the string takes when drawn, without rendering it when it fits on one line.
    Vector2 Measure(std::string_view text, int pixelSize, int wrapWidth);
    int LineHeight(int pixelSize);

    std::size_t Count() const { return entries_.size(); }
    // Strings rendered since the cache was made; steady frames add none.
    std::uint64_t Renders() const { return renders_; }
    void Clear();

private:
    struct FontSlot {
        int pixelSize;
        int outline;
        TTF_Font* font;
    };
    // A font file larger than this is no font the game ships or finds; it is left unread.
    static constexpr long long kMaxFontBytes = 64ll << 20;
    TTF_Font* Font(int pixelSize, int outline);
    void ReadFontFile();
    SDL_Texture* Render(TTF_Font* font, int wrapWidth, TextAlign align, int* w, int* h);
    const char* Terminated(std::string_view text);
    void EvictOne();
    void Drop(Entry& e);

    SDL_Renderer* renderer_;
    std::size_t capacity_;
    std::string fontFile_;
    bool forcedFile_ = false;
    bool opened_ = false;
    bool failed_ = false;
    bool ttfStarted_ = false;
    std::vector<FontSlot> fonts_;
    // The font file read once: every size opens on these bytes rather than seeking the file anew.
    std::vector<unsigned char> fontBytes_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::string scratch_;
    std::uint64_t clock_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace engine
