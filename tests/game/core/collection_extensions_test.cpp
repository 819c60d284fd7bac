/*
 * Checks the collection helpers for weighted choice, shuffling, combinations, rotation, element
 * access and emptiness. Tests that draw random numbers use a fixture that reseeds the shared
 * generator before each one, so their statistical limits give the same verdict on each run. The
 * others compare exact results and need no seed. Edge cases such as empty lists, negative
 * positions and indexes outside the list sit beside the ordinary ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/core/collection_extensions.hpp"

namespace {

namespace CollectionExtensions = glasspin::CollectionExtensions;
using Ints = std::vector<int>;

struct CollectionFixture : ::testing::Test {
    void SetUp() override { engine::Random::Shared().Seed(20240319); }
};

}  // namespace

TEST_F(CollectionFixture, WeightedIndexNeverPicksAZeroWeight) {
    // Index 1 holds the whole weight, so one draw of index 0 or 2 is enough to fail.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(CollectionExtensions::SelectWeightedRandomIndex({0, 5, 0}), 1);
}

TEST_F(CollectionFixture, WeightedIndexWithoutPositiveWeightIsUniform) {
    // The second list has a positive entry but sums to -2, and it is expected to give the same
    // even choice as two zeros.
    for (const Ints& weights : {Ints{0, 0}, Ints{-5, 3}}) {
        int counts[2] = {0, 0};
        for (int i = 0; i < 2000; ++i) {
            const int index = CollectionExtensions::SelectWeightedRandomIndex(weights);
            // Checked before the index is used, since the counts array has just two places and -1
            // is a possible result for an empty list.
            ASSERT_TRUE(index == 0 || index == 1) << index;
            ++counts[index];
        }
        // An even choice gives about 1000 of 2000 with a standard deviation near 22, so 850 leaves
        // more than six deviations of room.
        EXPECT_GT(counts[0], 850);
        EXPECT_GT(counts[1], 850);
    }
}

TEST_F(CollectionFixture, WeightedIndexFollowsTheWeights) {
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 8000; ++i) ++counts[CollectionExtensions::SelectWeightedRandomIndex({1, 0, 3})];
    EXPECT_EQ(counts[1], 0);
    // The weights add up to 4, so index 0 should take 1/4 of the draws and index 2 should take
    // 3/4.
    EXPECT_NEAR(counts[0] / 8000.0, 0.25, 0.03);
    EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.03);
    // With no weights there is no valid index, and -1 reports that.
    EXPECT_EQ(CollectionExtensions::SelectWeightedRandomIndex({}), -1);
}

TEST_F(CollectionFixture, ShuffleIsAUniformPermutation) {
    std::map<Ints, int> seen;
    for (int i = 0; i < 6000; ++i) {
        Ints list{1, 2, 3};
        CollectionExtensions::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);  // only permutations of the three elements, all of them
    // Six orders share 6000 shuffles, about 1000 each. The deviation is near 29, so 150 tolerates
    // chance but not a biased shuffle.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST_F(CollectionFixture, ShuffleRepeatsForTheSameSeed) {
    Ints reference(20);
    for (int i = 0; i < 20; ++i) reference[i] = i;
    Ints a = reference, b = reference;
    engine::Random::Shared().Seed(5);
    CollectionExtensions::Shuffle(a);
    // Without this second seeding, the next shuffle would carry on from where the first left the
    // generator and give another order.
    engine::Random::Shared().Seed(5);
    CollectionExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // Rules out a shuffle that leaves the list as it was, which would pass the equality check
    // above.
    EXPECT_NE(a, reference);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), reference.begin()));
}

TEST(CollectionExtensions, CombinationsInIndexOrder) {
    using Strings = std::vector<std::string>;
    const Strings abcd{"a", "b", "c", "d"};
    EXPECT_EQ(CollectionExtensions::GetCombinations(abcd, 2),
              (std::vector<Strings>{{"a", "b"}, {"a", "c"}, {"a", "d"}, {"b", "c"}, {"b", "d"}, {"c", "d"}}));
    EXPECT_EQ(CollectionExtensions::GetCombinations(abcd, 3),
              (std::vector<Strings>{{"a", "b", "c"}, {"a", "b", "d"}, {"a", "c", "d"}, {"b", "c", "d"}}));
    const Strings abc{"a", "b", "c"};
    EXPECT_EQ(CollectionExtensions::GetCombinations(abc, 3), (std::vector<Strings>{abc}));
    // Choosing nothing can be done in one way, so the result holds one empty combination and is
    // not itself empty.
    EXPECT_EQ(CollectionExtensions::GetCombinations(abc, 0), (std::vector<Strings>{Strings{}}));
    // Asking for more elements than there are, or for a negative number, gives no combinations and
    // does not throw.
    EXPECT_TRUE(CollectionExtensions::GetCombinations(abc, 4).empty());
    EXPECT_TRUE(CollectionExtensions::GetCombinations(abc, -1).empty());
}

TEST(CollectionExtensions, RotateMovesElementsTowardTheEnd) {
    // Positions wrap around the length of five: 7 acts as 2, and -6 acts as -1, which equals a
    // move of 4 toward the end.
    const struct {
        int position;
        Ints expected;
    } kCases[] = {
        {2, {4, 5, 1, 2, 3}},  {-1, {2, 3, 4, 5, 1}}, {1, {5, 1, 2, 3, 4}},   {0, {1, 2, 3, 4, 5}},
        {5, {1, 2, 3, 4, 5}},  {10, {1, 2, 3, 4, 5}}, {-5, {1, 2, 3, 4, 5}},  {-15, {1, 2, 3, 4, 5}},
        {7, {4, 5, 1, 2, 3}},  {-6, {2, 3, 4, 5, 1}}, {-4, {5, 1, 2, 3, 4}},
    };
    for (const auto& c : kCases) {
        Ints list{1, 2, 3, 4, 5};
        CollectionExtensions::Rotate(list, c.position);
        EXPECT_EQ(list, c.expected) << c.position;
    }
    Ints empty;
    CollectionExtensions::Rotate(empty, 3);
    EXPECT_TRUE(empty.empty());
}

TEST_F(CollectionFixture, LastRandomAndSwap) {
    Ints list{10, 20, 30};
    EXPECT_EQ(CollectionExtensions::Last(list), 30);
    std::set<int> drawn;
    // With three equally likely elements, the chance of missing one in 200 draws is negligible.
    for (int i = 0; i < 200; ++i) drawn.insert(CollectionExtensions::Random(list));
    EXPECT_EQ(drawn, (std::set<int>{10, 20, 30}));

    CollectionExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (Ints{30, 20, 10}));
    // Index 3 is one past the end and -1 lies before the start, so both ends of the range are
    // covered.
    EXPECT_THROW(CollectionExtensions::Swap(list, 0, 3), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::Swap(list, -1, 0), std::out_of_range);

    const Ints empty;
    EXPECT_THROW(CollectionExtensions::Last(empty), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::Random(empty), std::out_of_range);
}

TEST(CollectionExtensions, IsNullOrEmpty) {
    // A null pointer counts as empty, just as an existing collection without elements does.
    const Ints* missing = nullptr;
    const Ints empty, full{1};
    const std::map<int, int> noEntries, oneEntry{{1, 2}};
    const std::map<int, int>* missingMap = nullptr;
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(missingMap));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(empty));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(noEntries));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&full));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(full));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&oneEntry));
}
