#pragma once
// The alert box of the game screen: a short message that pops in, stays a moment and fades.
// The game screen sets the text and shows the box; its animation hides it again at the end.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace glasspin {

class TextAlertGame : public engine::Component {
public:
    static constexpr float kInSeconds = 0.25f;
    static constexpr float kHoldSeconds = 1.4f;
    static constexpr float kOutSeconds = 0.35f;

    engine::Handle<engine::Text> textAlert;

    void ShowAlert(const std::string& content);
    // The end of the alert's animation.
    void DisableAlert();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle animation;
};

}  // namespace glasspin
