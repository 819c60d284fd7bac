#pragma once
// A frame's drawables in the order they must be painted. World objects come first, by sorting
// layer and order in layer; then canvases by sorting order, and inside a canvas by sibling
// (hierarchy) order. Equal keys keep the order they were submitted in.
#include <cstdint>
#include <vector>

namespace engine {

class Renderer;

struct SortKey {
    enum class Pass : std::int32_t { World = 0, Canvas = 1 };
    Pass pass = Pass::World;
    std::int32_t layer = 0;  // sorting layer, or the canvas's sorting order
    std::int32_t order = 0;  // order in layer, or the sibling index in draw order

    static constexpr SortKey World(std::int32_t sortingLayer, std::int32_t orderInLayer) {
        return {Pass::World, sortingLayer, orderInLayer};
    }
    static constexpr SortKey Canvas(std::int32_t sortingOrder, std::int32_t siblingOrder) {
        return {Pass::Canvas, sortingOrder, siblingOrder};
    }
    constexpr auto operator<=>(const SortKey&) const = default;
};

// Anything that can paint itself, e.g. a UI image or a world sprite.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(Renderer& renderer) = 0;
};

class DrawList {
public:
    using DrawFn = void (*)(Renderer& renderer, void* context);

    explicit DrawList(std::size_t reserve = 1024) { items_.reserve(reserve); }

    void Submit(SortKey key, Drawable& drawable);
    // A plain function with a context pointer: no allocation per submission.
    void Submit(SortKey key, DrawFn draw, void* context);
    // Sorts, paints everything and empties the list (keeping its memory).
    void Flush(Renderer& renderer);
    void Clear() { items_.clear(); }
    std::size_t Size() const { return items_.size(); }

private:
    struct Item {
        SortKey key;
        std::uint32_t sequence;
        DrawFn draw;
        void* context;
    };
    std::vector<Item> items_;
};

}  // namespace engine
