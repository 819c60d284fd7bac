/*
 * Builds and runs the home screen's settings, profile and no-internet popups from code-made UI,
 * and registers their builders under the popup ids. Each Build lays out a hidden popup and, where
 * parts change later, stores handles to them for Open and the click handlers. The game record is
 * the shared state: a switch flip passes through OnClicked into Settings, which writes the flag
 * and then tells the service, while the profile writes the avatar at the tap and the name at
 * closing.
 */
#include "game/home/home_popups.hpp"

#include <cstdint>

#include "engine/core/random.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/app_open_ad_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/vibration_manager.hpp"
#include "game/home/bonus_popups.hpp"
#include "game/home/form_home.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
using engine::UiFactory;

GameData& gameData() { return DataManager::Ins()->gameData; }

void Click() { AudioManager::Ins()->PlaySound(SoundId::Click, 100); }

engine::Button* CloseButtonOn(engine::Image* panel, engine::Text* title) {
    return UiFactory::CreateHeaderClose(panel->gameObject(), title);
}

// A labelled switch row: the name on the left, the switch's two looks on the right.
ToggleSwitch* SwitchRow(engine::GameObject* parent, const char* name, const char* label, float y) {
    engine::Image* row = UiFactory::CreateImage(parent, std::string(name) + "Row", engine::UiColors::Row, {700, 140}, 28);
    row->rectTransform()->Place(Anchor::Top, {0, y}, {700, 140});
    engine::Text* text = UiFactory::CreateText(row->gameObject(), label, 54, engine::UiColors::Ink, {380, 90});
    text->rectTransform()->Place(Anchor::Left, {50, 0}, {380, 90});
    text->align = engine::TextAlign::Left;
    engine::Button* button = UiFactory::CreateButton(row->gameObject(), "", engine::ButtonLook::Green, {200, 100});
    button->rectTransform()->Place(Anchor::Right, {-40, 0}, {200, 100});
    button->gameObject()->name = name;
    auto* ts = button->gameObject()->AddComponent<ToggleSwitch>();
    engine::Text* onText = UiFactory::CreateTitle(button->gameObject(), "ON", 48, {170, 80});
    // Covers the green button at its full 200 by 100, so the off state needs no second button. The
    // OFF label is its child and is hidden along with it.
    engine::Image* offLook = UiFactory::CreateImage(button->gameObject(), "Off", engine::Color::Hex(0xB9B3D6), {200, 100}, 50);
    engine::Text* offText = UiFactory::CreateTitle(offLook->gameObject(), "OFF", 48, {170, 80});
    (void)offText;
    // Taps have to pass through the cover to the button beneath, or a switch that is off could not
    // be turned on again.
    offLook->raycastTarget = false;
    ts->on = engine::HandleOf(onText->gameObject());
    ts->off = engine::HandleOf(offLook->gameObject());
    Bind(button, ts, [](ToggleSwitch* t) { t->OnClick(); });
    return ts;
}

// Drops control characters and broken sequences, keeping whole characters.
std::vector<std::string> Characters(const std::string& s) {
    // Works on UTF-8 and gives one string per code point, so callers can trim and cut without
    // splitting a character. An accent stored as its own code point counts as a separate entry.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 0x6, so it starts a 2-byte
        // character, while a stray continuation byte such as 0xA9 fits no pattern and gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence that runs past the end is broken too; this check also keeps the loop below
        // from reading outside the string.
        bool ok = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // Steps over one byte only, so good text after a broken lead survives: with 0xC3
            // followed by 'A', 0xC3 is dropped and 'A' is read next.
            ++i;
            continue;
        }
        if (!(n == 1 && (c < 0x20 || c == 0x7F))) out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// ---- switch ----

void ToggleSwitch::Init(bool value) {
    // Sets the state without invoking OnClicked, so showing a saved value does not run the
    // handlers meant for a tap.
    isOn = value;
    UpdateState();
}

void ToggleSwitch::UpdateState() {
    if (engine::GameObject* o = on.Get()) o->SetActive(isOn);
    if (engine::GameObject* o = off.Get()) o->SetActive(!isOn);
}

void ToggleSwitch::OnClick() {
    Click();
    isOn = !isOn;
    UpdateState();
    OnClicked.Invoke(isOn);
}

// ---- settings ----

void Settings::Start() {
    if (ToggleSwitch* a = audioTs.Get()) a->Init(gameData().isAudioEnabled);
    if (ToggleSwitch* v = vibrationTs.Get()) v->Init(gameData().isVibrationEnabled);
}

void Settings::OnToggleAudio(bool value) {
    // The flag first: the audio service reads it.
    gameData().isAudioEnabled = value;
    AudioManager::Ins()->ToggleAudio();
}

void Settings::OnToggleVibration(bool value) {
    gameData().isVibrationEnabled = value;
    VibrationManager::Ins()->ToggleVibration();
}

PopupSettings* PopupSettings::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupSettings>(parent, "PopupSettings");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {820, 760});
    popup->panel = engine::HandleOf(panel->rectTransform());
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "Settings");
    Bind(CloseButtonOn(panel, title), popup, [](PopupSettings* p) { p->OnClickClose(); });
    auto* settings = panel->gameObject()->AddComponent<Settings>();
    ToggleSwitch* audio = SwitchRow(panel->gameObject(), "ToggleSound", "Sound", -190);
    ToggleSwitch* vibration = SwitchRow(panel->gameObject(), "ToggleVibration", "Vibration", -360);
    // Both handles have to be set before Settings::Start runs: it passes over an empty one, and
    // that switch would then not take up its saved value.
    settings->audioTs = engine::HandleOf(audio);
    settings->vibrationTs = engine::HandleOf(vibration);
    // Captures a handle instead of the pointer, so a flip after the Settings component is gone
    // does nothing.
    audio->OnClicked.Add([h = engine::HandleOf(settings)](bool on) {
        if (Settings* s = h.Get()) s->OnToggleAudio(on);
    });
    vibration->OnClicked.Add([h = engine::HandleOf(settings)](bool on) {
        if (Settings* s = h.Get()) s->OnToggleVibration(on);
    });
    engine::Button* consent = UiFactory::CreateButton(panel->gameObject(), "Privacy", engine::ButtonLook::Blue, {440, 140});
    consent->rectTransform()->Place(Anchor::Bottom, {0, 70}, {440, 140});
    consent->gameObject()->name = "ButtonConsent";
    Bind(consent, popup, [](PopupSettings* p) { p->OnClickConsent(); });
    popup->consentObject = engine::HandleOf(consent->gameObject());
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupSettings::Open(const std::any& args) {
    PopupBase::Open(args);
    // Asked at each Open, as the answer may differ from one showing to the next. The panel is 760
    // high with the privacy button and 580 without it; the width stays as it is.
    const bool consent = AppOpenAdManager::Ins()->IsPrivacyOptionRequired();
    if (engine::GameObject* c = consentObject.Get()) c->SetActive(consent);
    // Without the privacy button the panel ends under the switches.
    if (engine::RectTransform* p = panel.Get()) p->SetSize({p->Size().x, consent ? 760.0f : 580.0f});
}

void PopupSettings::OnClickClose() {
    Click();
    Close();
}

void PopupSettings::OnClickConsent() {
    Click();
    if (AppOpenAdManager::Ins()->IsPrivacyOptionRequired()) AdsManager::Ins()->LoadAndShowCmpFlow();
}

// ---- profile ----

std::string PopupProfile::CleanName(const std::string& typed) {
    // Splitting first makes the limit count characters and not bytes. Blanks inside the name are
    // kept; a name of blanks alone comes out empty, which CloseButton takes as no change.
    std::vector<std::string> chars = Characters(typed);
    auto blank = [](const std::string& c) { return c == " " || c == "\xC2\xA0" || c == "\xE3\x80\x80"; };
    while (!chars.empty() && blank(chars.front())) chars.erase(chars.begin());
    while (!chars.empty() && blank(chars.back())) chars.pop_back();
    // The cut can leave a blank at the end, so the tail is trimmed once more: with a limit of 5,
    // "Anna Bell" becomes "Anna " and then "Anna".
    if (chars.size() > kNameLimit) chars.resize(kNameLimit);
    while (!chars.empty() && blank(chars.back())) chars.pop_back();
    std::string out;
    for (const std::string& c : chars) out += c;
    return out;
}

PopupProfile* PopupProfile::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupProfile>(parent, "PopupProfile");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {900, 1300});
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "Profile");
    Bind(CloseButtonOn(panel, title), popup, [](PopupProfile* p) { p->CloseButton(); });
    engine::Image* disc = UiFactory::CreateImage(panel->gameObject(), "AvatarDisc", engine::Palette::ScrewYellow, {240, 240});
    disc->shape = engine::ImageShape::Ellipse;
    disc->outlineWidth = 8;
    disc->outlineColor = engine::Color::White();
    disc->rectTransform()->Place(Anchor::Top, {0, -170}, {240, 240});
    engine::Image* avatar = UiFactory::CreateSprite(disc->gameObject(), "star", {150, 150});
    avatar->raycastTarget = false;
    popup->avtImage = engine::HandleOf(avatar);
    engine::TextField* name = UiFactory::CreateTextField(panel->gameObject(), "Your name", {640, 110});
    name->rectTransform()->Place(Anchor::Top, {0, -440}, {640, 110});
    name->characterLimit = kNameLimit;
    name->gameObject()->name = "UserName";
    popup->userName_txt = engine::HandleOf(name);
    engine::RectTransform* grid = UiFactory::CreateRect(panel->gameObject(), "Avatars", {760, 380});
    grid->Place(Anchor::Top, {0, -600}, {760, 380});
    popup->contentParent = engine::HandleOf(grid->gameObject());
    engine::Image* frame = UiFactory::CreateImage(grid->gameObject(), "SelectedFrame", engine::Color{0, 0, 0, 0}, {170, 170}, 40);
    frame->outlineWidth = 8;
    frame->outlineColor = engine::Palette::Header;
    frame->raycastTarget = false;
    popup->selectedAvt_frame = engine::HandleOf(frame->rectTransform());
    engine::Button* done = UiFactory::CreateButton(panel->gameObject(), "Save", engine::ButtonLook::Green, {400, 140});
    done->rectTransform()->Place(Anchor::Bottom, {0, 60}, {400, 140});
    done->gameObject()->name = "ButtonSave";
    // Same handler as the header's close button, so leaving by either one saves the name.
    Bind(done, popup, [](PopupProfile* p) { p->CloseButton(); });
    popup->gameObject()->SetActive(false);
    return popup;
}

// Shows one avatar in the large disc and moves the frame onto its button. It changes only the
// display; the callers write the record.
void PopupProfile::ShowAvatar(int avatarIndex) {
    const AvatarSprite& a = AvatarSprite_SO::Default().At(avatarIndex);
    if (engine::Image* avatar = avtImage.Get()) {
        avatar->sprite = a.sprite;
        // The coloured disc is the avatar image's parent, as Build nests them; a different nesting
        // would tint the wrong image or none.
        if (auto* disc = avatar->gameObject()->Parent()->GetComponent<engine::Image>())
            disc->SetGradient(engine::Palette::Lighter(a.color, 0.3f), a.color);
    }
    const int shown = AvatarSprite_SO::Default().Clamp(avatarIndex);
    engine::RectTransform* frame = selectedAvt_frame.Get();
    if (frame && shown < static_cast<int>(listAvatarButton.size()))
        if (engine::Button* b = listAvatarButton[static_cast<std::size_t>(shown)].Get()) {
            frame->SetAnchoredPosition(b->rectTransform()->AnchoredPosition());
            // The buttons joined the grid after the frame, so the frame is moved to the end of the
            // sibling order, past them.
            frame->transform().SetAsLastSibling();
        }
}

void PopupProfile::Open(const std::any& args) {
    PopupBase::Open(args);
    GameData& data = gameData();
    // Writes the clamped index back, so a stored index outside the avatar list is corrected in the
    // record too.
    data.avatarIndex = AvatarSprite_SO::Default().Clamp(data.avatarIndex);
    engine::TextField* field = userName_txt.Get();
    if (field) {
        field->SetText(data.userName, false);
        // The plain name User is the cue for a suggestion, such as User57. It stands only in the
        // field here and reaches the record when CloseButton runs.
        if (field->GetText() == "User") field->SetText("User" + std::to_string(engine::Random::Shared().Range(10, 1000)), false);
    }
    const auto& avatars = AvatarSprite_SO::Default().listAvatarSprite;
    // Buttons are kept between openings, so this makes only the missing ones: the whole set at the
    // first Open, none later while the avatar list keeps its size.
    if (listAvatarButton.size() < avatars.size() && contentParent) {
        for (std::size_t i = listAvatarButton.size(); i < avatars.size(); ++i) {
            // Four to a row, 190 apart and centred on 0: avatar 5 gets column 1 and row 1, so x is
            // -285 + 190 = -95 and y is -95 - 190 = -285.
            const int column = static_cast<int>(i % 4), rowIndex = static_cast<int>(i / 4);
            engine::Image* disc = UiFactory::CreateImage(contentParent.Get(), "Avatar" + std::to_string(i), avatars[i].color, {150, 150});
            disc->shape = engine::ImageShape::Ellipse;
            disc->SetGradient(engine::Palette::Lighter(avatars[i].color, 0.3f), avatars[i].color);
            disc->rectTransform()->Place(Anchor::Top, {-285.0f + 190.0f * static_cast<float>(column), -95.0f - 190.0f * static_cast<float>(rowIndex)}, {150, 150});
            engine::Image* icon = UiFactory::CreateSprite(disc->gameObject(), avatars[i].sprite, {96, 96});
            icon->raycastTarget = false;
            auto* button = disc->gameObject()->AddComponent<engine::Button>();
            const int position = static_cast<int>(i);
            Bind(button, this, [position](PopupProfile* p) { p->ClickAvatarButton(position); });
            listAvatarButton.push_back(engine::HandleOf(button));
        }
    }
    // Comes after the loop, because the frame takes its place from a button in the list.
    ShowAvatar(data.avatarIndex);
}

void PopupProfile::ClickAvatarButton(int position) {
    Click();
    gameData().avatarIndex = AvatarSprite_SO::Default().Clamp(position);
    ShowAvatar(gameData().avatarIndex);
}

void PopupProfile::CloseButton() {
    // A further tap once the popup is closed is ignored, so the name is not written twice.
    if (!IsOpen()) return;
    Click();
    // The home form may not exist while this popup is open; when it does, its profile button is
    // told to set its avatar again.
    if (FormHome::HasInstance())
        if (ButtonProfile* b = FormHome::Ins()->buttonProfile.Get()) b->SetAvatar();
    if (engine::TextField* field = userName_txt.Get()) {
        const std::string name = CleanName(field->GetText());
        // A name with nothing left keeps the one saved.
        if (!name.empty()) gameData().userName = name;
    }
    Close();
}

// ---- no internet ----

PopupNoInternet* PopupNoInternet::Build(engine::GameObject* parent) {
    // This panel gets no header close button; OK is its one control.
    auto* popup = PopupBase::Create<PopupNoInternet>(parent, "PopupNoInternet");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {820, 640});
    UiFactory::CreateHeader(panel->gameObject(), "No internet");
    engine::Text* text = UiFactory::CreateText(panel->gameObject(), "Check your connection and try again.", 50,
                                               engine::UiColors::Ink, {700, 200});
    text->wrap = true;
    text->autoFit = true;
    text->rectTransform()->Place(Anchor::Center, {0, 20}, {700, 200});
    engine::Button* ok = UiFactory::CreateButton(panel->gameObject(), "OK", engine::ButtonLook::Green, {400, 140});
    ok->rectTransform()->Place(Anchor::Bottom, {0, 60}, {400, 140});
    ok->gameObject()->name = "ButtonOk";
    Bind(ok, popup, [](PopupNoInternet* p) { p->OnClickClose(); });
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupNoInternet::OnClickClose() { Close(); }

// Hands over builders keyed by template name, each returning its popup as a PopupBase. The bonus
// popups are registered from here too, so one call covers both groups.
void RegisterHomePopups() {
    PopupTemplates::Register(PopupTemplateName(PopupId::Settings),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupSettings::Build(parent); });
    PopupTemplates::Register(PopupTemplateName(PopupId::Profile),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupProfile::Build(parent); });
    PopupTemplates::Register(PopupTemplateName(PopupId::NoInternet),
                             [](engine::GameObject* parent) -> PopupBase* { return PopupNoInternet::Build(parent); });
    RegisterBonusPopups();
}

}  // namespace glasspin
