// daily_level_generator [--seed N] --out FILE
// Writes the month of daily-challenge levels (see daily_generator.hpp); make_levels.sh re-makes
// the shipped file and checks it.
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/daily_level_generator/daily_generator.hpp"

int main(int argc, char** argv) {
    std::uint64_t seed = 2027;
    std::string out;
    CLI::App app{"Makes the daily-challenge levels."};
    app.add_option("--seed", seed, "first seed");
    app.add_option("--out", out, "level file to write")->required();
    CLI11_PARSE(app, argc, argv);
    const glasspin::LevelWrapper month = glasspin::daily_generator::MakeMonth(seed, [](const std::string& line) { std::cout << line << "\n"; });
    std::ofstream file(out, std::ios::binary);
    file << glasspin::WriteLevelWrapper(month);
    std::cout << month.levels.size() << " levels written to " << out << "\n";
    return month.levels.size() >= 31 && file ? 0 : 1;
}
