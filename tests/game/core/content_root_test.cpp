/*
 * Checks how the content folder is picked and how a bad one is reported. ChooseContentRoot tries
 * the flag, the environment, the installed folder and the build's folder in that order, and
 * returns the path with a name for its source. ContentRootFault describes what is wrong with a
 * folder, or returns an empty string. The last test changes the process's working folder and
 * environment, so it puts both back before its checks.
 */
#include "game/core/content_root.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

namespace fs = std::filesystem;

void MakeContent(const fs::path& root) {
    fs::create_directories(root / "levels" / "screw");
    std::ofstream(root / "levels" / "screw" / "lists.json") << "{}";
}

TEST(ContentRootTest, TheFlagThenTheEnvironmentThenTheInstalledThenTheBuildsContent) {
    test_support::TempFolder temp("glasspin_content_root");
    const fs::path installed = temp.path / "share" / "glasspin" / "content";
    const fs::path empty = temp.path / "empty";
    MakeContent(installed);
    // This folder exists but has no lists, so it must be passed over for the build's content.
    fs::create_directories(empty);
    struct Case {
        const char* label;
        fs::path flag;
        std::string env;
        fs::path installed;
        fs::path expected;
        const char* source;
    };
    const Case cases[] = {
        {"flag over all", "/from/flag", "/from/env", installed, "/from/flag", "--content-dir"},
        {"environment over installed", "", "/from/env", installed, "/from/env", "GLASSPIN_CONTENT"},
        {"installed over build", "", "", installed, installed, "installed"},
        {"installed without lists", "", "", empty, "/built", "build"},
        {"nothing installed", "", "", "", "/built", "build"},
    };
    for (const Case& c : cases) {
        // The test creates neither /from/flag nor /from/env, yet both are chosen: only the
        // installed folder has to hold lists to win.
        const ContentRootChoice choice = ChooseContentRoot(c.flag, c.env, c.installed, "/built");
        EXPECT_EQ(choice.root, c.expected) << c.label;
        EXPECT_EQ(choice.source, c.source) << c.label;
    }
}

TEST(ContentRootTest, AFolderWithoutLevelListsIsNamedAsTheFault) {
    test_support::TempFolder temp("glasspin_content_fault");
    EXPECT_NE(ContentRootFault(temp.path / "missing").find("is not a folder"), std::string::npos);
    EXPECT_NE(ContentRootFault(temp.path).find("holds no level lists"), std::string::npos);
    MakeContent(temp.path);
    EXPECT_EQ(ContentRootFault(temp.path), "");
}

TEST(ContentRootTest, TheBuildsContentIsFoundFromAnyWorkingFolder) {
    test_support::TempFolder temp("glasspin_content_cwd");
    const fs::path before = fs::current_path();
    fs::current_path(temp.path);
    const char* env = std::getenv(kContentEnvVar);
    // Copied into a string because unsetenv may invalidate the pointer that getenv returned.
    const std::string saved = env ? env : "";
    ::unsetenv(kContentEnvVar);
    const ContentRootChoice choice = ChooseContentRoot();
    if (!saved.empty()) ::setenv(kContentEnvVar, saved.c_str(), 1);
    fs::current_path(before);
    EXPECT_TRUE(choice.root.is_absolute()) << choice.root;
    EXPECT_EQ(ContentRootFault(choice.root), "") << choice.source;
}

}  // namespace
}  // namespace glasspin
