// The game finds its content from wherever it is started, and a level that cannot be played
// never starts as an empty board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/core/content_root.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin {
namespace {

namespace fs = std::filesystem;
using harness::GameHarness;

// The level the game scene played, once it has started one (none after the wait: empty).
std::string PlayedLevel(GameHarness& game) {
    game.Boot();
    game.RunUntil([] { return CurrentLevel() != nullptr; }, 120 * 10);
    game.RunFrames(10);  // the plates make their screws
    Level* level = CurrentLevel();
    if (!level || level->screw_list.empty()) return {};
    return LevelController::Ins()->currentLevelName;
}

// Runs from another working folder with no content named anywhere, as a player's launcher does.
class ElsewhereFolder {
public:
    explicit ElsewhereFolder(const fs::path& folder) : before_(fs::current_path()) {
        if (const char* env = std::getenv(kContentEnvVar)) saved_ = env;
        ::unsetenv(kContentEnvVar);
        fs::current_path(folder);
    }
    ~ElsewhereFolder() {
        fs::current_path(before_);
        if (!saved_.empty()) ::setenv(kContentEnvVar, saved_.c_str(), 1);
    }

private:
    fs::path before_;
    std::string saved_;
};

TEST(ContentHarnessTest, StartedFromAnotherFolderTheGamePlaysItsFirstLevel) {
    test_support::TempFolder elsewhere("glasspin_elsewhere");
    ElsewhereFolder cwd(elsewhere.path);
    GameHarness game({elsewhere.path / "data"});
    ASSERT_TRUE(game.Connected());
    EXPECT_EQ(PlayedLevel(game), "main/level_001");
}

// A copy of the shipped content with the first main level spoiled.
struct SpoiledContent {
    test_support::TempFolder temp{"glasspin_spoiled"};
    fs::path root = temp.path / "content";
    explicit SpoiledContent(void (*spoil)(const fs::path& levelFile)) {
        fs::copy(ContentRoot(), root, fs::copy_options::recursive);
        spoil(root / "levels" / "screw" / "main" / "level_001.json");
    }
};

struct FallbackCase {
    const char* label;
    void (*spoil)(const fs::path& levelFile);
    const char* why;  // part of the loader's line
};

class LevelFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(LevelFallbackTest, AnotherLevelIsPlayedAndTheLogSaysWhy) {
    SpoiledContent content(GetParam().spoil);
    testing::CapturedLog log;
    GameHarness game({{}, {2026, 1, 5, 10, 0, 0}, "on", content.root});
    const std::string played = PlayedLevel(game);
    EXPECT_FALSE(played.empty()) << "an empty board";
    EXPECT_NE(played, "main/level_001");
    auto logged = [&log](const std::string& part) {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&part](const auto& line) { return line.second.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged(GetParam().why));
    EXPECT_TRUE(logged("Level 1 (main/level_001) cannot be played; playing " + played + " instead"));
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, LevelFallbackTest,
    ::testing::Values(FallbackCase{"missing", [](const fs::path& file) { fs::remove(file); }, "the file cannot be read"},
                      FallbackCase{"unwinnable",
                                   [](const fs::path& file) {
                                       std::ifstream in(file);
                                       std::string text((std::istreambuf_iterator<char>(in)), {});
                                       in.close();
                                       // One more box of a colour that no screw has.
                                       const auto at = text.find("\"boxes\": [") + 10;
                                       text.insert(at, R"({ "color": "j", "holeAmount": 3, "holes": ["Normal", "Normal", "Normal"] },)");
                                       std::ofstream(file) << text;
                                   },
                                   "colour j Normal: 0 screws for 3 box holes"}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace glasspin
