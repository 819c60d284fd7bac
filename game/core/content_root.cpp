/*
 * Resolves the content folder from a flag, the environment, the installed layout or the build, and
 * keeps one process-wide override. While no override is set, ContentRoot makes the choice anew on
 * each call, reading the environment and probing the disk again.
 */
#include "game/core/content_root.hpp"

#include <cstdlib>
#include <system_error>

namespace glasspin {
namespace fs = std::filesystem;

namespace {

fs::path& SetRoot() {
    static fs::path root;
    return root;
}

bool HoldsLevelLists(const fs::path& root) {
    // With an error code, an unreadable path counts as "no lists" instead of throwing.
    std::error_code error;
    return fs::is_regular_file(root / "levels" / "screw" / "lists.json", error);
}

// <prefix>/bin/glasspin -> <prefix>/share/glasspin/content, by the layout the install rule uses.
fs::path InstalledRoot() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    // With the layout above, /usr/bin/glasspin gives /usr/share/glasspin/content. If the link
    // cannot be read, the empty path returned earlier makes the choice fall through to the build
    // folder.
    return (exe.parent_path() / GLASSPIN_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
}

}  // namespace

ContentRootChoice ChooseContentRoot(const fs::path& flag, const std::string& env, const fs::path& installed,
                                    const fs::path& built) {
    // A folder named by flag or variable is taken unchecked, so a mistyped one is returned and
    // ContentRootFault can report it, rather than another folder silently replacing it.
    if (!flag.empty()) return {flag, "--content-dir"};
    if (!env.empty()) return {env, kContentEnvVar};
    if (!installed.empty() && HoldsLevelLists(installed)) return {installed, "installed"};
    return {built, "build"};
}

ContentRootChoice ChooseContentRoot(const fs::path& flag) {
    const char* env = std::getenv(kContentEnvVar);
    // getenv gives null for an unset variable, from which no std::string may be built; unset and
    // empty thus count alike.
    return ChooseContentRoot(flag, env ? env : "", InstalledRoot(), GLASSPIN_BUILD_CONTENT_DIR);
}

std::string ContentRootFault(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) return "\"" + root.string() + "\" is not a folder";
    if (!HoldsLevelLists(root)) return "\"" + root.string() + "\" holds no level lists (levels/screw/lists.json)";
    return {};
}

fs::path ContentRoot() {
    if (!SetRoot().empty()) return SetRoot();
    return ChooseContentRoot().root;
}

void SetContentRoot(fs::path root) { SetRoot() = std::move(root); }

}  // namespace glasspin
