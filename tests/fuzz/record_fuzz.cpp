// The stored records' reader on any text: the player record and the battle pass record.
#include <string>

#include "tests/fuzz/record_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glasspin::fuzz::Setup();
    const std::string text = glasspin::fuzz::Text(data, size);
    glasspin::fuzz::CheckGameDataText(text);
    glasspin::fuzz::CheckBattlePassText(text);
    return 0;
}
