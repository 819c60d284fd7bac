#include "engine/render/draw_list.hpp"

#include <algorithm>

namespace engine {

void DrawList::Submit(SortKey key, Drawable& drawable) {
    Submit(key, [](Renderer& r, void* d) { static_cast<Drawable*>(d)->Draw(r); }, &drawable);
}

void DrawList::Submit(SortKey key, DrawFn draw, void* context) {
    if (!draw) return;
    items_.push_back({key, static_cast<std::uint32_t>(items_.size()), draw, context});
}

void DrawList::Flush(Renderer& renderer) {
    // The sequence number makes the order total, so an in-place sort stays stable without the
    // scratch buffer std::stable_sort would allocate.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.sequence < b.sequence;
    });
    // Whatever is submitted while painting waits for the next flush.
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Item it = items_[i];
        it.draw(renderer, it.context);
    }
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
