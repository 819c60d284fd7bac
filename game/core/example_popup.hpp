#pragma once
// The framework's sample popup: a text and the stack's overlay show.
#include <string>

#include "game/core/singleton_popup.hpp"

namespace engine {
class Text;
}

namespace VornPlugins {

class ExamplePopup : public SingletonPopup<ExamplePopup> {
public:
    engine::Text* content = nullptr;

    void Show(const std::string& text);
};

}  // namespace VornPlugins
