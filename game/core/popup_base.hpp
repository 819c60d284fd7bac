#pragma once
// The base of every popup of the popup service. Opening shows it on top of the other popups
// under its parent, counts it as open with the scene's UIManager and plays its sound; closing
// uncounts it, plays its sound and hides it (or destroys it, for a popup made to go away).
//
// A popup keeps its own open flag: opening one that is open again only brings it to the front
// and refreshes it (derived Open overrides run again with the new arguments); closing one that
// is not open does nothing. So a double tap can never leave the open count up, and the board,
// which waits while any popup is open, is never frozen by it.
//
// The root covers its parent: a dimmer that takes every tap outside the panel, and `Content()`,
// where a popup builds its panel. The default animation scales the content in with OutBack and
// fades the dimmer in; closing scales it out. Both run in unscaled time.
//
//     class PopupSettings : public PopupBase {
//     public:
//         void Open(const std::any& args) override { PopupBase::Open(args); Refresh(); }
//         void Close() override { SaveSettings(); PopupBase::Close(); }
//     };
#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace glasspin {

class PopupBase : public engine::Component {
public:
    static constexpr float kOpenSeconds = 0.32f;
    static constexpr float kCloseSeconds = 0.2f;
    // Dimmer alpha over the screen, and over another popup that already dims it.
    static constexpr float kDimAlpha = 0.62f;
    static constexpr float kStackedDimAlpha = 0.3f;

    // A new popup of type T on a new object under `parent`, covering it.
    template <class T, class... Args>
    static T* Create(engine::GameObject* parent, std::string name, Args&&... args) {
        engine::GameObject* go = MakeRoot(parent, std::move(name));
        return go->AddComponent<T>(std::forward<Args>(args)...);
    }

    // Shows and counts the popup. `args` is for the derived popup.
    virtual void Open(const std::any& args);
    // Uncounts and hides the popup, after its closing animation.
    virtual void Close();

    bool IsOpen() const { return isOpen; }
    // Closed but still playing its closing animation.
    bool IsClosing() const { return closing; }

    // Destroyed instead of hidden once closed; the service makes a new one at the next opening.
    bool destroyOnClose = false;
    // False: shown and hidden at once, without the default animation.
    bool animated = true;

    // Where the popup's panel goes; scaled by the default animation.
    engine::RectTransform* Content();
    engine::Image* Dimmer();

protected:
    void Awake() override;
    // Overrides call this one: a popup hidden or destroyed from outside stops counting as open.
    void OnDisable() override;

    // The opening and closing animations; the closing one's end hides the popup. Overrides may
    // return an empty handle to show or hide at once.
    virtual engine::TweenHandle AnimateOpen(float dimAlpha);
    virtual engine::TweenHandle AnimateClose();

private:
    static engine::GameObject* MakeRoot(engine::GameObject* parent, std::string name);
    void BuildLayout();
    void ShowFinal(float dimAlpha);
    void FinishClose(std::uint64_t generation);

    bool isOpen = false;
    bool closing = false;
    // Raised by every open and close, so the end of an older closing animation is ignored.
    std::uint64_t generation = 0;
    engine::Handle<engine::CanvasGroup> rootGroup;
    engine::Handle<engine::CanvasGroup> contentGroup;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Image> dimmer;
};

}  // namespace glasspin
