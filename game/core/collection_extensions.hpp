#pragma once
// List helpers. Every random draw comes from the engine's shared random source, so a run is
// reproducible for a given seed.
#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"

namespace glasspin::CollectionExtensions {

// An index drawn with probability proportional to its weight. When no weight is positive (all
// zero, or negatives cancelling the rest) every index is equally likely. -1 for an empty list.
inline int SelectWeightedRandomIndex(const std::vector<int>& weights) {
    if (weights.empty()) return -1;
    std::int64_t total = 0;
    for (int w : weights) total += w;
    engine::Random& random = engine::Random::Shared();
    const std::int64_t r =
        total > 0 ? std::uniform_int_distribution<std::int64_t>(0, total - 1)(random.Engine()) : 0;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (r < running) return static_cast<int>(i);
    }
    return random.Range(0, static_cast<int>(weights.size()));
}

// Fisher-Yates from the end, on a fresh generator per call. It is seeded from the shared source
// rather than the system, so that shuffles repeat under the same seed.
template <class T>
void Shuffle(std::vector<T>& list) {
    std::mt19937_64 rng(engine::Random::Shared().NextSeed());
    std::size_t n = list.size();
    while (n > 1) {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        --n;
        using std::swap;
        swap(list[k], list[n]);
    }
}

namespace detail {
template <class T>
void Combine(const std::vector<T>& list, std::size_t k, std::size_t start, std::vector<T>& current,
             std::vector<std::vector<T>>& out) {
    if (current.size() == k) {
        out.push_back(current);
        return;
    }
    for (std::size_t i = start; i < list.size(); ++i) {
        current.push_back(list[i]);
        Combine(list, k, i + 1, current, out);
        current.pop_back();
    }
}
}  // namespace detail

// Every k-element combination in index order: for a, b, c and k = 2: [a, b], [a, c], [b, c].
// k = 0 gives one empty combination; k above the count (or below 0) gives none.
template <class T>
std::vector<std::vector<T>> GetCombinations(const std::vector<T>& list, int k) {
    std::vector<std::vector<T>> out;
    if (k < 0 || static_cast<std::size_t>(k) > list.size()) return out;
    std::vector<T> current;
    current.reserve(static_cast<std::size_t>(k));
    detail::Combine(list, static_cast<std::size_t>(k), 0, current, out);
    return out;
}

// Throws std::out_of_range for an empty list.
template <class T>
const T& Last(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Last of an empty list");
    return list.back();
}
template <class T>
T& Last(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Last of an empty list");
    return list.back();
}

// A uniformly drawn element. Throws std::out_of_range for an empty list.
template <class T>
const T& Random(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Random of an empty list");
    return list[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(list.size())))];
}
template <class T>
T& Random(std::vector<T>& list) {
    return const_cast<T&>(Random(static_cast<const std::vector<T>&>(list)));
}

// Moves every element `position` places toward the end, wrapping around:
// [1, 2, 3, 4, 5] by 2 gives [4, 5, 1, 2, 3], by -1 gives [2, 3, 4, 5, 1]. An empty list stays empty.
template <class T>
void Rotate(std::vector<T>& list, int position) {
    const int count = static_cast<int>(list.size());
    if (count == 0) return;
    position %= count;  // keeps the sign of `position`
    if (position == 0) return;
    std::reverse(list.begin(), list.end());
    if (position < 0) position += count;
    std::reverse(list.begin(), list.begin() + position);
    std::reverse(list.begin() + position, list.end());
}

// Throws std::out_of_range for an index outside the list.
template <class T>
void Swap(std::vector<T>& list, int indexA, int indexB) {
    using std::swap;
    swap(list.at(static_cast<std::size_t>(indexA)), list.at(static_cast<std::size_t>(indexB)));
}

// True when the collection is missing or has no element.
template <class C>
bool IsNullOrEmpty(const C* collection) {
    return collection == nullptr || collection->empty();
}
template <class C>
bool IsNullOrEmpty(const C& collection) {
    return collection.empty();
}

}  // namespace glasspin::CollectionExtensions
