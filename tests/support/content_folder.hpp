#pragma once
// The shipped content folder, for tests and benchmarks: GLASSPIN_CONTENT as the test runner sets
// it; else the source tree's, where the target is built knowing it (test cases listed before the
// test environment is set, a benchmark started by hand); else "content" in the working folder.
#include <cstdlib>
#include <filesystem>

namespace test_support {
// Internal linkage: the targets differ in whether they know the source tree's folder.
namespace {

std::filesystem::path ContentFolder() {
    if (const char* dir = std::getenv("GLASSPIN_CONTENT"); dir && *dir) return dir;
#ifdef GLASSPIN_CONTENT_DIR
    return GLASSPIN_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace
}  // namespace test_support
