#pragma once
// The home screen's small popups: settings (sound and vibration switches, and the privacy
// button when the ad services ask for one), profile (avatar picker and player name) and the
// no-internet notice that Play opens when the device is offline.
#include <any>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class TextField;
}  // namespace engine

namespace glasspin {

class ToggleSwitch : public engine::Component {
public:
    engine::Handle<engine::GameObject> on;
    engine::Handle<engine::GameObject> off;
    Event<bool> OnClicked;
    bool isOn = false;

    void Init(bool value);
    void UpdateState();
    void OnClick();
};

class Settings : public engine::Component {
public:
    engine::Handle<ToggleSwitch> audioTs;
    engine::Handle<ToggleSwitch> vibrationTs;

    void OnToggleAudio(bool value);
    void OnToggleVibration(bool value);

protected:
    void Start() override;
};

class PopupSettings : public PopupBase {
public:
    engine::Handle<engine::GameObject> consentObject;
    engine::Handle<engine::RectTransform> panel;

    static PopupSettings* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void OnClickClose();
    void OnClickConsent();
};

class PopupProfile : public PopupBase {
public:
    static constexpr int kNameLimit = 16;

    engine::Handle<engine::Image> avtImage;
    std::vector<engine::Handle<engine::Button>> listAvatarButton;
    engine::Handle<engine::RectTransform> selectedAvt_frame;
    engine::Handle<engine::GameObject> contentParent;
    engine::Handle<engine::TextField> userName_txt;

    static PopupProfile* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void ClickAvatarButton(int position);
    void CloseButton();

    // The name as it is saved: control characters and broken bytes dropped, spaces trimmed from
    // both ends, at most kNameLimit characters; empty when nothing is left.
    static std::string CleanName(const std::string& typed);

private:
    void ShowAvatar(int avatarIndex);
};

class PopupNoInternet : public PopupBase {
public:
    static PopupNoInternet* Build(engine::GameObject* parent);
    void OnClickClose();
};

// Registers the three templates.
void RegisterHomePopups();

}  // namespace glasspin
