/*
 * Translates the enums to text and back through constant tables in which a name's position stands
 * for its value. NameAt and ParseName do the work, and the public functions only choose the table.
 * Reordering an enum without its table would silently change the names.
 */
#include "game/screw/screw_types.hpp"

#include <array>

namespace glasspin {

namespace {

// Must follow the enum's order. Too many names for the count fail to compile, but too few leave
// empty names at the end.
constexpr std::array<std::string_view, kScrewColorCount> kColorNames{"a", "b", "c", "d", "e",
                                                                     "f", "g", "h", "i", "j"};
constexpr std::array<std::string_view, 2> kTypeNames{"Normal", "Heart"};
constexpr std::array<std::string_view, 7> kTrapNames{"None", "IceTrap", "DoorTrap", "Bomb",
                                                     "Chain", "Key",     "Lock"};
constexpr std::array<std::string_view, 4> kLoseNames{"out_of_space", "bomb", "out_of_move", "out_of_time"};
// Shifted by one place, because this enum starts at -1.
constexpr std::array<std::string_view, 4> kLeaveNames{"None", "Lose", "BackHome", "Replay"};

// Matches the whole text, case included, and returns the position as the value. It therefore suits
// only enums that count up from 0.
template <class Enum, std::size_t N>
std::optional<Enum> ParseName(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<Enum>(i);
    return std::nullopt;
}

// A value outside the table, such as one cast from a bad number, gives "?" and no invalid read.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                             : std::string_view{"?"};
}

}  // namespace

std::string_view Name(ScrewColor v) { return NameAt(kColorNames, static_cast<int>(v)); }
std::string_view Name(ScrewType v) { return NameAt(kTypeNames, static_cast<int>(v)); }
std::string_view Name(TrapType v) { return NameAt(kTrapNames, static_cast<int>(v)); }
std::string_view Name(LoseType v) { return NameAt(kLoseNames, static_cast<int>(v)); }
// The + 1 moves None from -1 to index 0 and Replay from 2 to index 3.
std::string_view Name(LeaveType v) { return NameAt(kLeaveNames, static_cast<int>(v) + 1); }

std::optional<ScrewColor> ParseScrewColor(std::string_view text) { return ParseName<ScrewColor>(kColorNames, text); }
std::optional<ScrewType> ParseScrewType(std::string_view text) { return ParseName<ScrewType>(kTypeNames, text); }
std::optional<TrapType> ParseTrapType(std::string_view text) { return ParseName<TrapType>(kTrapNames, text); }

}  // namespace glasspin
