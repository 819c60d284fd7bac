/*
 * Searches a list of slots, each a nut id with the bolt id on it, for a wrong bolt that can go to
 * an empty nut, or for the smallest group of slots whose bolts can be exchanged among themselves.
 * For the exchange each slot becomes an edge from nut id to bolt id, and the smallest group is
 * then a shortest cycle. FindSwap builds the graph, takes the cycle length from Girth and picks
 * the edges one by one with CycleProbe. Lists of more than 64 slots go to the plain enumeration
 * instead.
 */
#include "game/daily_challenge/nut_search.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/core/collection_extensions.hpp"

namespace glasspin::nut_search {

// Returns {index of the slot to take the bolt from, index of the empty slot}. With slots {nut 3,
// bolt 5} and {nut 5, bolt -1}, bolt 5 is recorded as wrong at index 0 and slot 1 is empty and
// wants 5, so the result is {0, 1}.
std::optional<std::pair<int, int>> FindMove(std::span<const Slot> slots) {
    // For each id, the first wrong bolt of that id in layer order; then the first empty nut in
    // layer order that has one. That is the first pair the nested loops would meet.
    constexpr int kNone = -1;
    std::array<int, 64> firstWrongSmall;
    firstWrongSmall.fill(kNone);
    std::vector<std::pair<int, int>> firstWrongLarge;  // ids outside 0..63, rare
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const Slot& s = slots[static_cast<std::size_t>(i)];
        // The array index below relies on IsWrong turning down empty slots, whose bolt is
        // negative.
        if (!IsWrong(s)) continue;
        if (s.bolt < 64) {
            int& first = firstWrongSmall[static_cast<std::size_t>(s.bolt)];
            if (first == kNone) first = i;
        } else if (std::none_of(firstWrongLarge.begin(), firstWrongLarge.end(),
                                [&s](const auto& p) { return p.first == s.bolt; })) {
            firstWrongLarge.emplace_back(s.bolt, i);
        }
    }
    for (int e = 0; e < static_cast<int>(slots.size()); ++e) {
        const Slot& empty = slots[static_cast<std::size_t>(e)];
        // A negative nut id, such as the rainbow nut's -2, has no colour to look up and would
        // index outside the array.
        if (empty.bolt >= 0 || empty.nut < 0) continue;
        int from = kNone;
        if (empty.nut < 64) {
            from = firstWrongSmall[static_cast<std::size_t>(empty.nut)];
        } else {
            // An id is stored at most once in this list, so at most one entry matches.
            for (const auto& [id, at] : firstWrongLarge)
                if (id == empty.nut) from = at;
        }
        if (from != kNone) return std::pair{from, e};
    }
    return std::nullopt;
}

// Equal sorted lists mean every nut in the group can get a bolt of its id from within the group.
// Nuts {1, 2, 3} with bolts {2, 3, 1} pass; nuts {1, 1, 2} with bolts {1, 2, 2} fail, because
// repeats count too.
bool IsValidSwap(std::span<const Slot> chosen) {
    std::vector<int> nuts, bolts;
    nuts.reserve(chosen.size());
    bolts.reserve(chosen.size());
    for (const Slot& s : chosen) {
        nuts.push_back(s.nut);
        bolts.push_back(s.bolt);
    }
    std::sort(nuts.begin(), nuts.end());
    std::sort(bolts.begin(), bolts.end());
    return nuts == bolts;
}

std::optional<std::vector<int>> FindSwapByEnumeration(std::span<const Slot> swappable) {
    const int m = static_cast<int>(swappable.size());
    if (m < 2) return std::nullopt;
    std::vector<int> positions(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) positions[static_cast<std::size_t>(i)] = i;
    std::vector<Slot> chosen;
    // Sizes go upwards, so the first hit is a smallest group. The number of combinations roughly
    // doubles with each added slot, which is why this serves only as the fallback. The result
    // holds indices into `swappable`, not ids.
    for (int size = 2; size <= m; ++size) {
        for (const std::vector<int>& combination : CollectionExtensions::GetCombinations(positions, size)) {
            chosen.clear();
            for (int p : combination) chosen.push_back(swappable[static_cast<std::size_t>(p)]);
            if (IsValidSwap(chosen)) return combination;
        }
    }
    return std::nullopt;
}

namespace {

// The id graph of the swappable slots, on the stack: ids are numbered 0..V-1 in order of first
// appearance, every slot is an edge from its nut's id to its bolt's id.
constexpr int kMaxEdges = 64;
// An edge brings in at most two new ids.
constexpr int kMaxVertices = 2 * kMaxEdges;
// Larger than any real distance, yet small enough that Girth can add 1 without overflow.
constexpr int kFar = 1 << 20;

// Build must run once on a fresh object: it appends to `ids` and counts on zeroed arrays. A slot
// whose nut and bolt ids are equal would be a cycle of length 1, so callers must leave such slots
// out.
struct IdGraph {
    int vertices = 0;
    int edges = 0;
    std::array<int, kMaxVertices> ids{};
    std::array<int, kMaxEdges> from{}, to{};
    // Out-edges by vertex, in edge order.
    std::array<int, kMaxVertices + 1> outStart{};
    std::array<int, kMaxEdges> outEdges{};
    // Shortest path lengths between vertices, in edges.
    std::array<std::array<std::uint8_t, kMaxVertices>, kMaxVertices> dist{};

    // Adds the id when it is new, so looking one up can grow the graph.
    int Vertex(int id) {
        for (int v = 0; v < vertices; ++v)
            if (ids[static_cast<std::size_t>(v)] == id) return v;
        ids[static_cast<std::size_t>(vertices)] = id;
        return vertices++;
    }

    void Build(std::span<const Slot> slots) {
        edges = static_cast<int>(slots.size());
        for (int e = 0; e < edges; ++e) {
            from[static_cast<std::size_t>(e)] = Vertex(slots[static_cast<std::size_t>(e)].nut);
            to[static_cast<std::size_t>(e)] = Vertex(slots[static_cast<std::size_t>(e)].bolt);
        }
        // Groups edges by their start vertex with a counting sort. The edges leaving v end up in
        // outEdges from outStart[v] up to, but not including, outStart[v + 1]. For `from` = {0, 1,
        // 0}, outStart begins {0, 2, 3} and outEdges {0, 2, 1}.
        std::array<int, kMaxVertices + 1> count{};
        for (int e = 0; e < edges; ++e) ++count[static_cast<std::size_t>(from[static_cast<std::size_t>(e)]) + 1];
        for (int v = 0; v < vertices; ++v)
            outStart[static_cast<std::size_t>(v) + 1] = outStart[static_cast<std::size_t>(v)] + count[static_cast<std::size_t>(v) + 1];
        std::array<int, kMaxVertices> fill{};
        for (int e = 0; e < edges; ++e) {
            const auto v = static_cast<std::size_t>(from[static_cast<std::size_t>(e)]);
            outEdges[static_cast<std::size_t>(outStart[v] + fill[v]++)] = e;
        }
        // Breadth first from every vertex.
        std::array<int, kMaxVertices> queue{};
        for (int s = 0; s < vertices; ++s) {
            auto& row = dist[static_cast<std::size_t>(s)];
            // 255 marks a vertex not reached. Real distances cannot collide with it, since a
            // shortest path uses no edge twice and there are at most 64 edges.
            for (int v = 0; v < vertices; ++v) row[static_cast<std::size_t>(v)] = 255;
            row[static_cast<std::size_t>(s)] = 0;
            int head = 0, tail = 0;
            queue[static_cast<std::size_t>(tail++)] = s;
            while (head < tail) {
                const int u = queue[static_cast<std::size_t>(head++)];
                for (int k = outStart[static_cast<std::size_t>(u)]; k < outStart[static_cast<std::size_t>(u) + 1]; ++k) {
                    const int w = to[static_cast<std::size_t>(outEdges[static_cast<std::size_t>(k)])];
                    // The first visit is along a shortest path, so later ones are ignored. It also
                    // puts a vertex in the queue at most once, which keeps the queue within its
                    // size.
                    if (row[static_cast<std::size_t>(w)] != 255) continue;
                    row[static_cast<std::size_t>(w)] = static_cast<std::uint8_t>(row[static_cast<std::size_t>(u)] + 1);
                    queue[static_cast<std::size_t>(tail++)] = w;
                }
            }
        }
    }

    int Dist(int a, int b) const {
        const int d = dist[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
        return d == 255 ? kFar : d;
    }

    // The length of the shortest cycle, 0 when there is none.
    int Girth() const {
        int best = kFar;
        // The shortest cycle through an edge is the edge plus the shortest way back from its head
        // to its tail. In 0→1, 1→2, 2→0 the first edge gives Dist(1, 0) + 1 = 3. With no way back
        // the sum exceeds kFar and `best` stays as it was.
        for (int e = 0; e < edges; ++e)
            best = std::min(best, Dist(to[static_cast<std::size_t>(e)], from[static_cast<std::size_t>(e)]) + 1);
        return best >= kFar ? 0 : best;
    }
};

// Does a cycle of exactly `length` edges run through every edge of `fixed` (ascending) with every
// other edge after the last fixed one? A cycle of the girth's length never repeats a vertex, so
// this walks simple paths from the first fixed edge's head back to its tail.
struct CycleProbe {
    const IdGraph& g;
    int length;
    std::span<const int> fixed;
    int last = 0;
    std::array<bool, kMaxVertices> visited{};
    std::array<bool, kMaxEdges> isFixed{};
    int target = 0;

    // Meant for one call per probe, as the marks in isFixed are not cleared. `fixed` must not be
    // empty.
    bool Run() {
        last = fixed.back();
        for (int e : fixed) isFixed[static_cast<std::size_t>(e)] = true;
        const int first = fixed.front();
        target = g.from[static_cast<std::size_t>(first)];
        const int start = g.to[static_cast<std::size_t>(first)];
        visited[static_cast<std::size_t>(start)] = true;
        // The first fixed edge is already walked, so both the length and the number of fixed edges
        // still to meet drop by one.
        return Walk(start, length - 1, static_cast<int>(fixed.size()) - 1);
    }

    bool Walk(int at, int left, int fixedLeft) {
        if (left == 0) return at == target && fixedLeft == 0;
        // Gives up early when the fixed edges no longer fit into the remaining length, or the
        // target is further away than that.
        if (fixedLeft > left || g.Dist(at, target) > left) return false;
        for (int k = g.outStart[static_cast<std::size_t>(at)]; k < g.outStart[static_cast<std::size_t>(at) + 1]; ++k) {
            const int e = g.outEdges[static_cast<std::size_t>(k)];
            const bool fixedEdge = isFixed[static_cast<std::size_t>(e)] && e != fixed.front();
            // Edges up to the last fixed one were already chosen or passed over by FindSwap, so
            // only the chosen ones may be used. This also keeps the first fixed edge from being
            // walked twice.
            if (!fixedEdge && e <= last) continue;
            const int next = g.to[static_cast<std::size_t>(e)];
            if (next == target) {
                // Reaching the target counts only with the last edge and with every fixed edge
                // used.
                if (left == 1 && fixedLeft - (fixedEdge ? 1 : 0) == 0) return true;
                continue;
            }
            if (visited[static_cast<std::size_t>(next)]) continue;
            visited[static_cast<std::size_t>(next)] = true;
            const bool found = Walk(next, left - 1, fixedLeft - (fixedEdge ? 1 : 0));
            // Unmarked again so that other branches can pass through this vertex.
            visited[static_cast<std::size_t>(next)] = false;
            if (found) return true;
        }
        return false;
    }
};

}  // namespace

bool HasSwap(std::span<const Slot> swappable) {
    if (swappable.size() < 2) return false;
    if (swappable.size() > static_cast<std::size_t>(kMaxEdges)) return FindSwapByEnumeration(swappable).has_value();
    IdGraph g;
    g.Build(swappable);
    // Any cycle is enough here, so the edge-by-edge selection of FindSwap is not needed.
    return g.Girth() > 0;
}

std::optional<std::vector<int>> FindSwap(std::span<const Slot> swappable) {
    if (swappable.size() < 2) return std::nullopt;
    // Far beyond any authored layer; the reference answers there (slowly) rather than nothing.
    if (swappable.size() > static_cast<std::size_t>(kMaxEdges)) return FindSwapByEnumeration(swappable);
    IdGraph g;
    g.Build(swappable);
    const int k = g.Girth();
    if (k == 0) return std::nullopt;
    std::array<int, kMaxEdges> chosen{};
    int count = 0;
    int next = 0;
    // Each place takes the lowest edge index that can still be completed to a k-cycle, so the
    // result is ascending and the first such group in lexicographic order. For slots {1, 2}, {2,
    // 3}, {2, 1}, k is 2: edge 0 passes, edge 1 fails because it leads to 3, edge 2 closes the
    // cycle, and the result is {0, 2}.
    while (count < k) {
        bool extended = false;
        for (int e = next; e < g.edges; ++e) {
            chosen[static_cast<std::size_t>(count)] = e;
            CycleProbe probe{g, k, std::span<const int>(chosen.data(), static_cast<std::size_t>(count) + 1)};
            if (probe.Run()) {
                ++count;
                // Edges passed over for a shorter choice cannot fit a longer one, so the scan
                // never goes back.
                next = e + 1;
                extended = true;
                break;
            }
        }
        if (!extended) return std::nullopt;  // cannot happen: a cycle of length k exists
    }
    return std::vector<int>(chosen.begin(), chosen.begin() + k);
}

}  // namespace glasspin::nut_search
