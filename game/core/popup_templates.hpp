#pragma once
// The packaged popup templates, by name. The subsystem that owns a popup registers a builder
// for it once (before its scene opens the popup); the popup service makes each popup from its
// builder on first use:
//
//     PopupTemplates::Register("PopupSettings", [](engine::GameObject* parent) -> PopupBase* {
//         auto* popup = PopupBase::Create<PopupSettings>(parent, "PopupSettings");
//         ... build the panel under popup->Content() ...
//         return popup;
//     });
//
// The registry lives for the whole process, like packaged resources; registering a name again
// replaces its builder.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace glasspin {

class PopupBase;

class PopupTemplates {
public:
    // Makes the popup's whole tree under `parent` and returns its popup component.
    using Builder = std::function<PopupBase*(engine::GameObject* parent)>;

    static void Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();

    // A new instance of the template under `parent`, hidden until opened, or null after logging
    // why: no template of that name, a builder that failed or threw, or one that made no popup.
    // The popup component sits on the root of what the builder made.
    static PopupBase* Instantiate(std::string_view name, engine::GameObject* parent);
};

}  // namespace glasspin
