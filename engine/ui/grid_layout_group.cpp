/*
 * Derives a column count from the constraint and the rect's width, then turns it into the grid's
 * size and its children's positions, one axis at a time. PreferredSize and Arrange share
 * ColumnsFor, so the size asked for and the placement agree on where rows break. A flexible grid's
 * height depends on its current width, so the width has to be settled before the vertical axis is
 * measured. The key methods list what those two read; a new setting that affects either belongs
 * there too.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

int GridLayoutGroup::ColumnsFor(int count) {
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up so the children never need more rows than asked: 7 children in 3 rows give
            // 3 columns. The count is a ceiling, as 5 children in 4 rows give 2 columns and so
            // fill only 3 rows.
            return std::max(1, (count + rows - 1) / rows);
        }
        case Constraint::Flexible: break;
    }
    RectTransform* self = rectTransform();
    const float inner = (self ? self->Size().x : 0.0f) - PaddingTotal(0);
    const float step = cellSize.x + spacing.x;
    // Cells and gaps that add up to nothing would divide by zero below, so all children share one
    // row.
    if (step <= 0) return std::max(1, count);
    // n cells have only n - 1 gaps, so one gap is added to the width before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from
    // losing a column on an exact fit.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / step)));
}

void GridLayoutGroup::AppendSettingsKey(detail::LayoutKey& key) {
    // The width sets the columns on both axes; Arrange adds the height it reads.
    RectTransform* self = rectTransform();
    key.AddPointer(self);
    key.AddFloat(self ? self->Size().x : 0.0f);
    key.AddInt(static_cast<int>(constraint));
    key.AddInt(constraintCount);
    key.AddVector(cellSize);
    key.AddVector(spacing);
    key.AddFloat(padding.left);
    key.AddFloat(padding.right);
    key.AddFloat(padding.top);
    key.AddFloat(padding.bottom);
    key.AddInt(static_cast<int>(childAlignment));
}

void GridLayoutGroup::AppendSizeKey(int, detail::LayoutKey& key) {
    AppendSettingsKey(key);
    // The number of children is enough here, because cells ignore what the children themselves ask
    // for.
    key.AddInt(static_cast<int>(LayoutChildren().size()));
}

void GridLayoutGroup::AppendArrangeKey(int axis, detail::LayoutKey& key) {
    AppendSettingsKey(key);
    if (RectTransform* self = rectTransform(); self && axis == 1) key.AddFloat(self->Size().y);
    const auto& kids = LayoutChildren();
    key.AddInt(static_cast<int>(kids.size()));
    for (RectTransform* c : kids) {
        key.AddPointer(c);
        key.AddVector(c->Pivot());
    }
}

int GridLayoutGroup::Columns() { return ColumnsFor(static_cast<int>(LayoutChildren().size())); }

int GridLayoutGroup::Rows() {
    const int n = static_cast<int>(LayoutChildren().size());
    const int cols = ColumnsFor(n);
    return n == 0 ? 0 : (n + cols - 1) / cols;
}

float GridLayoutGroup::PreferredSize(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    // The columns follow from the width, so a flexible grid asks for the width it already has.
    if (axis == 0 && constraint == Constraint::Flexible) {
        RectTransform* self = rectTransform();
        return self ? self->Size().x : 0.0f;
    }
    const int cols = ColumnsFor(n);
    // An empty grid still asks for one cell of width, but for no rows.
    const int count = axis == 0 ? std::min(cols, std::max(n, 1)) : (n + cols - 1) / cols;
    const float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
    const float block = count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap : 0.0f;
    return block + PaddingTotal(axis);
}

void GridLayoutGroup::Arrange(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto& kids = LayoutChildren();
    const int n = static_cast<int>(kids.size());
    if (n == 0) return;
    const int cols = ColumnsFor(n);
    const int count = axis == 0 ? std::min(cols, n) : (n + cols - 1) / cols;
    const float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
    const float block = static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    const Vector2 own = self->Size();
    const float inner = (axis == 0 ? own.x : own.y) - PaddingTotal(axis);
    // The block is aligned as a whole, so a short last row starts at the same left edge as the
    // others. A block larger than the inner size makes the offset negative unless the fraction is
    // 0.
    const float start = PaddingStart(axis) + (inner - block) * AlignmentFraction(axis);
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1.
        const int k = axis == 0 ? i % cols : i / cols;
        Place(*kids[static_cast<std::size_t>(i)], axis, start + static_cast<float>(k) * (cell + gap), cell);
    }
}

}  // namespace engine
