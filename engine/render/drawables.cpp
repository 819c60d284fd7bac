/*
 * Maps names to draw functions in one process-wide table and looks them up to paint. The first
 * call that reaches the table fills it with the built-in icons, so Register can replace an icon by
 * reusing its name.
 */
#include "engine/render/drawables.hpp"

#include <algorithm>

#include "engine/render/icons.hpp"

namespace engine {

std::unordered_map<std::string, Drawables::DrawFn, Drawables::Hash, std::equal_to<>>& Drawables::Table() {
    static std::unordered_map<std::string, DrawFn, Hash, std::equal_to<>> table = [] {
        std::unordered_map<std::string, DrawFn, Hash, std::equal_to<>> t;
        for (const Icons::Entry& e : Icons::BuiltIn()) t.emplace(e.name, e.draw);
        return t;
    }();
    return table;
}

void Drawables::Register(std::string name, DrawFn draw) {
    if (!draw) return;
    Table()[std::move(name)] = draw;
}

bool Drawables::Draw(Renderer& renderer, std::string_view name, const Rect& rect, Color tint) {
    auto& t = Table();
    // The transparent hash lets the string_view be looked up without building a std::string.
    auto it = t.find(name);
    if (it == t.end()) return false;
    it->second(renderer, rect, tint);
    return true;
}

bool Drawables::Has(std::string_view name) { return Table().contains(name); }

std::vector<std::string> Drawables::Names() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Table()) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
