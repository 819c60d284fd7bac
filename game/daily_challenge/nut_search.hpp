#pragma once
// The searches of the nut-and-bolt rules on plain ids, so the layer, the checker, the tests and
// the benchmarks all run the very same code.
//
// A slot is one nut of a layer in layer order: its id and the id of the bolt it holds (-1 when
// empty). A bolt is wrong when it sits on a nut of another id (the rainbow nut is never a slot).
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace glasspin::nut_search {

struct Slot {
    int nut = 0;
    int bolt = -1;
};

inline bool IsWrong(const Slot& s) { return s.bolt >= 0 && s.bolt != s.nut; }

// The first pair (wrong bolt's slot, empty slot) with the empty nut's id equal to the wrong bolt's,
// taking empty nuts as the outer loop and wrong bolts as the inner one, both in layer order.
std::optional<std::pair<int, int>> FindMove(std::span<const Slot> slots);

// The random swap over `swappable` (the wrong-bolt slots in layer order, each with nut != bolt):
// the smallest set whose nut ids and bolt ids are the same multiset and, among sets of that size,
// the first in combination order. Positions are into `swappable`, ascending; none when no set exists.
//
// The reference lists every combination of each size, smallest first, as the rule is worded.
std::optional<std::vector<int>> FindSwapByEnumeration(std::span<const Slot> swappable);
// The same answer from the id graph: every slot is an edge nut -> bolt, a valid set is a union of
// cycles, so the smallest is a shortest cycle; its first combination is then built index by
// index, keeping only choices that can still be closed into a cycle of that length.
std::optional<std::vector<int>> FindSwap(std::span<const Slot> swappable);
// Whether any valid set exists (the id graph has a cycle).
bool HasSwap(std::span<const Slot> swappable);
// Whether the nut ids and the bolt ids of the chosen slots are the same multiset.
bool IsValidSwap(std::span<const Slot> chosen);

}  // namespace glasspin::nut_search
