// The climb's names reader on any bytes, as the text and as the file "Names.txt": only names the
// game's font draws, each within its length, and a pick always one of them.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/random.hpp"
#include "game/home/random_name_selector.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;

namespace {

// Fails on the first name that breaks a rule, and passes an empty list, since input without a
// usable name is a valid result.
void CheckNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Check(!name.empty() && name.size() <= RandomNameSelector::kMaxNameLength, "a name of impossible length");
        for (char c : name) {
            // isalnum is undefined for a negative value, which a plain char holding a byte from
            // 0x80 up can be. The test against 0x80 comes first, so a locale that counts high
            // bytes as letters cannot let one through.
            const auto u = static_cast<unsigned char>(c);
            Check(u < 0x80 && (std::isalnum(u) || c == '-' || c == '\''), "a name the font cannot draw");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string text = fuzz::Text(data, size);
    const std::vector<std::string> split = RandomNameSelector::Split(text);
    CheckNames(split);
    // Names need at least one character each and one between neighbours, so n names take 2n - 1
    // characters: five characters hold at most 5 / 2 + 1 = 3.
    Check(split.size() <= text.size() / 2 + 1, "more names than the text can hold");

    const std::filesystem::path file = fuzz::TempFolder() / std::string(RandomNameSelector::kFileName);
    {
        // The inner scope closes the stream, so the bytes are in the file before Load opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    fuzz::ResetLog();
    RandomNameSelector selector;
    selector.Load(file);
    Check(fuzz::Logged().Refusals() == 0, "a readable names file logged a fault");
    CheckNames(selector.namesList);
    // From kMaxBytes upwards the two lists may differ, so there the names are held to the
    // character and length rules alone.
    if (size < RandomNameSelector::kMaxBytes) Check(selector.namesList == split, "the file reads other names than its text");

    engine::Random random;
    // Seeding from the input's size makes the picks repeat when the same input is run again.
    random.Seed(size);
    for (int i = 0; i < 4; ++i) {
        // Reset for each pick, because the check below expects one error per call and not a
        // running total.
        fuzz::ResetLog();
        const std::string name = selector.GetRandomName(random);
        if (selector.namesList.empty()) {
            Check(name.empty() && fuzz::Logged().errors == 1, "a pick from no names did not log one line");
        } else {
            Check(std::find(selector.namesList.begin(), selector.namesList.end(), name) != selector.namesList.end(),
                  "a pick that is not in the list");
        }
    }
    return 0;
}
