#pragma once
// The copy of the activated remote values into the game configuration, and the typed readings
// it is made of. Each value is read on its own: one that cannot be read as its type, or lies
// outside its range (remote_config_ranges.hpp), is refused with one log line and leaves its
// field as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/remote_config_value.hpp"
#include "game/core/game_config.hpp"
#include "game/core/reward_configs.hpp"

namespace glasspin::RemoteConfigApply {

// The activated value of `key`.
engine::RemoteConfigValue Value(std::string_view key);

// False, `out` untouched, when the key's text cannot be read as its type.
bool GetInt(std::string_view key, int& out);
bool GetBool(std::string_view key, bool& out);
// The integer of `key` when it lies within min to max (checked on the whole 64-bit number);
// otherwise `out` is untouched and the reason is returned.
std::string GetInt(std::string_view key, int& out, std::int64_t min, std::int64_t max);
// A table read into a new record and checked; the reason it is refused, or empty when `out` was set.
std::string GetTable(std::string_view key, LCRewardContainer& out);
std::string GetTable(std::string_view key, WSLRewardContainer& out);
std::string GetTable(std::string_view key, SCConfig& out);

// Copies every remote key the game tunes into `config`. `keepScrewCollection` leaves the
// screw-collection table as it is (the editor works on its local one).
void Apply(GameConfig& config, bool keepScrewCollection);

}  // namespace glasspin::RemoteConfigApply
