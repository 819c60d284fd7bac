/*
 * Defines enums with explicit number values and the functions that convert them to and from text
 * by using those values as table positions.
 */
#pragma once
// The screw puzzle's vocabulary. Value names are used as written, also as analytics texts.
#include <optional>
#include <string_view>

namespace glasspin {

enum class ScrewColor : int { a = 0, b, c, d, e, f, g, h, i, j };
// Has to equal the number of colours above, as it also sizes the table of their names.
inline constexpr int kScrewColorCount = 10;

enum class ScrewType : int { Normal = 0, Heart = 1 };

enum class TrapType : int { None = 0, IceTrap = 1, DoorTrap = 2, Bomb = 3, Chain = 4, Key = 5, Lock = 6 };

enum class LoseType : int { out_of_space = 0, bomb = 1, out_of_move = 2, out_of_time = 3 };

// None is -1, so its name lookup needs an offset.
enum class LeaveType : int { None = -1, Lose = 0, BackHome = 1, Replay = 2 };

// The views point to constant text and stay valid; an unknown value gives "?".
std::string_view Name(ScrewColor v);
std::string_view Name(ScrewType v);
std::string_view Name(TrapType v);
std::string_view Name(LoseType v);
std::string_view Name(LeaveType v);

// Empty result when the text matches no name exactly.
std::optional<ScrewColor> ParseScrewColor(std::string_view text);
std::optional<ScrewType> ParseScrewType(std::string_view text);
std::optional<TrapType> ParseTrapType(std::string_view text);

}  // namespace glasspin
