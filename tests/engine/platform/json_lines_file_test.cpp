// The analytics and attribution files of a long-lived install stay within their cap: past it the
// file rolls over to "<name>.1", and the lines kept in memory are the most recent ones.
#include "engine/platform/json_lines_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.hpp"

namespace {

// Line ends are stripped, and a file that can't be opened gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonLinesFile, RollsOverAtItsCapAndKeepsOneOlderFile) {
    test_support::TempFolder temp{"glasspin_jsonl"};
    const auto file = temp.path / "analytics.jsonl";
    engine::JsonLinesFile lines("Analytics");
    lines.SetPath(file);
    lines.SetFileCap(100);
    for (int i = 0; i < 20; ++i) lines.Append({{"n", i}});  // {"n":0} .. {"n":19}: 8 or 9 bytes a line
    EXPECT_LE(std::filesystem::file_size(file), 100u);
    // The suffix goes after the full name, giving "analytics.jsonl.1", so the extension isn't
    // replaced.
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 100u);
    std::vector<std::string> kept = ReadLines(file.string() + ".1");
    // The older file was read first, so appending the current one puts the lines in the order they
    // were written, which the neighbour check below depends on.
    for (const std::string& line : ReadLines(file)) kept.push_back(line);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), R"({"n":19})") << "the newest line is never the one dropped";
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(kept[i])["n"].get<int>(), nlohmann::json::parse(kept[i - 1])["n"].get<int>() + 1)
            << "no line is lost or repeated across the two files";
}

TEST(JsonLinesFile, AFileLeftByAnEarlierRunCountsTowardsTheCap) {
    test_support::TempFolder temp{"glasspin_jsonl"};
    const auto file = temp.path / "attribution.jsonl";
    // The temporary stream closes at the end of this statement, so all 96 bytes are on disk before
    // SetPath sees the file. The 8 bytes appended later would make 104, so the old line has to
    // move to ".1" first.
    std::ofstream(file) << std::string(95, 'x') << '\n';
    engine::JsonLinesFile lines("Attribution");
    lines.SetPath(file);
    lines.SetFileCap(100);
    lines.Append({{"n", 1}});
    EXPECT_EQ(ReadLines(file), std::vector<std::string>{R"({"n":1})"});
    EXPECT_EQ(ReadLines(file.string() + ".1").size(), 1u);
}

// No path is set here, so the lines in memory are kept without any file behind them.
TEST(JsonLinesFile, MemoryKeepsTheMostRecentLines) {
    engine::JsonLinesFile lines("Analytics");
    const int total = static_cast<int>(engine::JsonLinesFile::kMemoryLines) + 5;
    for (int i = 0; i < total; ++i) lines.Append({{"n", i}});
    const auto kept = lines.Lines();
    ASSERT_EQ(kept.size(), engine::JsonLinesFile::kMemoryLines);
    EXPECT_EQ(kept.front(), R"({"n":5})");
    EXPECT_EQ(kept.back(), "{\"n\":" + std::to_string(total - 1) + "}");
}

}  // namespace
