/*
 * Keeps the builders in one table for the process and turns a name into a hidden popup.
 * Instantiate finds the builder, runs it, checks the result, puts it under the given parent and
 * deactivates it unless it is already open.
 */
#include "game/core/popup_templates.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/core/popup_base.hpp"

namespace glasspin {
namespace {

// Built on first use, so registering during static initialization works too. `std::less<>` lets a
// string_view be looked up without making a string.
std::map<std::string, PopupTemplates::Builder, std::less<>>& Table() {
    static std::map<std::string, PopupTemplates::Builder, std::less<>> table;
    return table;
}

}  // namespace

void PopupTemplates::Register(std::string name, Builder builder) {
    // An empty builder removes the name, so each stored builder can be called without a check.
    if (!builder) {
        Unregister(name);
        return;
    }
    Table().insert_or_assign(std::move(name), std::move(builder));
}

void PopupTemplates::Unregister(std::string_view name) {
    auto& table = Table();
    if (auto it = table.find(name); it != table.end()) table.erase(it);
}

bool PopupTemplates::Has(std::string_view name) { return Table().find(name) != Table().end(); }

// The names come out sorted, in the map's order.
std::vector<std::string> PopupTemplates::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Table()) names.push_back(entry.first);
    return names;
}

PopupBase* PopupTemplates::Instantiate(std::string_view name, engine::GameObject* parent) {
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) {
        engine::Log::Error("Popup template not found: " + std::string(name));
        return nullptr;
    }
    // A copy: the builder may register or unregister templates while it runs.
    const Builder builder = it->second;
    PopupBase* popup = nullptr;
    try {
        popup = builder(parent);
    } catch (const std::exception& e) {
        engine::Log::Error("Popup template " + std::string(name) + " failed: " + e.what());
        return nullptr;
    }
    if (!popup || popup->IsDestroyed()) {
        engine::Log::Error("Popup template " + std::string(name) + " made no popup");
        return nullptr;
    }
    // The service stacks its popups by sibling order under its parent.
    engine::GameObject* go = popup->gameObject();
    // A builder may place its popup elsewhere; with a null parent that placement stands.
    if (parent && go->Parent() != parent) go->SetParent(parent, false);
    // Built while active, so every part woke up; hidden until it is opened.
    if (!popup->IsOpen()) go->SetActive(false);
    return popup;
}

}  // namespace glasspin
