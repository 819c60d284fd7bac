/*
 * Builds the row of five booster buttons of the game screen and registers the builders of the
 * popups that introduce, refill and use those boosters. LookOf supplies titles, sprites and texts
 * for both, so a booster looks the same on the bar and in its popups. BuildBoosterBar makes the
 * shared flight animator first, then the buttons that point to it, and last the links to the
 * hammer mode, the timer and the board's extra hole. The objects refer to each other mostly by
 * handles, and the listeners written here check theirs, since either side may be destroyed first.
 */
#include "game/screw/booster_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/core/engine.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/button_boosters.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/more_hole.hpp"
#include "game/screw/popup_break_glass.hpp"
#include "game/screw/popup_introduce_booster.hpp"
#include "game/screw/popup_more_booster.hpp"
#include "game/screw/popup_use_booster.hpp"
#include "game/screw/timer.hpp"

namespace glasspin {

// The order is that of the slots on the bar, left to right, as BuildBoosterBar places them.
std::array<ButtonBoosterBase*, 5> BoosterBar::Buttons() const {
    return {extraHole, breakGlass, dualBox, freezeTime, magnet};
}

namespace {

namespace Anchor = engine::Anchor;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

enum class Booster { ExtraHole, Hammer, DualBox, FreezeTime, Magnet };

struct BoosterLook {
    const char* title;
    const char* icon;
    const char* line;  // what it does, for the popups
    const char* button;  // the button's object name
};

// The switch has no default, so the compiler can warn when a new booster lacks its case; a value
// outside the enum gets empty strings.
BoosterLook LookOf(Booster booster) {
    switch (booster) {
        case Booster::ExtraHole:
            return {"Extra Hole", "booster_extra_hole", "Opens one more spare hole for your screws.", "ButtonExtraHole"};
        case Booster::Hammer:
            return {"Hammer", "booster_hammer", "Breaks the glass plate you tap; its screws stay in place.",
                    "ButtonBreakGlass"};
        case Booster::DualBox:
            return {"Double Box", "booster_double_toolbox", "Brings a second box to fill at the same time.",
                    "ButtonDualBox"};
        case Booster::FreezeTime:
            return {"Freeze Time", "booster_freeze_time", "Stops the countdown for a while.", "ButtonFreezeTime"};
        case Booster::Magnet:
            return {"Magnet", "booster_magnet", "Pulls a screw of the box's colour, even one under glass.",
                    "ButtonMagnet"};
    }
    return {"", "", "", ""};
}

constexpr Color kFaceTop = Color::Hex(0xFFFFFF);
constexpr Color kFaceBottom = Color::Hex(0xE4DEFA);
constexpr Color kOffTop = Color::Hex(0xA7A3C4);
constexpr Color kOffBottom = Color::Hex(0x8580A8);
constexpr Color kEdge = Color::Hex(0x2E2A5A);

constexpr Vector2 kButtonSize{192, kBoosterBarHeight};
// Wide enough that a finger meant for one button does not press its neighbour.
constexpr float kButtonGap = 14;
// The face ends this far above the bottom of the dark edge, which shows below it as the button's
// thickness.
constexpr float kLip = 7;

CollectBoosterAnimator::IconTemplate IconOf(const char* sprite, float size) {
    return [sprite = std::string(sprite), size](engine::GameObject* parent) -> engine::RectTransform* {
        engine::Image* icon = UiFactory::CreateSprite(parent, sprite, {size, size});
        icon->gameObject()->name = "FlyingIcon";
        // An icon in flight can cross buttons; as a raycast target it would catch the taps meant
        // for them.
        icon->raycastTarget = false;
        return icon->rectTransform();
    };
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, float size, Vector2 box, Vector2 anchor,
                    Vector2 at, Color color = engine::UiColors::Ink) {
    engine::Text* t = UiFactory::CreateText(parent, text, size, color, box);
    t->rectTransform()->Place(anchor, at, box);
    t->autoFit = true;
    return t;
}

// A round badge with a number or a mark on white outline.
engine::Text* Badge(engine::GameObject* parent, const char* name, Color color, float size, Vector2 at,
                    const std::string& text) {
    engine::Image* badge = UiFactory::CreateImage(parent, name, color, {size, size});
    badge->shape = engine::ImageShape::Ellipse;
    badge->outlineWidth = 4;
    badge->outlineColor = Color::White();
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::Center, at, {size, size});
    engine::Text* t = UiFactory::CreateTitle(badge->gameObject(), text, size * 0.6f, {size, size});
    t->rectTransform()->Stretch();
    // The text is returned, not the badge; a caller that wants to switch the whole mark takes its
    // Parent(), as BuildButton does.
    return t;
}

// The track paths start at the button's object and follow the names given in BuildButton: Face,
// Unlock, Icon. Renaming one of them there leaves the tracks without a target. Execute and
// Highlight loop until another state is triggered; Terminate plays for 0.15 s and goes back to
// Idle by itself.
std::shared_ptr<const engine::AnimatorController> HammerButtonAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("HammerButton")
            .State("Idle", 0)
            .Track("Face/Unlock/Icon", engine::TrackProperty::Scale).Key(0, {1, 1, 1})
            .State("Execute", 0.8f).Loop()
            .Track("Face/Unlock/Icon", engine::TrackProperty::Scale)
            .Key(0, {1, 1, 1}).Key(0.4f, {1.15f, 1.15f, 1}).Key(0.8f, {1, 1, 1})
            .State("Terminate", 0.15f)
            .Track("Face/Unlock/Icon", engine::TrackProperty::Scale).Key(0, {1.1f, 1.1f, 1}).Key(0.15f, {1, 1, 1})
            .OnEnd("Idle")
            .State("Highlight", 1.0f).Loop()
            .Track("Face/Unlock/Icon", engine::TrackProperty::Scale)
            .Key(0, {1, 1, 1}).Key(0.5f, {1.08f, 1.08f, 1}).Key(1.0f, {1, 1, 1})
            .AnyState("Execute", "Execute")
            .AnyState("Terminate", "Terminate")
            .AnyState("Highlight", "Highlight")
            .AnyState("Idle", "Idle")
            .Default("Idle")
            .Build();
    return controller;
}

// T is one of the concrete booster buttons and must offer OnClick. The edge image is the root and
// carries both the engine's Button and T; inside it lies Face, and inside that Unlock and Lock. T
// does not look its parts up by name here: they are handed over as handles, so a part added to the
// tree must also be assigned to its field.
template <class T>
T* BuildButton(engine::GameObject* bar, Booster booster, float x, CollectBoosterAnimator* animator) {
    const BoosterLook look = LookOf(booster);
    engine::Image* edge = UiFactory::CreateImage(bar, look.button, kEdge, kButtonSize, 26);
    edge->rectTransform()->Place(Anchor::Center, {x, 0}, kButtonSize);
    edge->SetShadow(engine::Shadow{});
    auto* press = edge->gameObject()->AddComponent<engine::Button>();
    engine::Image* face =
        UiFactory::CreateImage(edge->gameObject(), "Face", kFaceTop, {kButtonSize.x, kButtonSize.y - kLip}, 26);
    face->rectTransform()->Stretch({0, kLip}, {0, 0});
    // With the face out of the raycasts, a tap lands on the edge, where the Button component is.
    face->raycastTarget = false;

    auto* button = edge->gameObject()->AddComponent<T>();
    button->backgroundImage = engine::HandleOf(face);
    button->enableSprite = {kFaceTop, kFaceBottom};
    button->disableSprite = {kOffTop, kOffBottom};

    // Unlock and Lock both fill the face and would overlap if shown together; T gets a handle to
    // each, so it can switch between them.
    engine::RectTransform* unlock = UiFactory::CreateRect(face->gameObject(), "Unlock", kButtonSize);
    unlock->Stretch();
    engine::Image* icon = UiFactory::CreateSprite(unlock->gameObject(), look.icon, {58, 58});
    // HammerButtonAnimation finds the icon by exactly this name.
    icon->gameObject()->name = "Icon";
    icon->raycastTarget = false;
    icon->rectTransform()->Place(Anchor::Left, {30, 0}, {58, 58});
    button->iconTransform = engine::HandleOf(icon->rectTransform());
    engine::Text* amount = Badge(unlock->gameObject(), "Amount", engine::Palette::ButtonGreen, 48, {30, 0}, "0");
    // Amount and Plus lie on the same spot, so at most one of them should be visible. The handles
    // point at the badges, not at their texts, so switching one off takes its disc and outline
    // along.
    button->amountObject = engine::HandleOf(amount->gameObject()->Parent());
    button->amountTmp = engine::HandleOf(amount);
    engine::Text* plus = Badge(unlock->gameObject(), "Plus", engine::Palette::Header, 48, {30, 0}, "+");
    button->plusObject = engine::HandleOf(plus->gameObject()->Parent());
    button->unlockObject = engine::HandleOf(unlock->gameObject());

    engine::RectTransform* lock = UiFactory::CreateRect(face->gameObject(), "Lock", kButtonSize);
    lock->Stretch();
    engine::Image* padlock = UiFactory::CreateSprite(lock->gameObject(), "lock", {40, 40});
    padlock->raycastTarget = false;
    padlock->rectTransform()->Place(Anchor::Left, {16, 0}, {40, 40});
    engine::Text* level = Label(lock->gameObject(), "Level 1", 32, {124, 44}, Anchor::Right, {-10, 0}, Color::White());
    level->outlineWidth = 3;
    level->outlineColor = kEdge;
    button->unlockLevelText = engine::HandleOf(level);
    button->lockObject = engine::HandleOf(lock->gameObject());

    button->iconPrefab = IconOf(look.icon, 110);
    button->collectBoosterAnimator = engine::HandleOf(animator);
    Bind(press, button, &T::OnClick);
    return button;
}

// Keeps the bar between the banner and the plates' area: where the banner leaves less room than
// the bar's height (a tall adaptive banner, a short screen), the bar is scaled down from its
// bottom edge until its top meets the plates' lowest line.
class BoosterBarFit : public engine::Component {
protected:
    // Measured anew every frame, so a change of banner or camera is followed without any
    // notification. The bar's bottom edge has to stay put when the scale changes; with a pivot
    // elsewhere each new scale would move that edge and with it the next result.
    void LateUpdate() override {
        auto* rect = GetComponent<engine::RectTransform>();
        const engine::Camera* camera = engine::Camera::Main();
        if (!rect || !camera) return;
        const float scale = transform().LocalScale().y;
        const engine::Rect onScreen = rect->ScreenRect();
        // The scale and the height both end up as divisors below; a bar scaled to zero or without
        // a height is left as it is.
        if (scale <= 0 || onScreen.height <= 0) return;
        // The measured height already contains the current scale. Dividing it out gives the same
        // unscaled height every frame, so the scale does not feed on itself: 80 pixels at scale
        // 0.5 are 160 unscaled, and 120 pixels of room then give 0.75.
        const float unscaled = onScreen.height / scale;
        const float plateLine = camera->WorldToScreenPoint({0, BoardMetrics::kPlateAreaBottom, 0}).y;
        // Screen y grows downward, so the room is the bar's bottom minus the plate line. It turns
        // negative when the line lies below the bar, and the clamp then yields kMinScale.
        const float room = onScreen.y + onScreen.height - plateLine;
        const float fit = std::clamp(room / unscaled, kMinScale, 1.0f);
        // Tiny differences are ignored, so a settled bar does not write its transform every frame.
        if (std::abs(fit - scale) > 1e-4f) transform().SetLocalScale({fit, fit, 1});
    }

private:
    // Below this the buttons would be too small to hit; the layout never needs it.
    static constexpr float kMinScale = 0.5f;
};

// Centre of a slot, counted from the middle of the bar: with a pitch of 206, slot 0 lies at -412,
// slot 2 at 0 and slot 4 at 412.
float SlotX(int slot) { return (static_cast<float>(slot) - 2.0f) * (kButtonSize.x + kButtonGap); }

// ---- the popups ----

// A panel headed by the booster's name, with a close button that runs `OnClickClose`.
template <class T>
engine::GameObject* ClosablePanel(T* popup, const BoosterLook& look) {
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {840, 1040});
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), look.title);
    Bind(UiFactory::CreateHeaderClose(panel->gameObject(), title), popup, &T::OnClickClose);
    return panel->gameObject();
}

// The booster's picture in a well on the panel; returns the picture.
engine::Image* Showcase(engine::GameObject* panel, const BoosterLook& look, float top) {
    engine::Image* well = UiFactory::CreateImage(panel, "Showcase", engine::UiColors::Row, {280, 280}, 140);
    well->shape = engine::ImageShape::Ellipse;
    well->raycastTarget = false;
    // y counts upward from the top anchor, so callers pass a negative `top` to go down the panel.
    well->rectTransform()->Place(Anchor::Top, {0, top}, {280, 280});
    engine::Image* icon = UiFactory::CreateSprite(well->gameObject(), look.icon, {200, 200});
    icon->raycastTarget = false;
    icon->rectTransform()->Place(Anchor::Center, {0, 0}, {200, 200});
    return icon;
}

// What the booster does, under its picture.
void DescriptionLine(engine::GameObject* panel, const BoosterLook& look, float top) {
    Label(panel, look.line, 42, {720, 140}, Anchor::Top, {0, top})->wrap = true;
}

// A button on the panel's bottom edge, `bottom` above it.
engine::Button* BottomButton(engine::GameObject* panel, const char* name, const std::string& label,
                             engine::ButtonLook tone, float bottom, Vector2 size) {
    engine::Button* button = UiFactory::CreateButton(panel, label, tone, size);
    button->gameObject()->name = name;
    button->rectTransform()->Place(Anchor::Bottom, {0, bottom}, size);
    return button;
}

// The blue button under the main one that plays a rewarded ad: the play mark before `label`.
engine::Button* AdButton(engine::GameObject* panel, const char* name, const std::string& label) {
    engine::Button* ads = BottomButton(panel, name, "", engine::ButtonLook::Blue, 60, {500, 130});
    // This relies on CreateButton making a text child even for an empty label; BuildMore relies on
    // it too.
    engine::Text* text = ads->GetComponentInChildren<engine::Text>();
    text->text = label;
    text->rectTransform()->Stretch({150, 12}, {-60, 0});
    engine::Image* play = UiFactory::CreateSprite(ads->gameObject(), "play", {66, 66});
    play->raycastTarget = false;
    play->rectTransform()->Place(Anchor::Left, {100, 5}, {66, 66});
    return ads;
}

// Unlike the other two kinds, this popup is built without a close button: ButtonGetIt is the one
// control made here, so OnClickGetIt has to lead out of it.
template <class T>
PopupBase* BuildIntroduce(engine::GameObject* parent, PopupId id, Booster booster) {
    const BoosterLook look = LookOf(booster);
    auto* popup = PopupBase::Create<T>(parent, PopupTemplateName(id));
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {840, 980});
    UiFactory::CreateHeader(panel->gameObject(), "New Booster!");
    Showcase(panel->gameObject(), look, -170);
    engine::Text* name = UiFactory::CreateTitle(panel->gameObject(), look.title, 64, {720, 90});
    name->rectTransform()->Place(Anchor::Top, {0, -465}, {720, 90});
    DescriptionLine(panel->gameObject(), look, -565);
    engine::Button* getIt =
        BottomButton(panel->gameObject(), "ButtonGetIt", "Get it", engine::ButtonLook::Green, 60, {440, 150});
    Bind(getIt, popup, &T::OnClickGetIt);
    return popup;
}

// The count badge and the ad caption are made from PopupMoreBooster's own constants, so changing
// the amounts there changes the numbers shown here.
template <class T>
PopupBase* BuildMore(engine::GameObject* parent, PopupId id, Booster booster) {
    const BoosterLook look = LookOf(booster);
    auto* popup = PopupBase::Create<T>(parent, PopupTemplateName(id));
    engine::GameObject* panel = ClosablePanel(popup, look);
    engine::Image* icon = Showcase(panel, look, -180);
    Badge(icon->gameObject(), "Count", engine::Palette::ButtonGreen, 96, {90, -80},
          "x" + std::to_string(PopupMoreBooster::kCoinAmount));
    DescriptionLine(panel, look, -470);

    engine::Button* coins = BottomButton(panel, "ButtonUseCoin", "", engine::ButtonLook::Green, 230, {500, 150});
    engine::Text* price = coins->GetComponentInChildren<engine::Text>();
    price->text = "0";
    price->rectTransform()->Stretch({170, 14}, {-60, 0});
    engine::Image* coin = UiFactory::CreateSprite(coins->gameObject(), "coin", {80, 80});
    coin->raycastTarget = false;
    coin->rectTransform()->Place(Anchor::Left, {110, 5}, {80, 80});
    popup->coinPriceText = engine::HandleOf(price);
    Bind(coins, popup, &T::OnClickUseCoin);

    engine::Button* ads = AdButton(panel, "ButtonAds", "Free +" + std::to_string(PopupMoreBooster::kAdAmount));
    popup->moreByAdsButton = engine::HandleOf(ads->gameObject());
    Bind(ads, popup, &T::OnClickAds);
    return popup;
}

template <class T>
PopupBase* BuildUse(engine::GameObject* parent, PopupId id, Booster booster) {
    const BoosterLook look = LookOf(booster);
    auto* popup = PopupBase::Create<T>(parent, PopupTemplateName(id));
    engine::GameObject* panel = ClosablePanel(popup, look);
    engine::Image* icon = Showcase(panel, look, -180);
    popup->useTransform = engine::HandleOf(icon->rectTransform());
    engine::Text* amount = Badge(icon->gameObject(), "Amount", engine::Palette::ButtonGreen, 96, {90, -80}, "0");
    popup->amountObject = engine::HandleOf(amount->gameObject()->Parent());
    popup->amountTmp = engine::HandleOf(amount);
    engine::Text* plus = Badge(icon->gameObject(), "Plus", engine::Palette::Header, 96, {90, -80}, "+");
    popup->plusObject = engine::HandleOf(plus->gameObject()->Parent());
    DescriptionLine(panel, look, -470);

    engine::Button* use = BottomButton(panel, "ButtonUse", "USE", engine::ButtonLook::Green, 230, {500, 150});
    popup->buttonName = engine::HandleOf(use->GetComponentInChildren<engine::Text>());
    Bind(use, popup, &T::OnClickUse);
    engine::Button* ads = AdButton(panel, "ButtonClaimAd", "Free use");
    popup->claimAdObject = engine::HandleOf(ads->gameObject());
    Bind(ads, popup, &T::OnClickClaimAd);

    // The popup gets an animator of its own instead of the bar's. It lies under Content(), so it
    // lives and goes with the popup and flies icons in the popup's own space.
    engine::RectTransform* flights = UiFactory::CreateRect(popup->Content()->gameObject(), "CollectBoosterAnimator");
    flights->Place(Anchor::Center, {0, 0}, {10, 10});
    auto* animator = flights->gameObject()->AddComponent<CollectBoosterAnimator>();
    popup->collectBoosterAnimator = engine::HandleOf(animator);
    popup->iconPrefab = IconOf(look.icon, 130);
    return popup;
}

// Nothing is built here. The builders share one signature, so a plain function pointer is enough
// to carry the popup type, and the lambda copies its three values because it runs after this call
// has returned.
void Register(PopupId id, PopupBase* (*build)(engine::GameObject*, PopupId, Booster), Booster booster) {
    PopupTemplates::Register(PopupTemplateName(id), [id, build, booster](engine::GameObject* parent) {
        return build(parent, id, booster);
    });
}

}  // namespace

// Each line ties a popup id to its class and its booster; a wrong pairing still compiles and shows
// the wrong title or picture. A new booster needs a line in all three groups. Since
// BuildBoosterBar calls this for every bar it builds, the same names are registered again with
// equal builders.
void RegisterBoosterPopups() {
    Register(PopupId::IntroduceExtraHole, &BuildIntroduce<PopupIntroduceExtraHole>, Booster::ExtraHole);
    Register(PopupId::IntroduceBreakGlass, &BuildIntroduce<PopupIntroduceBreakGlass>, Booster::Hammer);
    Register(PopupId::IntroduceDualBox, &BuildIntroduce<PopupIntroduceDualBox>, Booster::DualBox);
    Register(PopupId::IntroduceFreezeTime, &BuildIntroduce<PopupIntroduceFreezeTime>, Booster::FreezeTime);
    Register(PopupId::IntroduceMagnet, &BuildIntroduce<PopupIntroduceMagnet>, Booster::Magnet);
    Register(PopupId::MoreExtraHole, &BuildMore<PopupMoreExtraHole>, Booster::ExtraHole);
    Register(PopupId::MoreBreakGlass, &BuildMore<PopupMoreBreakGlass>, Booster::Hammer);
    Register(PopupId::MoreDualBox, &BuildMore<PopupMoreDualBox>, Booster::DualBox);
    Register(PopupId::MoreFreezeTime, &BuildMore<PopupMoreFreezeTime>, Booster::FreezeTime);
    Register(PopupId::MoreMagnet, &BuildMore<PopupMoreMagnet>, Booster::Magnet);
    Register(PopupId::UseExtraHole, &BuildUse<PopupUseExtraHole>, Booster::ExtraHole);
    Register(PopupId::UseBreakGlass, &BuildUse<PopupUseBreakGlass>, Booster::Hammer);
    Register(PopupId::UseDualBox, &BuildUse<PopupUseDualBox>, Booster::DualBox);
    Register(PopupId::UseFreezeTime, &BuildUse<PopupUseFreezeTime>, Booster::FreezeTime);
    Register(PopupId::UseMagnet, &BuildUse<PopupUseMagnet>, Booster::Magnet);
}

// `form`, `screen` and `bar` must not be null. form->timer has to be set before the call, or the
// freeze button is left without its countdown.
BoosterBar BuildBoosterBar(FormGame* form, engine::GameObject* screen, engine::RectTransform* bar) {
    RegisterBoosterPopups();
    BoosterBar built;
    engine::GameObject* strip = bar->gameObject();
    strip->AddComponent<BoosterBarFit>();

    // Placed under the screen rather than the strip, so BoosterBarFit's scale is not applied to
    // the flying icons. It comes before the buttons because BuildButton hands it to them.
    engine::RectTransform* flights = UiFactory::CreateRect(screen, "CollectBoosterAnimator", {10, 10});
    flights->Place(Anchor::Center, {0, 0}, {10, 10});
    built.animator = flights->gameObject()->AddComponent<CollectBoosterAnimator>();

    built.extraHole = BuildButton<ButtonExtraHole>(strip, Booster::ExtraHole, SlotX(0), built.animator);
    built.breakGlass = BuildButton<ButtonBreakGlass>(strip, Booster::Hammer, SlotX(1), built.animator);
    built.dualBox = BuildButton<ButtonDualBox>(strip, Booster::DualBox, SlotX(2), built.animator);
    built.freezeTime = BuildButton<ButtonFreezeTime>(strip, Booster::FreezeTime, SlotX(3), built.animator);
    built.magnet = BuildButton<ButtonMagnet>(strip, Booster::Magnet, SlotX(4), built.animator);

    // The hammer's tap mode: its hint and cancel button take the place of the other four.
    ButtonBreakGlass* hammer = built.breakGlass;
    // The mask covers the physics layers of held and of falling plates, so a plate already on its
    // way down can be picked too.
    hammer->glassLayer = BoardLayers::kGlassMask;
    hammer->animator = engine::HandleOf(hammer->gameObject()->AddComponent<engine::Animator>(HammerButtonAnimation()));
    // Between the hammer button and the cancel button.
    engine::Text* hint = Label(strip, "Tap a glass plate to break it", 36, {490, 64}, Anchor::Center,
                               {(SlotX(1) + SlotX(4)) / 2 + 50, 0}, Color::White());
    // The hint's box is centred at 153 and spans -92 to 398. That leaves 18 units to the hammer
    // button, which ends at -110, and 21 to the cancel button, which begins at 419.
    hint->gameObject()->name = "HammerHint";
    hint->outlineWidth = 3;
    hint->outlineColor = kEdge;
    hint->gameObject()->SetActive(false);
    engine::Button* cancel = UiFactory::CreateIconButton(strip, "close", {66, 66});
    cancel->gameObject()->name = "ButtonHammerCancel";
    cancel->rectTransform()->Place(Anchor::Center, {SlotX(4) + 40, 0}, {66, 66});
    cancel->gameObject()->SetActive(false);
    const auto hammerHandle = engine::HandleOf(hammer);
    // The listener holds a handle, not the pointer, so a press after the hammer button is gone
    // does nothing.
    cancel->onClick.AddListener([hammerHandle] {
        if (ButtonBreakGlass* b = hammerHandle.Get()) b->OnClickTerminate();
    });
    const auto hintHandle = engine::HandleOf(hint->gameObject());
    const auto cancelHandle = engine::HandleOf(cancel->gameObject());
    const auto showMode = [hintHandle, cancelHandle](bool on) {
        if (engine::GameObject* h = hintHandle.Get()) h->SetActive(on);
        if (engine::GameObject* c = cancelHandle.Get()) c->SetActive(on);
    };
    // The two events have to come in pairs: without OnTerminated the hint and the cancel button
    // would stay, and the other four buttons would not be told that the mode is over.
    hammer->OnExecuted.Add([showMode] { showMode(true); });
    hammer->OnTerminated.Add([showMode] { showMode(false); });
    // The hammer is left out, as its own button keeps its place during the mode. The element type
    // turns four different button classes into the common base that declares the two handlers.
    for (ShrinkingBoosterButton* other : std::array<ShrinkingBoosterButton*, 4>{
             built.extraHole, built.dualBox, built.freezeTime, built.magnet}) {
        const auto h = engine::HandleOf(other);
        hammer->OnExecuted.Add([h] {
            if (ShrinkingBoosterButton* b = h.Get()) b->OnBreakGlassExecuted();
        });
        hammer->OnTerminated.Add([h] {
            if (ShrinkingBoosterButton* b = h.Get()) b->OnBreakGlassTerminated();
        });
    }

    // The freeze: the countdown it stops, and where its energy ball starts.
    if (Timer* timer = form->timer.Get()) {
        built.freezeTime->timer = engine::HandleOf(timer);
        timer->freezeTimeButtonTransform = engine::HandleOf(built.freezeTime->GetComponent<engine::RectTransform>());
    }
    form->buttonDualBox = built.dualBox;
    form->buttonExtraHole = built.extraHole;

    // The board's extra-hole spot, with the element over it that takes its taps.
    BackGround* board = engine::Engine::Current().FindObjectOfType<BackGround>(true);
    // A scene without a board, or a board without the spot, gets no MoreHole; built.moreHole then
    // keeps its initial value, so check it before use.
    if (board && board->unlockAdsButton) {
        // Alpha 0 makes the image invisible, yet it stays a raycast target, unlike the decorative
        // images above.
        engine::Image* over = UiFactory::CreateImage(screen, "MoreHoleButton", Color{1, 1, 1, 0}, {96, 96});
        over->rectTransform()->Place(Anchor::Center, {0, 0}, {96, 96});
        auto* press = over->gameObject()->AddComponent<engine::Button>();
        // No shrinking on press: the element is invisible, so there is nothing to see shrink.
        press->pressedScale = 1.0f;
        // MoreHole sits on the board's object while its button belongs to the screen, so it is
        // given the camera and the canvas to relate the two. The listener below goes through a
        // handle because the board's object may be destroyed before the button.
        auto* spot = board->unlockAdsButton->AddComponent<MoreHole>();
        spot->mainCamera = engine::HandleOf(engine::Camera::Main());
        spot->canvasTransform = engine::HandleOf(screen->GetComponent<engine::RectTransform>());
        spot->iconDestination = engine::HandleOf(over->rectTransform());
        spot->iconPrefab = IconOf(LookOf(Booster::ExtraHole).icon, 110);
        spot->collectBoosterAnimator = engine::HandleOf(built.animator);
        press->onClick.AddListener([h = engine::HandleOf(spot)] {
            if (MoreHole* s = h.Get()) s->OnClick();
        });
        built.moreHole = spot;
    }
    return built;
}

}  // namespace glasspin
