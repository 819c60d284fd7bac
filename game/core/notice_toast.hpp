#pragma once
// A short message that floats in over the screen, stays a moment and fades away, then removes
// itself: the popup service's way to tell the player something without a popup (the notice
// that no ad is ready). It takes no taps. Runs in unscaled time.
//
//     NoticeToast::Show(layer, "No ad is ready yet. Please try again in a moment.");
#include <string>
#include <string_view>

#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace glasspin {

class NoticeToast : public engine::Component {
public:
    static constexpr float kFadeInSeconds = 0.22f;
    static constexpr float kHoldSeconds = 1.6f;
    static constexpr float kFadeOutSeconds = 0.35f;
    static constexpr float TotalSeconds() { return kFadeInSeconds + kHoldSeconds + kFadeOutSeconds; }

    // A new toast under `parent` (a rect that covers the screen), already playing.
    static NoticeToast* Show(engine::GameObject* parent, std::string_view text);

    const std::string& Message() const;

private:
    engine::Handle<engine::Text> label;
};

}  // namespace glasspin
