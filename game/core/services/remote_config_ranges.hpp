#pragma once
// The sane range of every number that remote configuration supplies. A remote value outside its
// range is refused like a value that cannot be read: its field keeps the value it has. The
// ranges are wide enough for any tuning we would ship and narrow enough that no value can end a
// level at once, stop a countdown, make a table impossible to complete or overflow the sums the
// game makes with it.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/reward_configs.hpp"

namespace glasspin::RemoteConfigRanges {

struct IntRange {
    std::int64_t min;
    std::int64_t max;
    bool Contains(std::int64_t v) const { return v >= min && v <= max; }
};

// The range of an integer key of the copy; none (min > max) for a key that is no integer key.
IntRange ForIntKey(std::string_view key);

// Why a table is refused ("sets[2].rewards[0].amount 0 is outside 1 to 100000"), or the empty
// text when every number in it is within range.
std::string Check(const LCRewardContainer& chests);
std::string Check(const WSLRewardContainer& ladder);
std::string Check(const SCConfig& collection);

}  // namespace glasspin::RemoteConfigRanges
