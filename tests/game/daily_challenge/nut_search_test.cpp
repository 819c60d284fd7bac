/*
 * Checks the searches for a next step on a layer, first on small cases worked by hand and then
 * against slow reference searches on seeded random layers. A slot pairs a nut id with a bolt id,
 * where a negative bolt means an empty nut. FindMove looks for a wrong bolt that fits an empty
 * nut; FindSwap looks for wrong bolts that can trade places in a cycle, and HasSwap says only
 * whether one exists. Results are compared exactly, so the order in which candidates are tried is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/daily_challenge/nut_search.hpp"

namespace {

using glasspin::nut_search::FindMove;
using glasspin::nut_search::FindSwap;
using glasspin::nut_search::FindSwapByEnumeration;
using glasspin::nut_search::HasSwap;
using glasspin::nut_search::Slot;

TEST(FindMoveTest, EmptyNutsLeadAndWrongBoltsFollowInLayerOrder) {
    // E1 (id 2), E2 (id 1), W1 (nut 3, bolt 1), W2 (nut 4, bolt 2): W2 -> E1.
    const std::vector<Slot> slots{{2, -1}, {1, -1}, {3, 1}, {4, 2}};
    const auto move = FindMove(slots);
    ASSERT_TRUE(move);
    // The pair is (slot of the wrong bolt, slot of the empty nut). Slot 0 is the first empty nut
    // and wants id 2, which only slot 3 holds. Bolt 1 in slot 2 would fit slot 1, but that empty
    // nut comes later.
    EXPECT_EQ(move->first, 3);
    EXPECT_EQ(move->second, 0);
}

TEST(FindMoveTest, MatchedBoltsAndMissingIdsGiveNoMove) {
    EXPECT_FALSE(FindMove(std::vector<Slot>{{1, 1}, {2, -1}, {3, 1}}));  // wrong bolt 1, no empty nut 1
    EXPECT_FALSE(FindMove(std::vector<Slot>{{1, 1}, {1, -1}}));          // a matched bolt is not moved
    EXPECT_FALSE(FindMove(std::vector<Slot>{}));
    // Slots 0 and 2 both hold a wrong bolt 7 for the empty nut in slot 1, and the lower slot is
    // taken.
    const auto move = FindMove(std::vector<Slot>{{5, 7}, {7, -1}, {9, 7}});
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, (std::pair{0, 1}));  // the first wrong bolt of the id
}

// The rule as worded: the empty nuts and the wrong bolts in layer order, empty nuts outside.
std::optional<std::pair<int, int>> NestedLoopMove(const std::vector<Slot>& slots) {
    std::vector<int> empty, wrong;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        // Emptiness is tested first, so an empty slot can't also land among the wrong bolts.
        if (slots[static_cast<std::size_t>(i)].bolt < 0) empty.push_back(i);
        else if (glasspin::nut_search::IsWrong(slots[static_cast<std::size_t>(i)])) wrong.push_back(i);
    }
    // The nesting fixes which pair is returned when several fit: with the loops exchanged, the
    // first wrong bolt would decide instead of the first empty nut.
    for (int e : empty)
        for (int w : wrong)
            if (slots[static_cast<std::size_t>(w)].bolt == slots[static_cast<std::size_t>(e)].nut) return std::pair{w, e};
    return std::nullopt;
}

TEST(FindMoveTest, MatchesTheNestedLoopsOnRandomLayers) {
    std::mt19937 rng(7);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        // Zero slots are drawn too, so the empty layer is compared as well.
        const int n = std::uniform_int_distribution<int>(0, 24)(rng);
        const int colours = std::uniform_int_distribution<int>(1, 10)(rng);
        std::vector<Slot> slots;
        for (int i = 0; i < n; ++i) {
            const int nut = std::uniform_int_distribution<int>(0, colours - 1)(rng);
            // Starting at -1 mixes empty nuts in with the bolts.
            const int bolt = std::uniform_int_distribution<int>(-1, colours - 1)(rng);
            slots.push_back({nut, bolt});
        }
        const auto reference = NestedLoopMove(slots);
        ASSERT_EQ(FindMove(slots), reference) << "round " << round;
        found += reference.has_value();
    }
    // At least 301 rounds must have a move and at least 101 must have none, so agreement can't
    // come from one kind of answer alone.
    EXPECT_GT(found, 300);
    EXPECT_LT(found, 2900);
}

// The expected value lists indexes into swappable in rising order, or nullopt when no cycle
// exists.
struct SwapCase {
    const char* name;
    std::vector<Slot> swappable;
    std::optional<std::vector<int>> expected;
};

TEST(FindSwapTest, CasesAgreeWithTheEnumeration) {
    // Read a slot as an arrow from its nut id to its bolt id; a swap is a closed loop of arrows.
    // {1,2}, {2,3}, {3,1} closes after three, while {1,2}, {2,3}, {3,4} never returns to 1. The
    // fewest slots win, then the lowest indexes.
    const std::vector<SwapCase> cases{
        {"pair before the later triple", {{1, 2}, {2, 1}, {3, 1}, {1, 3}}, std::vector<int>{0, 1}},
        {"only the triple", {{1, 2}, {2, 3}, {3, 1}}, std::vector<int>{0, 1, 2}},
        {"a chain has no cycle", {{1, 2}, {2, 3}, {3, 4}}, std::nullopt},
        {"one wrong bolt", {{1, 2}}, std::nullopt},
        {"parallel edges: first pair in order", {{1, 2}, {1, 2}, {2, 1}, {2, 1}}, std::vector<int>{0, 2}},
        {"the later short cycle wins over an earlier long one",
         {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 4}}, std::vector<int>{3, 4}},
        {"combination order, not cycle order", {{3, 1}, {1, 2}, {2, 3}, {2, 1}}, std::vector<int>{1, 3}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The enumeration is checked by hand here because the random test below relies on it as
        // the reference.
        EXPECT_EQ(FindSwapByEnumeration(c.swappable), c.expected);
        EXPECT_EQ(FindSwap(c.swappable), c.expected);
        EXPECT_EQ(HasSwap(c.swappable), c.expected.has_value());
    }
}

// Seeded random layers: wrong bolts over a few colours, sized so the enumeration stays quick.
TEST(FindSwapTest, FastSearchMatchesTheEnumerationOnRandomLayers) {
    std::mt19937 rng(20270102);
    int withSwap = 0, longest = 0;
    for (int round = 0; round < 3000; ++round) {
        // Twelve slots have at most 4096 subsets.
        const int m = std::uniform_int_distribution<int>(0, 12)(rng);
        const int colours = std::uniform_int_distribution<int>(2, 9)(rng);
        std::uniform_int_distribution<int> colour(0, colours - 1);
        std::vector<Slot> swappable;
        while (static_cast<int>(swappable.size()) < m) {
            const int nut = colour(rng), bolt = colour(rng);
            // A slot whose nut and bolt match is not wrong, so it is drawn again. The loop can
            // finish because there are at least two colours.
            if (nut != bolt) swappable.push_back({nut, bolt});
        }
        const auto reference = FindSwapByEnumeration(swappable);
        ASSERT_EQ(FindSwap(swappable), reference) << "round " << round;
        ASSERT_EQ(HasSwap(swappable), reference.has_value()) << "round " << round;
        if (reference) {
            ++withSwap;
            longest = std::max(longest, static_cast<int>(reference->size()));
        }
    }
    // The draw must cover both answers and cycles longer than pairs.
    EXPECT_GT(withSwap, 500);
    EXPECT_LT(withSwap, 2900);
    EXPECT_GE(longest, 4);
}

}  // namespace
