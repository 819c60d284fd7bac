#pragma once
// The drawing surface behind a frame. The window and headless backends draw the same frame
// through the same code; headless draws into a software surface that can be written as a PNG.
//
// Coordinates are screen pixels: origin at the top-left, x to the right, y downward. Angles
// are degrees, clockwise on screen. Shapes are built from triangles with a one-pixel feathered
// rim (outer vertices fully transparent), so curves and edges come out anti-aliased on both
// backends. Vertex and index buffers are reused, so steady frames allocate nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/fill.hpp"
#include "engine/render/rect.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/texture.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

// A soft drop shadow under a shape: offset, blur width, growth and colour.
struct Shadow {
    Vector2 offset{0, 8};
    float blur = 24;
    float spread = 0;
    Color color{0.08f, 0.06f, 0.22f, 0.35f};
};

struct TextStyle {
    float size = 36;  // pixel height of the font
    Color color = Color::White();
    float outline = 0;  // pixels; 0 for none
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadowOffset{0, 0};  // a hard shadow copy under the text; none when zero
    Color shadowColor{0, 0, 0, 0.35f};
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    float wrapWidth = 0;  // break lines at this width; 0 for no wrapping ('\n' always breaks)
};

// Border widths of a 9-slice image, in texture pixels.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The size of what is being drawn into: the playfield of the frame, or the current render
    // target. Without a playfield aspect the playfield is the whole frame.
    int Width() const;
    int Height() const;
    // The whole frame, letterbox included.
    int FrameWidth() const { return width_; }
    int FrameHeight() const { return height_; }
    // Keeps drawing inside the largest centred rect of this width-to-height ratio (0: the whole
    // frame): drawing, clips and the cameras' screen then use its pixels, origin at its top-left,
    // and the rest of the frame is left to FillVerticalGradient. A portrait game keeps its whole
    // layout in a landscape window this way.
    void SetPlayfieldAspect(float aspect);
    // Where the playfield sits in the frame, in frame pixels.
    const Rect& Playfield() const { return playfield_; }
    // The largest centred rect of `aspect` inside a frame, on whole pixels; the frame when 0.
    static Rect PlayfieldIn(int frameWidth, int frameHeight, float aspect);
    SDL_Renderer* Sdl() const { return renderer_; }

    // ---- frame ----
    void Clear(Color c);
    // A top-to-bottom linear gradient over the whole frame (or target), letterbox included.
    void FillVerticalGradient(Color top, Color bottom);
    virtual void Present() = 0;
    // Writes what has been drawn so far (the whole frame) as a PNG. Returns false (and logs) on failure.
    bool SavePng(const std::string& path) const;
    // What has been drawn so far, row by row, as 0xAARRGGBB.
    bool ReadPixels(std::vector<std::uint32_t>& out) const;

    // ---- transform: applies to everything drawn until popped ----
    void PushTransform(const Affine2& t);
    void PopTransform();
    const Affine2& CurrentTransform() const { return transforms_.back(); }

    // ---- shapes ----
    // A crisp axis-aligned rectangle (no feathered rim), e.g. for backgrounds.
    void FillRect(const Rect& r, const Fill& fill);
    void FillGradient(const Rect& r, Color from, Color to, GradientDirection direction);
    void FillRoundedRect(const Rect& r, float radius, const Fill& fill);
    void StrokeRoundedRect(const Rect& r, float radius, float thickness, const Fill& fill);
    void FillCircle(Vector2 center, float radius, const Fill& fill);
    void FillEllipse(Vector2 center, Vector2 radii, const Fill& fill);
    // A ring centred on `radius`, `thickness` wide.
    void StrokeCircle(Vector2 center, float radius, float thickness, const Fill& fill);
    // Part of a ring from one angle to another (clockwise on screen from +x), optionally round-capped.
    void StrokeArc(Vector2 center, float radius, float thickness, float fromDegrees, float toDegrees,
                   const Fill& fill, bool roundCaps = false);
    // Any simple polygon, convex or concave, either winding.
    void FillPolygon(std::span<const Vector2> points, const Fill& fill);
    void StrokePolyline(std::span<const Vector2> points, float thickness, const Fill& fill, bool closed);
    // A thick segment with round ends.
    void DrawLine(Vector2 from, Vector2 to, float thickness, const Fill& fill);

    // ---- soft shadows ----
    void DrawShadow(const Rect& r, float radius, const Shadow& shadow);
    void DrawCircleShadow(Vector2 center, float radius, const Shadow& shadow);
    void DrawPolygonShadow(std::span<const Vector2> points, const Shadow& shadow);

    // ---- text ----
    // Aligned inside `box` by the style's horizontal and vertical alignment.
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
    // Aligned to a point: e.g. centre/middle puts the text's centre on it.
    void DrawText(std::string_view text, Vector2 anchor, const TextStyle& style);
    Vector2 MeasureText(std::string_view text, const TextStyle& style);
    bool HasFont() { return text_->Available(); }
    TextCache& Text() { return *text_; }

    // ---- images ----
    std::unique_ptr<Texture> LoadTexture(const std::string& path);
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface);
    // `source` in texture pixels; the whole texture when null.
    void DrawTexture(const Texture& texture, const Rect& dest, Color tint = Color::White(),
                     const Rect* source = nullptr);
    // The part `uv` of the texture, in texture widths and heights from its top-left corner
    // (x, y the offset, width and height the scale), spread over `dest`; outside 0..1 the
    // texture repeats, so a moving offset scrolls it. {0, 0, 1, 1} is the whole texture once.
    void DrawTextureUv(const Texture& texture, const Rect& dest, const Rect& uv, Color tint = Color::White());
    // Corners keep their size (times `borderScale`), edges stretch one way, the centre both.
    void DrawNineSlice(const Texture& texture, const Rect& dest, const SliceBorders& borders,
                       Color tint = Color::White(), float borderScale = 1.0f);
    // Triangles already in the pixels of what is being drawn into (no transform applied),
    // textured when `texture` is set, else coloured by their vertices.
    void DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

    // ---- clipping: each push narrows the previous clip ----
    void PushClip(const Rect& r);
    void PopClip();
    int ClipDepth() const { return static_cast<int>(clips_.size()); }

    // ---- render to texture ----
    std::unique_ptr<Texture> CreateTarget(int width, int height);
    // Draws go to `target` (cleared to `clear`) until EndTarget; targets nest, each with its own
    // transform and clip. Blending is not premultiplied, so half-transparent edges pick up the
    // clear colour: clear to the content's main colour at alpha 0 to keep edges clean.
    void BeginTarget(Texture& target, Color clear = Color::Clear());
    void EndTarget();

    // ---- frame cache ----
    // With the cache on, a frame's draws are recorded, not painted; when the frame is shown (or
    // read) only the tiles whose draws differ from the last frame's are painted again into a
    // texture that keeps the frame, and that texture is copied to the screen. What does not
    // change from frame to frame (backgrounds, panels, the banner, a board at rest, text) is
    // then painted once. Off by default; the window turns it on.
    void SetFrameCache(bool on);
    bool FrameCache() const { return cache_.enabled; }
    struct FrameCacheStats {
        int tiles = 0;          // tiles of the frame
        int tilesPainted = 0;   // of them painted again in the last shown frame
        int draws = 0;          // draws recorded in it
        int drawsReplayed = 0;  // draws sent to the rasteriser for its painted tiles
    };
    const FrameCacheStats& LastFrameCacheStats() const { return cache_.stats; }
    // Paints what was recorded of the frame to the screen; Present, SavePng and ReadPixels do
    // it themselves.
    void FinishFrame();

protected:
    Renderer();
    // Sets up what both backends share, once the SDL renderer exists.
    void Init(SDL_Renderer* renderer, int width, int height);
    void Resize(int width, int height);
    int width_ = 0;
    int height_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    float playfieldAspect_ = 0;
    Rect playfield_;
    // Must go before the SDL renderer does: it holds textures of it.
    void ReleaseResources();

private:
    struct TargetFrame {
        Texture* texture;
        std::size_t clipBase;
    };
    template <class Outline>
    void EmitRings(Outline&& outline, const float* offsets, const float* alphas, int rings, const Fill& fill,
                   bool fillInterior, bool convex, bool closed);
    void EmitTexturedQuad(const Texture& texture, const Rect& dest, const Rect& source, Color tint);
    void Flush(SDL_Texture* texture = nullptr);
    void AddVertex(Vector2 local, Color c);
    void ApplyClip();
    bool Culled() const { return clipEmpty_; }
    bool HasLetterbox() const {
        return playfield_.width < static_cast<float>(width_) || playfield_.height < static_cast<float>(height_);
    }
    float Pixel() const;  // one screen pixel in local units
    void ComputeMiters(std::span<const Vector2> points, bool closed);
    void FillOffsetPath(std::span<const Vector2> points, const float* offsets, const float* alphas, int rings,
                        const Fill& fill, bool fillInterior, bool closed);

    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Vector2> path_;
    std::vector<Vector2> base_;
    std::vector<Vector2> line_;
    std::vector<Vector2> miters_;
    std::vector<int> triangles_;
    std::vector<int> scratch_;
    std::vector<Affine2> transforms_;
    std::vector<Rect> clips_;  // in screen pixels, already narrowed
    std::vector<TargetFrame> targets_;
    bool clipEmpty_ = false;
    std::unique_ptr<TextCache> text_;

    // What reaches SDL. Inside a render target, or with the cache off, it goes straight there;
    // at frame level with the cache on it is recorded.
    void SubmitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);
    void SubmitCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest, double angle);
    void SetSdlClip(const SDL_Rect* clip);
    bool Recording() const { return cache_.enabled && targets_.empty(); }

    struct Draw {
        enum class Kind : std::uint8_t { Geometry, Copy, Fill } kind;
        std::uint8_t blend;  // SDL_BlendMode of the texture or of the renderer
        std::uint8_t mod[4];
        bool clipped;
        SDL_Texture* texture;
        int firstVertex, vertexCount, firstIndex, indexCount;
        float source[4], dest[4];
        double angle;
        int clip[4];  // x0, y0, x1, y1 in frame pixels
        int box[4];   // what the draw can touch, x0, y0, x1, y1, inside its clip
        std::uint64_t hash;
    };
    struct Cache {
        bool enabled = false;
        bool open = false;        // a frame is being recorded
        bool allDirty = true;     // the kept frame cannot be trusted
        std::size_t painted = 0;  // draws of this frame already painted (a flush before a target reuse)
        SDL_Texture* frame = nullptr;
        int width = 0, height = 0, columns = 0, rows = 0;
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};
        std::uint64_t frameNumber = 0;
        std::vector<Draw> draws;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<std::uint64_t> tiles, lastTiles;
        std::vector<int> dirty;  // rects x0, y0, x1, y1 to paint, in pixels
        std::vector<int> runs;
        FrameCacheStats stats;
    } cache_;
    bool OpenFrame();
    void Record(Draw& d);
    void Replay(std::size_t from, const int* rect);
    void PaintDraw(const Draw& d, const int* rect);
    void ComputeDirty();
    void FlushRecorded();
    void ReleaseFrameCache();

public:
    // A texture is about to be destroyed or drawn into: draws of the frame that use it are
    // painted first, so the frame shows what they saw.
    static void TextureChanging(SDL_Texture* texture);
};

class WindowRenderer final : public Renderer {
public:
    // Opens a resizable window; returns nullptr (and logs) when no display can be had.
    static std::unique_ptr<WindowRenderer> Open(const std::string& title, int width, int height);
    ~WindowRenderer() override;
    void Present() override;
    // Picks up a resize of the window.
    void SyncSize();
    SDL_Window* Window() const { return window_; }

private:
    WindowRenderer() = default;
    SDL_Window* window_ = nullptr;
};

class HeadlessRenderer final : public Renderer {
public:
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height);
    ~HeadlessRenderer() override;
    void Present() override {}
    SDL_Surface* Surface() const { return surface_; }
    // The pixel at (x, y) of the frame as 0xAARRGGBB; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

private:
    HeadlessRenderer() = default;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
