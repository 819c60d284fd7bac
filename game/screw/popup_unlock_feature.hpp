#pragma once
// The notice of a feature the level introduces (popup id UnlockFeature): the feature's icon and
// name, and a button to start playing.
#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class PopupUnlockFeature : public PopupBase {
public:
    engine::Handle<engine::RectTransform> iconTransform;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Text> titleText;

    // Where the icon sits in its well; the third feature's picture sits off its centre.
    static constexpr engine::Vector2 kIconPosition{0, 0};
    static constexpr engine::Vector2 kThirdIconPosition{43, 32};

    static void RegisterTemplate();
    static PopupUnlockFeature* Build(engine::GameObject* parent);
    // What the player reads under a feature's icon.
    static std::string FeatureTitle(std::string_view featureSprite);

    void Open(const std::any& args) override;
    void OnClickTapToPlay();
};

}  // namespace glasspin
