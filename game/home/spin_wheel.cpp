/*
 * Builds the prize wheel popup and runs its spins from the tap to the payout. A button handler
 * checks the day's flags, StartSpin has the wheel draw a segment, clears the flag and saves the
 * prize as owed, and SpinRoutine waits for the wheel, hands the prize to the reward show and then
 * returns in bonus mode or closes. One prize table feeds the wedges, the labels and the payout, so
 * they agree by segment index. The popup's `spinning` flag holds from the draw until the show is
 * over and makes the button handlers refuse taps. Closing dispatches an event on which the home
 * button decides again whether it is shown.
 */
#include "game/home/spin_wheel.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/collection_extensions.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/event_dispatcher.hpp"
#include "game/core/game_data.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/bonus_rewards.hpp"
#include "game/home/form_home.hpp"
#include "game/home/reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

// A reference, not a copy: StartSpin clears the day's flags through it and then has DataManager
// save them.
GameData& gameData() { return DataManager::Ins()->gameData; }

// The wheel's diameter, from which the other sizes follow: the rim is 830 across, the stage 840,
// and the prizes sit 235.6 from the centre.
constexpr float kWheel = 760;

// One wedge with two payouts: `adAmount` on the ad spin, `secondAmount` on the bonus spin. The
// type is the same for both, so switching modes changes only the label text.
struct Segment {
    LCRewardType type;
    int adAmount;
    int secondAmount;
    const char* sprite;
    Color color;
};
// The row number is the segment index used everywhere: row i is drawn i * 45 degrees clockwise
// from the top and takes weight i of FortuneWheel::probabilities. Moving a row without its weight
// changes the odds. The default weights add up to 100, so row 1 (250 or 1000 coins) has a weight
// of 8 in 100.
constexpr Segment kPrizes[PopupSpin::kSegments] = {
    {LCRewardType::ExtraHole, 1, 6, "booster_extra_hole", Palette::ScrewBlue},
    {LCRewardType::Coin, 250, 1000, "coin", Palette::ScrewYellow},
    {LCRewardType::Magnet, 1, 6, "booster_magnet", Palette::ScrewPink},
    {LCRewardType::Coin, 100, 800, "coin", Palette::ScrewOrange},
    {LCRewardType::DoubleToolbox, 1, 5, "booster_double_toolbox", Palette::ScrewGreen},
    {LCRewardType::Coin, 50, 600, "coin", Palette::ScrewYellow},
    {LCRewardType::Hammer, 1, 5, "booster_hammer", Palette::ScrewCyan},
    {LCRewardType::Coin, 20, 400, "coin", Palette::ScrewOrange},
};

// Coins show the bare number, other prizes a count: segment 1 reads "250" then "1000", segment 0
// "x1" then "x6".
std::string PrizeLabel(const Segment& s, bool adSpin) {
    const int amount = adSpin ? s.adAmount : s.secondAmount;
    return s.type == LCRewardType::Coin ? std::to_string(amount) : "x" + std::to_string(amount);
}

// The rim: a ring in the mode's colour with bulbs all round.
WheelBorder* BuildBorder(engine::GameObject* parent, const char* name, Color rim, Color bulb) {
    // 70 wider than the wheel, which leaves a band 35 wide showing all round it.
    engine::Image* ring = UiFactory::CreateImage(parent, name, rim, {kWheel + 70, kWheel + 70});
    ring->shape = engine::ImageShape::Ellipse;
    ring->SetGradient(Palette::Lighter(rim, 0.25f), Palette::Darker(rim, 0.15f));
    ring->outlineWidth = 6;
    ring->outlineColor = Color::White();
    ring->SetShadow(engine::Shadow{{0, 12}, 24, 0, Palette::Shadow});
    ring->raycastTarget = false;
    auto* border = ring->gameObject()->AddComponent<WheelBorder>();
    // A multiple of 4, so the every-fourth-bulb pattern of WheelBorder::Update closes round the
    // ring without a seam; being even, it also lets the idle blink alternate all the way round.
    constexpr int kBulbs = 16;
    // 398, near the middle of the band between the wheel's edge at 380 and the rim's at 415; a
    // bulb 26 wide covers 385 to 411.
    const float r = kWheel / 2 + 18;
    for (int i = 0; i < kBulbs; ++i) {
        // Sine for x and cosine for y start at the top and go clockwise: bulb 0 is at (0, 398),
        // bulb 4 at (398, 0). The handles are stored in this order, which the light patterns rely
        // on.
        const float a = static_cast<float>(i) * 6.2831853f / kBulbs;
        engine::Image* b = UiFactory::CreateImage(ring->gameObject(), "Bulb" + std::to_string(i), bulb, {26, 26});
        b->shape = engine::ImageShape::Ellipse;
        b->raycastTarget = false;
        b->rectTransform()->Place(Anchor::Center, {r * std::sin(a), r * std::cos(a)}, {26, 26});
        border->bulbs.push_back(engine::HandleOf(b));
    }
    return border;
}

}  // namespace

// ---- wheel ----

float FortuneWheel::TargetAngle(float current, int index, int segments, int spins) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    float a = std::fmod(current, 360.0f);
    if (a < 0) a += 360.0f;
    const float land = segments > 0 ? static_cast<float>(index) / static_cast<float>(segments) * 360.0f : 0.0f;
    // The forward distance from the present angle to the landing angle, 0 up to 360. From 90 to
    // segment 1 of 8 it is 45 - 90 = -45, taken to 315; with 5 spins the result is 90 + 1800 + 315
    // = 2205, which is 45 past six whole turns.
    float ahead = std::fmod(land - a, 360.0f);
    if (ahead < 0) ahead += 360.0f;
    return a + static_cast<float>(spins) * 360.0f + ahead;
}

void FortuneWheel::StartSpinning() {
    // Cleared before anything else, as SpinRoutine polls it. The index is drawn here and not when
    // the wheel stops, so StartSpin can read it as soon as this call returns.
    isComplete = false;
    index = CollectionExtensions::SelectWeightedRandomIndex(probabilities);
    engine::RectTransform* wheel = wheelTransform.Get();
    // With no wheel to turn or no segment drawn, the spin counts as complete at once; otherwise
    // SpinRoutine would wait for a tween that never starts.
    if (!wheel || index < 0) {
        isComplete = true;
        return;
    }
    engine::Transform& t = wheel->transform();
    // A tween still running on this transform would go on writing the angle against the new one.
    engine::Tween::Kill(t);
    // From where the last spin left it, taken back into one turn, so every spin turns forward.
    float z = std::fmod(t.LocalEulerAngles().z, 360.0f);
    if (z < 0) z += 360.0f;
    // Written back so that the tween starts from the same angle the end is computed from; the
    // picture does not jump, as whole turns look alike.
    t.SetLocalEulerAngles({0, 0, z});
    const float end = TargetAngle(z, index, static_cast<int>(probabilities.size()), spinCount);
    // The end angle lies several turns ahead, so the tween needs the mode that keeps angles past
    // 360 instead of folding them into a short turn. The callback holds a handle, since the
    // component may be gone when the turn ends.
    engine::Tween::LocalRotate(t, {0, 0, end}, spinDuration, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([self = engine::HandleOf(this)] {
            if (FortuneWheel* w = self.Get()) w->isComplete = true;
        });
}

// ---- rim ----

void WheelBorder::Play(std::string_view state) {
    // Any state other than "spin" means idle. The clock restarts too, so each pattern begins at
    // its first step.
    spinning = state == "spin";
    clock = 0;
}

void WheelBorder::Update() {
    clock += engine::Engine::Current().deltaTime();
    const int n = static_cast<int>(bulbs.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* b = bulbs[static_cast<std::size_t>(i)].Get();
        if (!b) continue;
        bool lit;
        // Spinning takes 16 steps a second and lights every fourth bulb: step 0 lights 0, 4, 8, 12
        // and step 1 lights 3, 7, 11, 15, so the light runs anticlockwise, as the wheel does. Idle
        // swaps the even and odd bulbs 1.5 times a second, even ones first.
        if (spinning) lit = (i + static_cast<int>(clock * 16.0f)) % 4 == 0;
        else lit = (i % 2 == 0) == (static_cast<int>(clock * 1.5f) % 2 == 0);
        b->SetAlpha(lit ? 1.0f : 0.35f);
    }
}

// ---- popup ----

bool PopupSpin::PrizeOf(int index, bool adSpin, SpinPrize& prize) {
    // On a bad index `prize` is left untouched, so callers must check the result or reset it
    // themselves. Index 6 gives 1 hammer on the ad spin and 5 on the bonus spin.
    if (index < 0 || index >= kSegments) return false;
    const Segment& s = kPrizes[index];
    prize = {s.type, adSpin ? s.adAmount : s.secondAmount};
    return true;
}

// An index outside the table, such as the -1 of SpinRoutine when the wheel is gone, is passed on
// as type None with amount 0.
void PopupSpin::SetupRewardByWheelIndex(int index, bool adSpin, RewardCinematic* show) {
    SpinPrize prize;
    if (!PrizeOf(index, adSpin, prize)) prize = {};
    BonusRewards::Present(show, kSpinPlacement, prize.type, prize.amount);
}

// Builds the whole popup once and leaves it inactive. The handles stored here are how the later
// methods reach the parts, and the mode-dependent ones are not settled until UpdateMode runs.
PopupSpin* PopupSpin::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupSpin>(parent, "PopupSpin");
    engine::GameObject* content = popup->Content()->gameObject();

    engine::Image* title = UiFactory::CreateImage(content, "Title", Palette::Header, {720, 150}, 75);
    title->SetGradient(Palette::Lighter(Palette::Header, 0.2f), Palette::Header);
    title->SetShadow(engine::Shadow{{0, 8}, 16, 0, Palette::Shadow});
    title->raycastTarget = false;
    title->rectTransform()->Place(Anchor::Center, {0, 640}, {720, 150});
    UiFactory::CreateTitle(title->gameObject(), "Daily Spin", 84, {680, 120});
    popup->titleTransform = engine::HandleOf(title->rectTransform());

    engine::Button* close = UiFactory::CreateIconButton(content, "close", {120, 120});
    close->rectTransform()->Place(Anchor::Center, {420, 640}, {120, 120});
    close->gameObject()->name = "SpinClose";
    Bind(close, popup, [](PopupSpin* p) { p->OnClickClose(); });

    // Holds the rims, the wheel and the pointer, so the popup scales them as one through its
    // `wheelTransform`.
    engine::RectTransform* stage = UiFactory::CreateRect(content, "WheelStage", {kWheel + 80, kWheel + 80});
    stage->Place(Anchor::Center, {0, 60}, {kWheel + 80, kWheel + 80});
    popup->wheelTransform = engine::HandleOf(stage);
    // Both rims lie on the same spot; UpdateMode leaves just one of them active.
    WheelBorder* adBorder = BuildBorder(stage->gameObject(), "BorderAd", Palette::Header, Color::Hex(0xFFF3B0));
    WheelBorder* secondBorder = BuildBorder(stage->gameObject(), "BorderBonus", Palette::ScrewPurple, Color::Hex(0xFFE066));
    popup->wheelBorderAnimatorAd = engine::HandleOf(adBorder);
    popup->wheelBorderAnimatorSecond = engine::HandleOf(secondBorder);

    // The turning wheel: segment i is centred i/8 of a turn clockwise from the pointer, so a
    // rotation of i/8 turn brings it under the pointer.
    engine::RectTransform* wheel = UiFactory::CreateRect(stage->gameObject(), "Wheel", {kWheel, kWheel});
    // The component sits on the stage but turns only the child "Wheel", so the rim and the pointer
    // stay still during a spin. The popup's `wheelTransform` is the stage, the component's is this
    // child.
    auto* fortune = stage->gameObject()->AddComponent<FortuneWheel>();
    fortune->wheelTransform = engine::HandleOf(wheel);
    popup->fortuneWheel = engine::HandleOf(fortune);
    constexpr float kStep = 360.0f / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        const Segment& s = kPrizes[i];
        engine::Image* wedge = UiFactory::CreateImage(wheel->gameObject(), "Segment" + std::to_string(i), s.color, {kWheel, kWheel});
        wedge->shape = engine::ImageShape::Ellipse;
        wedge->SetGradient(Palette::Lighter(s.color, 0.3f), s.color);
        wedge->type = engine::ImageType::Filled;
        wedge->fillMethod = engine::FillMethod::Radial360;
        wedge->fillOrigin = engine::FillOrigin::Top;
        wedge->fillClockwise = true;
        wedge->fillAmount = 1.0f / kSegments;
        wedge->raycastTarget = false;
        // A wedge fills 45 degrees clockwise from the top, so it is turned back by half a step to
        // be centred on its angle: segment 0 gets +22.5, segment 2 gets -67.5 and is centred at 90
        // degrees clockwise.
        wedge->transform().SetLocalEulerAngles({0, 0, -(static_cast<float>(i) * kStep - kStep / 2)});
    }
    for (int i = 0; i < kSegments; ++i) {
        const Segment& s = kPrizes[i];
        const float a = static_cast<float>(i) * kStep * 3.14159265f / 180.0f;
        const float r = kWheel * 0.31f;
        engine::RectTransform* prize = UiFactory::CreateRect(wheel->gameObject(), "Prize" + std::to_string(i), {170, 220});
        prize->Place(Anchor::Center, {r * std::sin(a), r * std::cos(a)}, {170, 220});
        // Turned by the same angle as its position, so the prize's top points outward and it
        // stands upright once its segment is under the pointer.
        prize->transform().SetLocalEulerAngles({0, 0, -static_cast<float>(i) * kStep});
        engine::Image* icon = UiFactory::CreateSprite(prize->gameObject(), s.sprite, {104, 104});
        icon->rectTransform()->Place(Anchor::Top, {0, 0}, {104, 104});
        icon->raycastTarget = false;
        engine::Text* label = UiFactory::CreateTitle(prize->gameObject(), PrizeLabel(s, true), 50, {170, 64});
        label->rectTransform()->Place(Anchor::Top, {0, -104}, {170, 64});
        label->autoFit = true;
        // Kept in segment order, because UpdateMode matches label i with prize row i.
        popup->segmentLabels.push_back(engine::HandleOf(label));
    }
    engine::Image* hub = UiFactory::CreateImage(wheel->gameObject(), "Hub", Color::White(), {150, 150});
    hub->shape = engine::ImageShape::Ellipse;
    hub->outlineWidth = 8;
    hub->outlineColor = Palette::Header;
    hub->raycastTarget = false;
    engine::Image* star = UiFactory::CreateSprite(hub->gameObject(), "star", {96, 96});
    star->raycastTarget = false;
    // The pointer, above the wheel at the top.
    engine::Image* pointer = UiFactory::CreateSprite(stage->gameObject(), "play", {110, 110});
    pointer->rectTransform()->Place(Anchor::Top, {0, 30}, {110, 110});
    pointer->transform().SetLocalEulerAngles({0, 0, -90});
    pointer->raycastTarget = false;
    pointer->gameObject()->name = "Pointer";

    // The two modes: the ad spin's button and line, and the bonus spin's.
    engine::RectTransform* buttons = UiFactory::CreateRect(content, "SpinButtons", {700, 260});
    buttons->Place(Anchor::Center, {0, -520}, {700, 260});
    popup->buttonTransform = engine::HandleOf(buttons);
    // Both groups fill the same area and only one is active at a time; `ad` decides the handler
    // and the handle each one is stored under.
    const struct {
        const char* name;
        const char* label;
        const char* line;
        bool ad;
    } modes[] = {{"AdObjects", "Spin", "Watch an ad to spin the wheel!", true},
                 {"BonusObjects", "Spin again", "Bonus spin: bigger prizes!", false}};
    for (const auto& m : modes) {
        engine::RectTransform* group = UiFactory::CreateRect(buttons->gameObject(), m.name, {700, 260});
        group->Stretch();
        engine::Text* line = UiFactory::CreateTitle(group->gameObject(), m.line, 48, {700, 70});
        line->rectTransform()->Place(Anchor::Top, {0, 0}, {700, 70});
        line->autoFit = true;
        engine::Button* spin = UiFactory::CreateButton(group->gameObject(), m.label, engine::ButtonLook::Green, {460, 160});
        spin->rectTransform()->Place(Anchor::Bottom, {0, 0}, {460, 160});
        spin->gameObject()->name = m.ad ? "ButtonSpinAd" : "ButtonSpinAgain";
        if (m.ad) {
            // Moves the label 40 to the right to make room for the icon at the button's left.
            if (engine::Text* label = spin->GetComponentInChildren<engine::Text>())
                label->rectTransform()->Place(Anchor::Center, {40, 0}, {320, 110});
            engine::Image* play = UiFactory::CreateSprite(spin->gameObject(), "play", {80, 80});
            play->rectTransform()->Place(Anchor::Left, {50, 4}, {80, 80});
            play->raycastTarget = false;
            Bind(spin, popup, [](PopupSpin* p) { p->OnClickSpinAd(); });
            popup->adObjs = engine::HandleOf(group->gameObject());
        } else {
            Bind(spin, popup, [](PopupSpin* p) { p->OnClickSecondSpin(); });
            popup->secondObjs = engine::HandleOf(group->gameObject());
        }
    }
    popup->gameObject()->SetActive(false);
    return popup;
}

// The mode follows from the ad flag alone: while the ad spin is left, its buttons, rim and amounts
// show, otherwise the bonus ones. It has to run after a flag changes and before Play, since it
// also picks which rim `wheelBorderAnimator` refers to.
void PopupSpin::UpdateMode() {
    const bool ad = gameData().isAdSpinAvailable;
    if (engine::GameObject* o = adObjs.Get()) o->SetActive(ad);
    if (engine::GameObject* o = secondObjs.Get()) o->SetActive(!ad);
    if (WheelBorder* b = wheelBorderAnimatorAd.Get()) b->gameObject()->SetActive(ad);
    if (WheelBorder* b = wheelBorderAnimatorSecond.Get()) b->gameObject()->SetActive(!ad);
    wheelBorderAnimator = ad ? wheelBorderAnimatorAd : wheelBorderAnimatorSecond;
    for (int i = 0; i < kSegments && i < static_cast<int>(segmentLabels.size()); ++i)
        if (engine::Text* t = segmentLabels[static_cast<std::size_t>(i)].Get()) t->text = PrizeLabel(kPrizes[i], ad);
}

void PopupSpin::Open(const std::any& args) {
    PopupBase::Open(args);
    // Taken from the home form when the popup opens.
    rewardCinematic = engine::HandleOf(BonusRewards::HomeShow());
    // Offered only where an ad is offered: the bonus spin needs none.
    if (gameData().isAdSpinAvailable) AnalyticsManager::Ins()->ads_reward_offer(kSpinPlacement, kSpinAdButton);
    UpdateMode();
    if (WheelBorder* b = wheelBorderAnimator.Get()) b->Play("idle");
    StartRoutine(OpenAnimation(this));
}

// Brings the parts in one after another: the title at once, the stage after 0.1 seconds and the
// buttons after 0.45. Starting from scale 0 also resets what SpinRoutine shrank before an earlier
// close. Handles are looked up again after each wait, as a part may have gone meanwhile.
engine::Routine PopupSpin::OpenAnimation(PopupSpin* self) {
    for (engine::RectTransform* r : {self->titleTransform.Get(), self->wheelTransform.Get(), self->buttonTransform.Get()})
        if (r) r->transform().SetLocalScale({0, 0, 1});
    if (engine::RectTransform* t = self->titleTransform.Get())
        engine::Tween::Scale(t->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    co_await engine::Seconds(0.1);
    if (engine::RectTransform* w = self->wheelTransform.Get())
        engine::Tween::Scale(w->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    co_await engine::Seconds(0.35);
    if (engine::RectTransform* b = self->buttonTransform.Get())
        engine::Tween::Scale(b->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
}

void PopupSpin::Close() {
    // Keeps a second call from dispatching the close event again.
    if (!IsOpen()) return;
    PopupBase::Close();
    EventDispatcher::DispatchEvent(EventId::ClosePopupSpin);
}

// Refused during a spin, because SpinRoutine still has to show the prize and decide itself whether
// the popup stays open.
void PopupSpin::OnClickClose() {
    if (spinning) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    Close();
}

// The grant may come much later than the tap, so the callback holds a handle and repeats these
// checks before it spins.
void PopupSpin::OnClickSpinAd() {
    if (spinning || !IsOpen() || !gameData().isAdSpinAvailable) return;
    AdsManager::Ins()->ShowRewardedAd(kSpinPlacement, kSpinAdButton, [self = engine::HandleOf(this)] {
        PopupSpin* p = self.Get();
        // A grant that comes when the ad spin is gone, or another spin runs, spins nothing.
        if (p && p->IsOpen() && !p->spinning && gameData().isAdSpinAvailable) p->StartSpin(true);
    }, nullptr);
}

void PopupSpin::OnClickSecondSpin() {
    const GameData& data = gameData();
    // The bonus spin is refused while the ad spin is left, so the two are used in a fixed order.
    if (spinning || !IsOpen() || data.isAdSpinAvailable || !data.isIAPSpinAvailable) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    StartSpin(false);
}

void PopupSpin::StartSpin(bool adSpin) {
    FortuneWheel* wheel = fortuneWheel.Get();
    // Leaves before any flag is touched, so the day's spin is not used up without a wheel.
    if (!wheel) return;
    spinning = true;
    // Paired with the DisableBlocker call in SpinRoutine once the wheel has stopped.
    UIManager::Ins()->EnableBlocker();
    // Must come before PrizeOf below, which reads the index drawn here.
    wheel->StartSpinning();
    // Taken now: the day's flag and the drawn prize, saved before the wheel turns.
    GameData& data = gameData();
    if (adSpin) data.isAdSpinAvailable = false;
    else data.isIAPSpinAvailable = false;
    SpinPrize prize;
    if (PrizeOf(wheel->Index(), adSpin, prize)) BonusRewards::Owe(kSpinPlacement, prize.type, prize.amount);
    // One save after both changes, so the cleared flag and the owed prize are written together.
    DataManager::Ins()->SaveData();
    StartRoutine(SpinRoutine(this, adSpin));
}

engine::Routine PopupSpin::SpinRoutine(PopupSpin* self, bool adSpin) {
    for (engine::RectTransform* r : {self->titleTransform.Get(), self->buttonTransform.Get()})
        if (r) engine::Tween::Scale(r->transform(), 0.0f, 0.5f);
    if (WheelBorder* b = self->wheelBorderAnimator.Get()) b->Play("spin");
    // A wheel that has gone also ends the wait; otherwise the blocker would stay on and `spinning`
    // would stay set.
    co_await engine::Until([self] {
        FortuneWheel* w = self->fortuneWheel.Get();
        return !w || w->IsComplete();
    });
    UIManager::Ins()->DisableBlocker();
    if (engine::RectTransform* w = self->wheelTransform.Get()) engine::Tween::Scale(w->transform(), 0.0f, 0.5f);
    engine::UiTween::Fade(self->Dimmer(), 0.0f, 0.5f);
    // Fading alone would leave the invisible dimmer taking taps while the reward show is up.
    self->Dimmer()->raycastTarget = false;
    co_await engine::Seconds(0.25);
    const int index = self->fortuneWheel ? self->fortuneWheel->Index() : -1;
    SetupRewardByWheelIndex(index, adSpin, self->rewardCinematic.Get());
    // The popup stays open behind the show, so the bonus mode or the close comes only after the
    // reward has been shown. With no show to wait for, it goes on at once.
    co_await engine::Until([self] {
        RewardCinematic* show = self->rewardCinematic.Get();
        return !show || show->IsComplete();
    });
    if (WheelBorder* b = self->wheelBorderAnimator.Get()) b->Play("idle");
    self->spinning = false;
    // After the ad spin with the bonus spin left, the popup comes back in bonus mode; after the
    // bonus spin, or with none left, it closes.
    if (adSpin && gameData().isIAPSpinAvailable) {
        self->UpdateMode();
        // Needed again because UpdateMode has switched to the other rim; the Play above reached
        // the ad rim.
        if (WheelBorder* b = self->wheelBorderAnimator.Get()) b->Play("idle");
        for (engine::RectTransform* r : {self->titleTransform.Get(), self->buttonTransform.Get(), self->wheelTransform.Get()})
            if (r) engine::Tween::Scale(r->transform(), 1.0f, 0.5f);
        engine::UiTween::Fade(self->Dimmer(), kBackdropAlpha, 0.5f);
        self->Dimmer()->raycastTarget = true;
    } else {
        self->Close();
    }
}

// ---- home button ----

void ButtonSpin::Start() {
    const auto self = engine::HandleOf(this);
    // The state is read again when the popup closes, not when a spin starts, so the button stays
    // as it is during a spin.
    EventDispatcher::RegisterListener(EventId::ClosePopupSpin,
                                      EventDispatcher::Listener(this, "ButtonSpin.UpdateState", [self](const std::any& a) {
                                          if (ButtonSpin* b = self.Get()) b->UpdateState(a);
                                      }));
    UpdateState();
}

void ButtonSpin::OnDestroy() {
    // The owner and the name must be the same pair as in Start; the callback is left empty here.
    EventDispatcher::UnregisterListener(EventId::ClosePopupSpin, EventDispatcher::Listener(this, "ButtonSpin.UpdateState", {}));
}

void ButtonSpin::UpdateState(const std::any&) {
    // Without this check, gameData() would go through DataManager::Ins() even when no instance
    // exists.
    if (!DataManager::HasInstance()) return;
    const GameData& data = gameData();
    // With only the bonus spin left the button stays visible; it hides once both flags are
    // cleared.
    gameObject()->SetActive(data.isAdSpinAvailable || data.isIAPSpinAvailable);
}

void ButtonSpin::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    UIManager::Ins()->OpenPopup(PopupId::Spin);
}

}  // namespace glasspin
