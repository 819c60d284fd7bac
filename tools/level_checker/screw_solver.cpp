/*
 * Finds a tap order that empties a screw board by searching its states depth first. Engine holds
 * the move rule and lookup tables for one board; the changing part of a game sits in small Node
 * values that Search copies for each branch. Search ranks the legal moves, skips states whose hash
 * it has met, and records the taps of the current branch. The public functions build an Engine,
 * test with Fits that the state goes into a Node's fixed arrays, and convert with FromState;
 * ApplyTap writes the result back with ToState.
 */
#include "tools/level_checker/screw_solver.hpp"

#include <algorithm>
#include <cstring>

namespace glasspin {

namespace {

// These sizes fix the arrays inside Node, which keeps a Node copyable without allocating. Fits
// must pass before FromState fills them, since nothing there checks the bounds again.
constexpr int kMaxSpare = 16;
constexpr int kMaxBombs = 32;
constexpr int kMaxIce = 32;
constexpr int kIcePieces = 3;

// Packs a kind into one byte and leaves 0 free to mean an empty hole. Colour 2 with type 1 gives 1
// + 4 + 1 = 6, and KindOf turns 6 back into 5 / 2 = 2 and 5 % 2 = 1. This needs the type values to
// be 0 and 1.
std::uint8_t KindCode(ScrewColor color, ScrewType type) {
    return static_cast<std::uint8_t>(1 + static_cast<int>(color) * 2 + static_cast<int>(type));
}
// Takes a code made by KindCode; 0 is no kind, so callers test for an empty hole first.
ScrewKind KindOf(std::uint8_t code) {
    return {static_cast<ScrewColor>((code - 1) / 2), static_cast<ScrewType>((code - 1) % 2)};
}

// The result depends on the order in which values are fed in, so Hash must visit the parts of a
// Node in one fixed order.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // splitmix64 finaliser over the running value
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// Spare holes keep their order here (the first free one is taken, arrivals pull in order);
// the search hashes their contents as a multiset, since which hole holds a screw never matters.
struct Node {
    ScrewSet on;
    std::array<std::uint8_t, kMaxSpare> spare{};  // 0 empty, else KindCode
    int spareCount = 0;
    // Index into the box queue; it equals the queue's length once the last box has left.
    int box = 0;
    int fillNormal = 0;
    int fillHeart = 0;
    // Moves left for each bomb, set to 0 when its screw leaves, so a disarmed bomb no longer makes
    // two states differ.
    std::array<int, kMaxBombs> bombs{};  // by bomb slot
    std::array<std::uint8_t, kMaxIce> ice{};  // pieces broken, by ice slot
    std::uint8_t parity = 0;               // doors flipped an odd number of times
};

// Open addressing over 64-bit state hashes; 0 marks an empty slot.
class HashSet {
public:
    // The slot count must stay a power of two, because Place uses size - 1 as a bit mask. Doubling
    // in Grow keeps it so.
    HashSet() : slots_(1u << 16, 0) {}
    // Returns true when the hash is new and false when it is already stored.
    bool Insert(std::uint64_t h) {
        // 0 marks an empty slot, so a hash of 0 is stored as 1.
        if (h == 0) h = 1;
        // Keeps the table at most half full, so the probe in Place meets an empty slot and ends.
        // With 65536 slots it grows once 32768 hashes are stored and another is offered.
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        return Place(slots_, h);
    }

private:
    bool Place(std::vector<std::uint64_t>& slots, std::uint64_t h) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            if (slots[i] == h) return false;
            if (slots[i] == 0) {
                slots[i] = h;
                ++size_;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<std::uint64_t> bigger(slots_.size() * 2, 0);
        // Place counts each hash again as it moves to the bigger table, so the count has to start
        // over.
        size_ = 0;
        for (std::uint64_t h : slots_)
            if (h) Place(bigger, h);
        slots_.swap(bigger);
    }
    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

// The move rule for one board. It keeps a reference, so the board must outlive the engine; after
// construction its methods change only the Node they are given.
class Engine {
public:
    explicit Engine(const ScrewBoard& board) : board_(board) {
        // Builds the tables both ways between screw index and bomb slot. With bombs on screws 2
        // and 5 of six, bombScrews_ is {2, 5} and bombSlot_ is {-1, -1, 0, -1, -1, 1}. The ice
        // tables below work the same way.
        for (int s = 0; s < board.ScrewCount(); ++s)
            if (board.Screws()[static_cast<std::size_t>(s)].bomb) {
                bombSlot_.push_back(static_cast<int>(bombScrews_.size()));
                bombScrews_.push_back(s);
            } else {
                bombSlot_.push_back(-1);
            }
        for (int s = 0; s < board.ScrewCount(); ++s)
            if (board.Screws()[static_cast<std::size_t>(s)].trap == TrapType::IceTrap) {
                iceSlot_.push_back(static_cast<int>(iceScrews_.size()));
                iceScrews_.push_back(s);
            } else {
                iceSlot_.push_back(-1);
            }
        for (const ScrewBoard::Screw& screw : board.Screws()) hasDoors_ = hasDoors_ || screw.trap == TrapType::DoorTrap;
    }

    // Free of glass and of every trap.
    bool Free(const Node& n, int s) const {
        if (board_.IsBlocked(s, n.on) || board_.IsHeldByChainOrLock(s, n.on)) return false;
        const ScrewBoard::Screw& screw = board_.Screws()[static_cast<std::size_t>(s)];
        // A door that starts open is shut at parity 1, one that starts closed is shut at parity 0;
        // both cases are the equality tested here.
        if (screw.trap == TrapType::DoorTrap && screw.doorOpenFirst == (n.parity != 0)) return false;
        if (const int slot = iceSlot_[static_cast<std::size_t>(s)]; slot >= 0 && n.ice[static_cast<std::size_t>(slot)] < kIcePieces)
            return false;
        return true;
    }
    // The partner a move of `s` takes along, or -1.
    int TiedPartner(const Node& n, int s) const {
        const int p = board_.Screws()[static_cast<std::size_t>(s)].partner;
        // A partner that has already left its plate no longer ties the screw.
        return p >= 0 && n.on.Has(p) ? p : -1;
    }

    bool Fits(const SolverState& state) const {
        return state.spare.size() <= kMaxSpare && bombScrews_.size() <= kMaxBombs && iceScrews_.size() <= kMaxIce;
    }

    Node FromState(const SolverState& state) const {
        Node n;
        n.on = state.onPlate;
        n.spareCount = static_cast<int>(state.spare.size());
        for (int i = 0; i < n.spareCount; ++i) {
            const auto& kind = state.spare[static_cast<std::size_t>(i)];
            n.spare[static_cast<std::size_t>(i)] = kind ? KindCode(kind->color, kind->type) : 0;
        }
        n.box = state.boxIndex;
        n.fillNormal = state.boxNormal;
        n.fillHeart = state.boxHeart;
        for (std::size_t k = 0; k < bombScrews_.size(); ++k) {
            const auto s = static_cast<std::size_t>(bombScrews_[k]);
            // A state with a shorter count list falls back to the bomb's full countdown from the
            // board.
            n.bombs[k] = s < state.bombCounts.size() ? state.bombCounts[s] : board_.Screws()[s].bombCountdown;
            if (!n.on.Has(bombScrews_[k])) n.bombs[k] = 0;
        }
        for (std::size_t k = 0; k < iceScrews_.size(); ++k) {
            const auto s = static_cast<std::size_t>(iceScrews_[k]);
            const int broken = s < state.iceBroken.size() ? state.iceBroken[s] : 0;
            // Clamped before the cast, so a count outside 0 to 3 cannot wrap in the byte.
            n.ice[k] = static_cast<std::uint8_t>(std::clamp(broken, 0, kIcePieces));
        }
        n.parity = static_cast<std::uint8_t>(state.doorParity & 1);
        return n;
    }

    void ToState(const Node& n, SolverState& state) const {
        state.onPlate = n.on;
        // The hole count comes from the node and each hole starts empty, so screws that a box has
        // pulled in vanish from the state.
        state.spare.assign(static_cast<std::size_t>(n.spareCount), std::nullopt);
        for (int i = 0; i < n.spareCount; ++i)
            if (const std::uint8_t c = n.spare[static_cast<std::size_t>(i)]) state.spare[static_cast<std::size_t>(i)] = KindOf(c);
        state.boxIndex = n.box;
        state.boxNormal = n.fillNormal;
        state.boxHeart = n.fillHeart;
        state.bombCounts.assign(board_.Screws().size(), 0);
        for (std::size_t k = 0; k < bombScrews_.size(); ++k) state.bombCounts[static_cast<std::size_t>(bombScrews_[k])] = n.bombs[k];
        state.iceBroken.assign(board_.Screws().size(), 0);
        for (std::size_t k = 0; k < iceScrews_.size(); ++k) state.iceBroken[static_cast<std::size_t>(iceScrews_[k])] = n.ice[k];
        state.doorParity = n.parity;
    }

    bool BoxTakes(const Node& n, ScrewColor color, ScrewType type) const {
        // Once the queue is used up no box takes anything, and a screw still on a plate can go
        // only to a spare hole.
        if (n.box >= static_cast<int>(board_.Boxes().size())) return false;
        const ScrewBoard::Box& box = board_.Boxes()[static_cast<std::size_t>(n.box)];
        if (box.color != color) return false;
        return type == ScrewType::Heart ? n.fillHeart < box.heartHoles : n.fillNormal < box.normalHoles;
    }

    // Returns the lowest empty hole, or -1 when all are taken. With no spare holes at all it is
    // also -1.
    int FreeSpare(const Node& n) const {
        for (int i = 0; i < n.spareCount; ++i)
            if (n.spare[static_cast<std::size_t>(i)] == 0) return i;
        return -1;
    }

    // One screw by the move rule, without the trap step.
    TapResult MoveOne(Node& n, int s) const {
        const ScrewBoard::Screw& screw = board_.Screws()[static_cast<std::size_t>(s)];
        TapResult result;
        if (BoxTakes(n, screw.color, screw.type)) {
            result.outcome = TapOutcome::IntoBox;
            n.on.Remove(s);
            (screw.type == ScrewType::Heart ? n.fillHeart : n.fillNormal)++;
            // Settling at once lets a filled box leave and the next one empty some spare holes
            // before a tied partner looks for its own place.
            Settle(n);
        } else {
            const int slot = FreeSpare(n);
            // Returns before the node is touched, so a single screw without a hole changes
            // nothing.
            if (slot < 0) return {TapOutcome::NoHole, false};
            result.outcome = TapOutcome::IntoSpare;
            n.on.Remove(s);
            n.spare[static_cast<std::size_t>(slot)] = KindCode(screw.color, screw.type);
            // Taking the last empty hole loses: with five spare holes, the fifth screw held there
            // at once ends the game.
            result.lost = FreeSpare(n) < 0;
        }
        // Taking the screw disarms its bomb before the trap step could count it down.
        if (bombSlot_[static_cast<std::size_t>(s)] >= 0) n.bombs[static_cast<std::size_t>(bombSlot_[static_cast<std::size_t>(s)])] = 0;
        return result;
    }

    TapResult Apply(Node& n, int s, bool countBombs) const {
        if (s < 0 || s >= board_.ScrewCount() || !n.on.Has(s)) return {TapOutcome::NotOnPlate, false};
        if (!Free(n, s)) return {TapOutcome::Blocked, false};
        // A tied screw whose partner is held only hops.
        const int partner = TiedPartner(n, s);
        // Both screws are judged on the node as it was before the tap, so taking the first cannot
        // be what frees the second.
        if (partner >= 0 && !Free(n, partner)) return {TapOutcome::Blocked, false};
        // Kept for two uses: undoing the first half of a tied move, and telling the ice step which
        // screws were covered before the move.
        const Node before = n;
        TapResult result = MoveOne(n, s);
        if (result.outcome == TapOutcome::NoHole) return result;
        if (partner >= 0) {
            const TapResult second = MoveOne(n, partner);
            // The partner would stay behind untied: never part of a winning order.
            if (second.outcome == TapOutcome::NoHole) {
                // The first move may have sent boxes away and emptied spare holes, so the whole
                // node is restored instead of putting one screw back.
                n = before;
                return second;
            }
            // A loss from the first screw stands even if the partner then fills a box and frees
            // spare holes again.
            result.lost = result.lost || second.lost;
        }
        // The trap step: ice, then doors, then bombs. The step runs in the frame of the pull, so
        // the plates the move let go of still stand where they stood: ice sees them as before.
        for (std::size_t k = 0; k < iceScrews_.size(); ++k) {
            const int i = iceScrews_[k];
            if (!n.on.Has(i) || n.ice[k] >= kIcePieces || board_.IsBlocked(i, before.on)) continue;
            ++n.ice[k];
        }
        // Without doors the parity stays 0, so states that differ only by it are one.
        if (hasDoors_) n.parity ^= 1;
        if (countBombs)
            for (std::size_t k = 0; k < bombScrews_.size(); ++k) {
                const int b = bombScrews_[k];
                // Unlike the ice step, this looks at the plates after the move: a bomb this tap
                // uncovers already counts down. A bomb at 1 drops to 0 here and loses.
                if (!n.on.Has(b) || board_.IsBombCovered(b, n.on)) continue;
                if (--n.bombs[k] <= 0) result.lost = true;
            }
        return result;
    }

    // A full box leaves; each arriving box pulls in its colour from the spare holes.
    void Settle(Node& n) const {
        const auto& boxes = board_.Boxes();
        while (n.box < static_cast<int>(boxes.size())) {
            const ScrewBoard::Box& box = boxes[static_cast<std::size_t>(n.box)];
            // Both types must be full before the box leaves; a box with no heart holes passes that
            // half of the test straight away.
            if (n.fillNormal < box.normalHoles || n.fillHeart < box.heartHoles) return;
            ++n.box;
            // The counts are cleared before the queue-end test, so they are 0 after the last box
            // too.
            n.fillNormal = n.fillHeart = 0;
            if (n.box >= static_cast<int>(boxes.size())) return;
            const ScrewBoard::Box& next = boxes[static_cast<std::size_t>(n.box)];
            // Pulls in hole order until the box has enough of each type. If it wants two red
            // normal screws and the holes hold red, blue, red, red, all normal, it takes the first
            // and third and the last stays. The loop then goes round again, because the pulled
            // screws may have filled this box as well.
            for (int i = 0; i < n.spareCount; ++i) {
                std::uint8_t& code = n.spare[static_cast<std::size_t>(i)];
                if (code == 0) continue;
                const ScrewKind kind = KindOf(code);
                if (kind.color != next.color) continue;
                if (kind.type == ScrewType::Heart && n.fillHeart < next.heartHoles) {
                    ++n.fillHeart;
                    code = 0;
                } else if (kind.type == ScrewType::Normal && n.fillNormal < next.normalHoles) {
                    ++n.fillNormal;
                    code = 0;
                }
            }
        }
    }

    // Expects a settled node: a box that is full but still counted as current would hide the win.
    bool Won(const Node& n) const { return n.on.Empty() && n.box >= static_cast<int>(board_.Boxes().size()); }

    std::uint64_t Hash(const Node& n) const {
        std::uint64_t h = 0x243F6A8885A308D3ull;
        for (std::uint64_t w : n.on.words) h = Mix(h, w);
        // Sorting a copy makes the holes {3, 0, 5} and {5, 3, 0} hash alike while the node keeps
        // its real order for FreeSpare and Settle.
        std::array<std::uint8_t, kMaxSpare> sorted = n.spare;
        std::sort(sorted.begin(), sorted.begin() + n.spareCount);
        std::uint64_t packed = 0;
        for (int i = 0; i < n.spareCount; ++i) {
            // Up to eight codes go into one word as base-31 digits. With ten holes, the first
            // eight are mixed in at i = 7 and the other two after the loop.
            packed = packed * 31 + sorted[static_cast<std::size_t>(i)];
            if (i % 8 == 7) {
                h = Mix(h, packed);
                packed = 0;
            }
        }
        h = Mix(h, packed);
        // Box index, normal count and heart count get separate bit ranges, so 1 normal and 0
        // hearts cannot look like 0 normal and 1 heart.
        h = Mix(h, (static_cast<std::uint64_t>(n.box) << 32) | (static_cast<std::uint64_t>(n.fillNormal) << 16) |
                       static_cast<std::uint64_t>(n.fillHeart));
        for (std::size_t k = 0; k < bombScrews_.size(); ++k) h = Mix(h, static_cast<std::uint64_t>(n.bombs[k] & 0xFFFF));
        for (std::size_t k = 0; k < iceScrews_.size(); ++k) h = Mix(h, n.ice[k]);
        h = Mix(h, n.parity);
        return h;
    }

    const ScrewBoard& Board() const { return board_; }
    int BombSlot(int s) const { return bombSlot_[static_cast<std::size_t>(s)]; }

private:
    const ScrewBoard& board_;
    std::vector<int> bombScrews_;
    std::vector<int> bombSlot_;
    std::vector<int> iceScrews_;
    std::vector<int> iceSlot_;
    bool hasDoors_ = false;
};

// Depth-first search over nodes. The visited set, path and node count are not reset by Run, so use
// a fresh Search for each start. Engine and options are held by reference and must outlive it.
class Search {
public:
    Search(const Engine& engine, const SolverOptions& options) : engine_(engine), options_(options) {}

    Solution Run(const Node& start) {
        Solution solution;
        Node root = start;
        solution.solved = Dfs(root);
        solution.nodes = nodes_;
        // Tells a search that was cut short from one that tried its whole tree and found no win.
        solution.outOfBudget = !solution.solved && outOfBudget_;
        // The path holds tapped screws only; a tied partner leaves with its tap and does not
        // appear in the list.
        if (solution.solved)
            for (int s : path_) solution.taps.push_back(engine_.Board().Screws()[static_cast<std::size_t>(s)].id);
        return solution;
    }

private:
    struct Move {
        int screw;
        long score;
    };

    // On success it returns with path_ left in place as the winning order; on every other return
    // path_ is as it was on entry.
    bool Dfs(const Node& n) {
        if (engine_.Won(n)) return true;
        if (nodes_ >= options_.maxNodes) {
            outOfBudget_ = true;
            return false;
        }
        // Counts states that turn out to be repeats too, so the budget limits calls, not distinct
        // states.
        ++nodes_;
        // Each move takes a screw off, so a state cannot recur below itself. A repeat was reached
        // by another tap order and has already failed.
        if (!visited_.Insert(engine_.Hash(n))) return false;

        std::vector<Move> moves;
        const ScrewBoard& board = engine_.Board();
        for (int s = 0; s < board.ScrewCount(); ++s) {
            if (!n.on.Has(s) || !engine_.Free(n, s) || !board.KeepsSwingsApart(s, n.on)) continue;
            if (const int p = engine_.TiedPartner(n, s); p >= 0) {
                if (!engine_.Free(n, p)) continue;
                // The partner leaves second, so its swing test has to see the plates without the
                // tapped screw.
                ScrewSet without = n.on;
                without.Remove(s);
                if (!board.KeepsSwingsApart(p, without)) continue;
            }
            const ScrewBoard::Screw& screw = board.Screws()[static_cast<std::size_t>(s)];
            const bool intoBox = engine_.BoxTakes(n, screw.color, screw.type);
            // Tests a place for the tapped screw alone; a partner that finds none shows up as
            // NoHole from Apply in the loop below.
            if (!intoBox && engine_.FreeSpare(n) < 0) continue;
            moves.push_back({s, Score(n, s, intoBox)});
        }
        // Stable, so equal scores keep board order and the same position gives the same search
        // each time.
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.score > b.score; });
        for (const Move& move : moves) {
            // Each branch works on its own copy, so going back needs nothing undone but the last
            // path entry.
            Node child = n;
            const TapResult r = engine_.Apply(child, move.screw, !options_.ignoreBombs);
            if (r.lost || r.outcome == TapOutcome::NoHole || r.outcome == TapOutcome::Blocked) continue;
            path_.push_back(move.screw);
            if (Dfs(child)) return true;
            path_.pop_back();
            // Once the budget is gone the remaining moves are skipped at every level on the way
            // up.
            if (outOfBudget_) return false;
        }
        return false;
    }

    // Greedy order: straight into the box, then what frees the most, then what the queue
    // wants soonest; a bomb about to go off jumps the queue.
    long Score(const Node& n, int s, bool intoBox) const {
        const ScrewBoard& board = engine_.Board();
        const ScrewBoard::Screw& screw = board.Screws()[static_cast<std::size_t>(s)];
        // The weights rank the aims. A boxed screw that frees two others scores 1,000,200; one for
        // a spare hole whose box is three places ahead loses 30.
        long score = intoBox ? 1'000'000 : 0;
        score += 100 * UncoverGain(n, s);
        if (!intoBox) score -= 10 * QueueDistance(n, screw);
        if (const int slot = engine_.BombSlot(s); slot >= 0 && !options_.ignoreBombs) {
            const int left = n.bombs[static_cast<std::size_t>(slot)];
            // With 5 moves left a bomb adds 4,000, below the box bonus; with 2 or fewer it adds
            // 10,000,000 and goes first. The first branch also keeps a count of 0 away from the
            // division.
            score += left <= 2 ? 10'000'000 : 20'000 / left;
        }
        return score;
    }

    // Net number of screws on covered plates that come free if s leaves. A tied partner is not
    // taken into account.
    int UncoverGain(const Node& n, int s) const {
        const ScrewBoard& board = engine_.Board();
        const int plate = board.Screws()[static_cast<std::size_t>(s)].plate;
        const ScrewSet& screws = board.Plates()[static_cast<std::size_t>(plate)].screws;
        if (n.on.And(screws).Count() > 2) return 0;  // still held by two: covers the same
        ScrewSet after = n.on;
        after.Remove(s);
        int gain = 0;
        for (int t : board.CoveredBy(plate)) {
            if (t == s || !n.on.Has(t)) continue;
            const bool before = board.IsBlocked(t, n.on);
            const bool now = board.IsBlocked(t, after);
            // A screw that was free and becomes blocked counts against the move, so the gain can
            // be negative.
            gain += (before && !now) ? 1 : (!before && now) ? -1 : 0;
        }
        return gain;
    }

    int QueueDistance(const Node& n, const ScrewBoard::Screw& screw) const {
        const auto& boxes = engine_.Board().Boxes();
        // Looks past the current box, which has just refused this screw. From box 1 with the next
        // match at 4 the distance is 3; with no match it is the queue length, more than any real
        // distance.
        for (std::size_t k = static_cast<std::size_t>(n.box) + 1; k < boxes.size(); ++k) {
            const ScrewBoard::Box& box = boxes[k];
            if (box.color == screw.color && (screw.type == ScrewType::Heart ? box.heartHoles : box.normalHoles) > 0)
                return static_cast<int>(k) - n.box;
        }
        return static_cast<int>(boxes.size());
    }

    const Engine& engine_;
    const SolverOptions& options_;
    HashSet visited_;
    // Screw indices tapped from the start down to the node being searched.
    std::vector<int> path_;
    long nodes_ = 0;
    bool outOfBudget_ = false;
};

}  // namespace

SolverState InitialState(const ScrewBoard& board, int spareHoles) {
    SolverState state;
    for (int s = 0; s < board.ScrewCount(); ++s) state.onPlate.Add(s);
    // A negative hole count is taken as none.
    state.spare.assign(static_cast<std::size_t>(std::max(spareHoles, 0)), std::nullopt);
    state.bombCounts.reserve(board.Screws().size());
    for (const ScrewBoard::Screw& screw : board.Screws()) state.bombCounts.push_back(screw.bomb ? screw.bombCountdown : 0);
    state.iceBroken.assign(board.Screws().size(), 0);
    return state;
}

TapResult ApplyTap(const ScrewBoard& board, SolverState& state, int screw, bool countBombs) {
    const Engine engine(board);
    // A state too big for a Node is reported as NoHole and left untouched.
    if (!engine.Fits(state)) return {TapOutcome::NoHole, false};
    Node n = engine.FromState(state);
    const TapResult result = engine.Apply(n, screw, countBombs);
    // Writes back only when a screw moved. A losing tap is written back too; the caller learns of
    // it from result.lost.
    if (result.outcome == TapOutcome::IntoBox || result.outcome == TapOutcome::IntoSpare) engine.ToState(n, state);
    return result;
}

bool IsWon(const ScrewBoard& board, const SolverState& state) {
    return state.onPlate.Empty() && state.boxIndex >= static_cast<int>(board.Boxes().size());
}

Solution SolveFrom(const ScrewBoard& board, const SolverState& state, const SolverOptions& options) {
    const Engine engine(board);
    // An empty solution means not solved, with no nodes spent and outOfBudget false.
    if (!engine.Fits(state)) return {};
    Node start = engine.FromState(state);
    // A box that is already full leaves before anything else happens.
    engine.Settle(start);
    Search search(engine, options);
    return search.Run(start);
}

Solution SolveLevel(const LevelData& level, const SolverOptions& options) {
    if (!CountFaults(level).empty()) return {};
    int screws = 0;
    for (const PlateData& plate : level.plates)
        for (const PlateHoleData& hole : plate.holes) screws += hole.screw ? 1 : 0;
    // The screws are counted straight from the level data, so one over the limit is turned away
    // before a ScrewBoard is built.
    if (screws > kSolverMaxScrews) return {};
    const ScrewBoard board(level);
    return SolveFrom(board, InitialState(board, options.spareHoles), options);
}

}  // namespace glasspin
