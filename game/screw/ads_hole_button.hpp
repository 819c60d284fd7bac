#pragma once
// The rewarded-ad offer of one more board hole: the lose check slides it in once per attempt;
// a watched ad opens the hole and the offer leaves. A failed or closed ad changes nothing.
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class AdsHoleButton : public engine::Component {
public:
    static constexpr std::string_view kPlacement = "ingame_ad_hole";
    static constexpr std::string_view kButtonName = "button_unlock_ad_hole";
    static constexpr float kShownX = -80.0f;
    static constexpr float kSlideSeconds = 0.5f;

    engine::Handle<engine::RectTransform> rectTF;

    void ShowOffer();
    void OnClick();
    bool IsAdPending() const { return adPending; }

protected:
    void Start() override;

private:
    void OnGranted();

    bool adPending = false;
    bool granted = false;
};

}  // namespace glasspin
