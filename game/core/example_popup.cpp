/*
 * Sets the text before the base show, so the popup opens with it.
 */
#include "game/core/example_popup.hpp"

#include "engine/ui/text.hpp"

namespace VornPlugins {

void ExamplePopup::Show(const std::string& text) {
    if (content) content->text = text;
    BasePopup::Show({}, true, {});
}

}  // namespace VornPlugins
