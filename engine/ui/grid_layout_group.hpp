#pragma once
// Children in a grid of equal cells, filled row by row from the top-left.
#include "engine/core/math.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint {
        Flexible,          // as many columns as fit the width
        FixedColumnCount,  // constraintCount columns
        FixedRowCount,     // constraintCount rows
    };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    int Columns();
    int Rows();
    float PreferredSize(int axis) override;
    void Arrange(int axis) override;
    void AppendSizeKey(int axis, detail::LayoutKey& key) override;
    void AppendArrangeKey(int axis, detail::LayoutKey& key) override;

private:
    int ColumnsFor(int count);
    void AppendSettingsKey(detail::LayoutKey& key);
};

}  // namespace engine
