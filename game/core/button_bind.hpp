#pragma once
// A button's click handed to the object that owns the reaction, while that object lives: the
// button may outlive it (a popup torn down under a pressed button), and then the click does
// nothing.
#include <functional>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"

namespace glasspin {

// `fn(owner)` on every click; `fn` may be a member function of the owner.
template <class T, class Fn>
void Bind(engine::Button* button, T* owner, Fn fn) {
    button->onClick.AddListener([h = engine::HandleOf(owner), fn] {
        if (T* o = h.Get()) std::invoke(fn, o);
    });
}

}  // namespace glasspin
