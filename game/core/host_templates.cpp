/*
 * Keeps one process-wide registry of host builders by name and popup templates in order, and
 * builds the default popup host in code. A host is made only when InstantiateHost is called; the
 * default one then takes its popup list from the registry, so popups have to be registered before
 * that.
 */
#include "game/core/host_templates.hpp"

#include <map>
#include <utility>

#include "engine/render/palette.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/in_game_popup_controller.hpp"

namespace VornPlugins {
namespace {

// Above the scene's own popups.
constexpr int kHostSortingOrder = 60;

// The dimmer is created first under the same parent that the host is given for its popups, and it
// covers that parent fully. It starts inactive.
engine::GameObject* BuildDefaultHost() {
    engine::GameObject* root = engine::GameObject::Create("PopupManager");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kHostSortingOrder;
    auto* host = root->AddComponent<InGamePopupController>();

    engine::GameObject* parent = engine::GameObject::Create("Popups", root);
    parent->AddComponent<engine::RectTransform>()->Stretch();

    engine::GameObject* dimmer = engine::GameObject::Create("Transparent", parent);
    dimmer->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = dimmer->AddComponent<engine::Image>();
    shade->color = engine::Palette::WithAlpha(engine::Color::Hex(0x140F33), 0.6f);
    dimmer->SetActive(false);

    host->canvas = canvas;
    host->parent = &parent->transform();
    host->transparent = dimmer;
    host->prefabs = HostTemplates::Popups();
    return root;
}

struct Registry {
    std::map<std::string, HostTemplates::HostBuild> hosts;
    std::vector<PopupTemplate> popups;
    // The registry begins in the same state that Reset returns to, so the built-in host needs no
    // separate set-up call.
    Registry() { Defaults(); }
    void Defaults() {
        hosts.clear();
        popups.clear();
        hosts["PopupManager"] = &BuildDefaultHost;
    }
};

// Built on the first call, so registering works even while other static objects are still being
// initialised.
Registry& Get() {
    static Registry registry;
    return registry;
}

}  // namespace

void HostTemplates::RegisterHost(const std::string& name, HostBuild build) { Get().hosts[name] = std::move(build); }

void HostTemplates::UnregisterHost(const std::string& name) { Get().hosts.erase(name); }

bool HostTemplates::HasHost(const std::string& name) { return Get().hosts.count(name) != 0; }

engine::GameObject* HostTemplates::InstantiateHost(const std::string& name) {
    auto it = Get().hosts.find(name);
    // A name registered with an empty builder passes HasHost but yields nullptr here, like an
    // unknown name.
    if (it == Get().hosts.end() || !it->second) return nullptr;
    return it->second();
}

void HostTemplates::RegisterPopup(PopupTemplate popupTemplate) {
    for (PopupTemplate& t : Get().popups) {
        if (t.name == popupTemplate.name) {
            // Overwriting the entry keeps its position, so registering a name again does not
            // change the order of the list.
            t = std::move(popupTemplate);
            return;
        }
    }
    Get().popups.push_back(std::move(popupTemplate));
}

const std::vector<PopupTemplate>& HostTemplates::Popups() { return Get().popups; }

void HostTemplates::Reset() { Get().Defaults(); }

}  // namespace VornPlugins
