/*
 * Picks the font file to load by trying places in a fixed order: the environment override, then
 * for each family fontconfig's answer followed by the data folders. Find stops at the first place
 * that holds a regular file and keeps that answer in a static, while Candidates lists the places
 * without testing whether a file is there. The two spell out the order separately, so a change to
 * one has to be repeated in the other.
 */
#include "engine/render/font_locator.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace engine {
namespace {

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a filesystem error into false instead of an exception. The
    // empty check matters because AskFontconfig reports no answer as an empty string.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    // The user's own folder goes first, so a font installed there wins over a system copy.
    // XDG_DATA_HOME replaces the HOME default rather than adding to it; with neither set there is
    // no user entry.
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) dirs.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h) dirs.push_back(std::string(h) + "/.local/share");
    const char* sys = std::getenv("XDG_DATA_DIRS");
    // Unset means the freedesktop default list.
    std::stringstream list((sys && *sys) ? sys : "/usr/local/share:/usr/share");
    std::string d;
    // Empty entries are skipped: "/a::/b" gives /a and /b. Keeping one would produce a path
    // starting at the root.
    while (std::getline(list, d, ':'))
        if (!d.empty()) dirs.push_back(d);
    return dirs;
}

}  // namespace

// The pattern is pasted between single quotes in a shell command, so it must not contain one
// itself; the callers pass literals.
std::string FontLocator::AskFontconfig(const char* pattern, const char* family) {
    // fc-match always answers with something; only take the answer when it is the family asked for.
    std::string cmd = std::string("fc-match -f '%{family}\\t%{file}' '") + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    auto tab = out.find('\t');
    if (tab == std::string::npos) return {};
    std::string families = out.substr(0, tab), file = out.substr(tab + 1);
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    // fontconfig may report several family names separated by commas, hence a substring search
    // rather than an equality test.
    if (families.find(family) == std::string::npos) return {};
    return file;
}

std::vector<std::string> FontLocator::Candidates() {
    std::vector<std::string> c;
    if (const char* forced = std::getenv("GLASSPIN_FONT"); forced && *forced) c.emplace_back(forced);
    const auto dirs = DataDirs();
    c.push_back(AskFontconfig("Comfortaa:style=Bold", "Comfortaa"));
    for (const auto& d : dirs) c.push_back(d + "/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    c.push_back(AskFontconfig("DejaVu Sans:style=Bold", "DejaVu Sans"));
    for (const auto& d : dirs) c.push_back(d + "/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const auto& d : dirs) c.push_back(d + "/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::erase_if(c, [](const std::string& s) { return s.empty(); });
    return c;
}

const std::string& FontLocator::Find() {
    // The candidates in their order, each asked only when the ones before it are missing: every
    // question to fontconfig starts a process, on the way to the first frame.
    static const std::string found = [] {
        // An override that names no regular file is passed over and the normal search goes on.
        if (const char* forced = std::getenv("GLASSPIN_FONT"); forced && *forced && IsFile(forced))
            return std::string(forced);
        const auto dirs = DataDirs();
        if (std::string f = AskFontconfig("Comfortaa:style=Bold", "Comfortaa"); IsFile(f)) return f;
        for (const auto& d : dirs)
            if (std::string f = d + "/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"; IsFile(f)) return f;
        if (std::string f = AskFontconfig("DejaVu Sans:style=Bold", "DejaVu Sans"); IsFile(f)) return f;
        // The name loop is the outer one, so Bold is tried in all folders before Book is tried in
        // any.
        for (const char* name : {"/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/fonts/truetype/dejavu/DejaVuSans.ttf"})
            for (const auto& d : dirs)
                if (std::string f = d + name; IsFile(f)) return f;
        // An empty result is kept too, so a font installed later is not noticed until the process
        // restarts.
        return std::string();
    }();
    return found;
}

}  // namespace engine
