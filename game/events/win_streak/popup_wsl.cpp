/*
 * Shows the win-streak ladder, moves the player's marker up it and pays out the chests reached.
 * Build makes the fixed widgets, and the first Open adds the steps from the config and the record.
 * Open may then start ClimbRoutine, which moves the marker from wslWinAmountPopup, the step last
 * shown here, to wslWinAmount and passes on to CheckClaimReward. ClaimRoutine fades the panel,
 * takes the reward, runs the show through PayOwed and closes the popup. PreviewRoutine can play
 * first, and the climb waits for it. The routines block input through a counter that OnDisable
 * unwinds.
 */
#include "game/events/win_streak/popup_wsl.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/win_streak/button_wsl.hpp"
#include "game/events/win_streak/wsl_manager.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

constexpr engine::Vector2 kPanel{940, 1560};
constexpr engine::Vector2 kLadder{860, 1150};
constexpr float kLineX = -250;  // the ladder line, from the ladder's centre

GameData& Record() { return DataManager::Ins()->gameData; }
const GameConfig& Config() { return GameManager::Ins()->Config(); }

// Returns null for None and for values outside the enum, so callers must check before creating a
// sprite.
const char* RewardSprite(WSLRewardType type) {
    switch (type) {
        case WSLRewardType::Coin: return "coin";
        case WSLRewardType::UnlimitedLife: return "heart";
        case WSLRewardType::ExtraHole: return "booster_extra_hole";
        case WSLRewardType::Hammer: return "booster_hammer";
        case WSLRewardType::DoubleToolbox: return "booster_double_toolbox";
        case WSLRewardType::Magnet: return "booster_magnet";
        case WSLRewardType::None: break;
    }
    return nullptr;
}

// Height of step n above the content's bottom edge. Step 0 is the foot of the line, and
// neighbouring steps are stepHeight apart.
float StepY(int n) { return PopupWSL::footHeight + PopupWSL::stepHeight * static_cast<float>(n); }

// Takes `fn` by value so the coroutine keeps its own copy while suspended. `fn` receives eased
// progress, 0 on the first frame; a duration of zero or less goes straight to the final call.
template <class Fn>
engine::Routine Animate(float duration, Fn fn) {
    float t = 0;
    while (t < duration) {
        fn(engine::Easing::Evaluate(engine::Ease::OutQuad, t / duration));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop ends before progress reaches 1, so this call puts the animation exactly on its
    // target.
    fn(1.0f);
}

}  // namespace

// Leaves out units that are zero: 5400 gives "1h30m", 3605 gives "1h5s" and 90000 gives "25h",
// since hours are not folded into days. Zero or a negative value gives an empty string.
std::string PopupWSL::GetDurationString(int seconds) {
    std::string out;
    if (seconds >= 3600) out += std::to_string(seconds / 3600) + "h";
    const int r = seconds % 3600;
    if (r >= 60) out += std::to_string(r / 60) + "m";
    if (r % 60 >= 1) out += std::to_string(r % 60) + "s";
    return out;
}

// A coin amount of 100 gives "100", two hammers give "x2", and 1800 seconds of unlimited life give
// "30m". None or an unknown value is logged and gives an empty string.
std::string PopupWSL::AmountText(int type, int amount) {
    switch (static_cast<WSLRewardType>(type)) {
        case WSLRewardType::Coin: return std::to_string(amount);
        case WSLRewardType::ExtraHole:
        case WSLRewardType::Hammer:
        case WSLRewardType::DoubleToolbox:
        case WSLRewardType::Magnet: return "x" + std::to_string(amount);
        case WSLRewardType::UnlimitedLife: return GetDurationString(amount);
        case WSLRewardType::None: break;
    }
    engine::Log::Error("Invalid type");
    return {};
}

PopupWSL* PopupWSL::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupWSL>(parent, "PopupWSL");
    popup->destroyOnClose = true;
    engine::RectTransform* main = UiFactory::CreateRect(popup->Content()->gameObject(), "Main", {1080, 1920});
    main->Stretch();
    // Covers the panel but not the dimmer, which is why ClaimRoutine fades the two separately.
    popup->mainCanvasGroup = engine::HandleOf(main->gameObject()->AddComponent<engine::CanvasGroup>());
    engine::Image* panel = UiFactory::CreatePanel(main->gameObject(), kPanel);
    UiFactory::CreateHeader(panel->gameObject(), "Win Streak");
    engine::Button* close = UiFactory::CreateIconButton(panel->gameObject(), "close", {110, 110});
    close->rectTransform()->Place(Anchor::TopRight, {-20, -15}, {110, 110});
    close->gameObject()->name = "ButtonClose";
    close->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (PopupWSL* p = h.Get()) p->OnClickClose();
    });
    engine::Button* info = UiFactory::CreateIconButton(panel->gameObject(), "star", {100, 100});
    info->rectTransform()->Place(Anchor::TopLeft, {25, -20}, {100, 100});
    info->gameObject()->name = "ButtonInfo";
    info->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (PopupWSL* p = h.Get()) p->OnClickInfo();
    });

    engine::Text* subtitle = UiFactory::CreateText(panel->gameObject(), "Win in a row to climb!", 46,
                                                   engine::UiColors::Ink, {820, 64});
    subtitle->rectTransform()->Place(Anchor::Top, {0, -160}, {820, 64});
    subtitle->autoFit = true;
    engine::Text* time = UiFactory::CreateText(panel->gameObject(), "", 40, engine::UiColors::MutedInk, {820, 56});
    time->rectTransform()->Place(Anchor::Top, {0, -222}, {820, 56});
    popup->timeText = engine::HandleOf(time);

    engine::Image* well = UiFactory::CreateImage(panel->gameObject(), "Ladder", engine::UiColors::Row, kLadder, 30);
    well->rectTransform()->Place(Anchor::Bottom, {0, 50}, kLadder);
    well->gameObject()->AddComponent<engine::RectMask>();
    popup->ladder = engine::HandleOf(well->rectTransform());
    engine::RectTransform* content = UiFactory::CreateRect(well->gameObject(), "Content", {kLadder.x, 100});
    // Anchored and pivoted at the bottom, the content grows upward when its height is set. At y 0
    // the foot of the ladder shows, and a negative y brings higher steps into view.
    content->SetAnchors({0.5f, 0}, {0.5f, 0});
    content->SetPivot({0.5f, 0});
    content->SetSizeDelta({kLadder.x, 100});
    content->SetAnchoredPosition({0, 0});
    popup->content = engine::HandleOf(content);

    // The line: its track, then the filled part up to the marker.
    engine::Image* track = UiFactory::CreateImage(content->gameObject(), "Track", Color::Hex(0xC9C3EA), {18, 100}, 9);
    track->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    track->rectTransform()->SetPivot({0.5f, 0});
    track->rectTransform()->SetAnchoredPosition({kLineX, footHeight});
    track->raycastTarget = false;
    engine::Image* fill = UiFactory::CreateImage(content->gameObject(), "Filled", Palette::ButtonGreen, {18, 0}, 9);
    fill->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    // The bottom pivot sits at StepY(0), so a height of stepHeight * n puts the top of the fill
    // exactly at StepY(n).
    fill->rectTransform()->SetPivot({0.5f, 0});
    fill->rectTransform()->SetAnchoredPosition({kLineX, footHeight});
    fill->raycastTarget = false;
    popup->maskTransform = engine::HandleOf(fill->rectTransform());
    engine::RectTransform* steps = UiFactory::CreateRect(content->gameObject(), "Steps", {kLadder.x, 100});
    // Stretched over the content, so a StepY height means the same for the steps in here as for
    // the marker outside.
    steps->Stretch();
    popup->progressTransform = engine::HandleOf(steps);
    popup->trackTransform = engine::HandleOf(track->rectTransform());

    // The player's marker rides on the line.
    engine::Image* marker = UiFactory::CreateImage(content->gameObject(), "Indicator", Palette::Header, {110, 110});
    marker->shape = engine::ImageShape::Ellipse;
    marker->outlineWidth = 7;
    marker->outlineColor = Color::White();
    marker->SetShadow(engine::Shadow{{0, 6}, 12, 0, Palette::Shadow});
    marker->raycastTarget = false;
    marker->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    // A centred pivot puts the middle of the marker, not its edge, on the height given to
    // SetMarker.
    marker->rectTransform()->SetPivot({0.5f, 0.5f});
    marker->rectTransform()->SetSizeDelta({110, 110});
    popup->indicator = engine::HandleOf(marker->rectTransform());
    engine::Text* number = UiFactory::CreateTitle(marker->gameObject(), "0", 54, {100, 80});
    number->autoFit = true;
    popup->indicatorIndexText = engine::HandleOf(number);

    // The rules bubble, over the ladder's top.
    engine::Image* bubble = UiFactory::CreateImage(panel->gameObject(), "RulesBubble", Color::Hex(0x231E5C), {780, 220}, 30);
    bubble->rectTransform()->Place(Anchor::Top, {0, -290}, {780, 220});
    bubble->raycastTarget = false;
    engine::Text* rules = UiFactory::CreateText(bubble->gameObject(),
                                                "Each win moves you one step up. Reach a chest to open it. "
                                                "Giving up a level sends you back to the start.",
                                                38, Color::White(), {720, 190});
    rules->wrap = true;
    rules->autoFit = true;
    // Hidden by scale instead of by deactivation, since OnClickInfo brings the bubble up by
    // tweening its scale.
    bubble->transform().SetLocalScale({0, 0, 1});
    popup->bubbleHolder = engine::HandleOf(bubble->rectTransform());
    // Left inactive and without steps: those depend on the config and record at the time of the
    // first Open.
    popup->gameObject()->SetActive(false);
    return popup;
}

// Gives the content offset that centres step n, held so that neither end of the ladder leaves a
// gap. With a view of 1150 and content of 3000, a step at 1500 gives 575 - 1500 = -925, one at 400
// gives 0, and one at 2800 stops at -1850. The content height must be set before this is called.
float PopupWSL::GetContentPosY(int n) const {
    const engine::RectTransform* view = ladder.Get();
    const engine::RectTransform* c = content.Get();
    if (!view || !c) return 0;
    const float viewH = view->SizeDelta().y;
    const float limit = viewH - c->SizeDelta().y;
    const float y = viewH * 0.5f - StepY(n);
    // Content shorter than the view makes `limit` positive; the min brings the lower bound back to
    // 0, because clamp needs its lower bound not above its upper one.
    return std::clamp(y, std::min(limit, 0.0f), 0.0f);
}

// Position and number are separate arguments because the climb eases the height while the number
// moves in whole steps.
void PopupWSL::SetMarker(float y, int number) {
    if (engine::RectTransform* m = indicator.Get()) m->SetAnchoredPosition({kLineX, y});
    if (engine::Text* t = indicatorIndexText.Get()) t->text = std::to_string(number);
}

// Draws one step from the record as it stands now. The colour follows wslWinAmount, not the step
// last shown, so newly won steps are green before the marker arrives.
void PopupWSL::BuildStep(int index) {
    engine::RectTransform* parent = progressTransform.Get();
    if (!parent) return;
    const GameData& d = Record();
    const bool reached = d.wslWinAmount >= index;
    const float y = StepY(index);
    engine::Image* dot = UiFactory::CreateImage(parent->gameObject(), "Step" + std::to_string(index),
                                                reached ? Palette::ButtonGreen : Palette::ButtonBlue, {84, 84});
    dot->shape = engine::ImageShape::Ellipse;
    dot->outlineWidth = 5;
    dot->outlineColor = Color::White();
    dot->raycastTarget = false;
    dot->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    dot->rectTransform()->SetSizeDelta({84, 84});
    dot->rectTransform()->SetAnchoredPosition({kLineX, y});
    engine::Text* label = UiFactory::CreateTitle(dot->gameObject(), std::to_string(index), 40, {76, 60});
    label->autoFit = true;

    const WSLRewardSetConfig* set = Config().wslReward[index];
    // A null set marks a plain step, which has just its dot and number.
    if (!set) return;
    // A chest step: the chest and, until it is claimed, its rewards on a bubble beside it.
    const bool claimed = d.wslCollectedWinAmount >= index;
    // Keeps the sprite name within chest_1 to chest_6; PayOwed clamps the tier to the same range.
    const int tier = std::clamp(set->tier, 1, 6);
    engine::Image* row = UiFactory::CreateImage(parent->gameObject(), "Chest" + std::to_string(index),
                                                claimed ? Color::Hex(0xDDF5E4) : Color::White(), {560, 120}, 28);
    row->SetShadow(engine::Shadow{{0, 4}, 10, 0, Palette::Shadow});
    row->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    row->rectTransform()->SetSizeDelta({560, 120});
    // The row is centred at -250 + 380 = 130 and spans -150 to 410: right of the dot, which ends
    // at -208, and inside the ladder's half width of 430.
    row->rectTransform()->SetAnchoredPosition({kLineX + 380, y});
    engine::Image* chest = UiFactory::CreateSprite(row->gameObject(), "chest_" + std::to_string(tier), {110, 110});
    chest->rectTransform()->Place(Anchor::Left, {10, 0}, {110, 110});
    chest->raycastTarget = false;
    if (claimed) {
        chest->SetAlpha(0.5f);
        engine::Text* done = UiFactory::CreateTitle(row->gameObject(), "Claimed", 44, {380, 70});
        done->rectTransform()->Place(Anchor::Left, {150, 0}, {380, 70});
        done->color = Palette::ButtonGreen;
        done->outlineWidth = 0;
        return;
    }
    // The bubble has room for four rewards, so further ones are not drawn.
    const int shown = std::min(set->Length(), 4);
    // The width right of the chest is split evenly: three rewards get slots of 140, centred at x
    // 200, 340 and 480. The max avoids dividing by zero for an empty set.
    const float slot = 420.0f / static_cast<float>(std::max(shown, 1));
    for (int i = 0; i < shown; ++i) {
        const WSLRewardConfig& reward = (*set)[i];
        const char* sprite = RewardSprite(reward.type);
        if (!sprite) {
            engine::Log::Error("Invalid type");
            // The skipped reward leaves its slot empty, since positions follow the index.
            continue;
        }
        const float x = 130 + slot * (static_cast<float>(i) + 0.5f);
        engine::Image* icon = UiFactory::CreateSprite(row->gameObject(), sprite, {64, 64});
        // Placement from the left takes the icon's left edge, so half its width comes off: a slot
        // centred at 200 puts the icon at 168.
        icon->rectTransform()->Place(Anchor::Left, {x - 32, 14}, {64, 64});
        icon->raycastTarget = false;
        engine::Text* amount = UiFactory::CreateText(row->gameObject(), AmountText(static_cast<int>(reward.type), reward.amount),
                                                     32, engine::UiColors::Ink, {slot - 6, 40});
        amount->rectTransform()->Place(Anchor::Left, {x - (slot - 6) * 0.5f, -34}, {slot - 6, 40});
        amount->autoFit = true;
    }
}

// Lays the ladder out at the step last shown, not the current one, so ClimbRoutine has a way to
// travel. The stored step is clamped to the ladder, as the configured number of steps may be
// smaller.
void PopupWSL::SetupCurrentPosition() {
    totalStepAmount = Config().wslReward.StepAmount();
    const int shownStep = std::clamp(Record().wslWinAmountPopup, 0, totalStepAmount);
    if (engine::RectTransform* c = content.Get()) {
        // Must come before the position is set, because GetContentPosY reads this height to find
        // its scroll limit.
        c->SetSizeDelta({kLadder.x, StepY(totalStepAmount) + topHeight});
        c->SetAnchoredPosition({0, GetContentPosY(shownStep)});
    }
    if (engine::RectTransform* track = trackTransform.Get())
        track->SetSizeDelta({18, stepHeight * static_cast<float>(totalStepAmount)});
    // Steps count from 1; step 0 is the foot of the line and has no dot.
    for (int k = 1; k <= totalStepAmount; ++k) BuildStep(k);
    SetMarker(StepY(shownStep), shownStep);
    if (engine::RectTransform* m = maskTransform.Get()) m->SetSizeDelta({18, stepHeight * static_cast<float>(shownStep)});
}

void PopupWSL::Open(const std::any& args) {
    PopupBase::Open(args);
    // A show already held is kept. If the argument has another type, any_cast gives null, the
    // handle stays empty, and ClaimRoutine deals with that when it needs the show.
    if (!rewardCinematic) {
        if (const auto* show = std::any_cast<GiftBoxRewardCinematic*>(&args)) rewardCinematic = engine::HandleOf(*show);
    }
    // Runs once per popup: a second pass would add another set of steps over the first.
    if (isFirstOpen) {
        isFirstOpen = false;
        SetupCurrentPosition();
    }
    // Fills in the time text at once instead of leaving it blank until the next frame.
    Update();
    GameData& d = Record();
    // Equal counts start the climb too: nothing moves, but the routine ends in CheckClaimReward,
    // so a waiting chest is still offered. An owed reward starts it even when the streak has
    // dropped below the step last shown.
    if (d.wslWinAmount >= d.wslWinAmountPopup || WSLManager::HasOwedReward()) StartRoutine(ClimbRoutine(this));
    if (d.isPopupScrollAnimation) {
        // Cleared before the routine starts, so the preview plays for one opening only.
        d.isPopupScrollAnimation = false;
        StartRoutine(PreviewRoutine(this));
    }
}

void PopupWSL::Update() {
    if (!DataManager::HasInstance() || !GameManager::HasInstance()) return;
    const engine::TimeSpan left = Record().WSLResetTime() - GameManager::Ins()->Now();
    if (engine::Text* t = timeText.Get())
        t->text = left > engine::TimeSpan::Zero() ? "Ends in " + ButtonWSL::TimeLeftText(left) : "Ended";
}

// Counts this popup's own raises. The climb and the preview can overlap and hold two at once.
void PopupWSL::RaiseBlocker() {
    ++blocks;
    UIManager::Ins()->EnableBlocker();
}

void PopupWSL::LowerBlocker() {
    // Keeps the popup from lowering the blocker more often than it raised it.
    if (blocks <= 0) return;
    // Counted down even when the UIManager is gone, or the loop in OnDisable would never end.
    --blocks;
    if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
}

// Whatever stops the popup's routines, the blocker they raised comes down with them.
void PopupWSL::OnDisable() {
    while (blocks > 0) LowerBlocker();
    // Makes the hide still pending from OnClickInfo stale, so it cannot shrink a bubble opened
    // later.
    ++bubbleSerial;
    if (engine::RectTransform* b = bubbleHolder.Get()) {
        engine::Tween::Kill(b->transform());
        b->transform().SetLocalScale({0, 0, 1});
    }
    PopupBase::OnDisable();
}

// Shows the top of the ladder for a second, then glides for another second down to the step last
// shown, which is where the climb begins.
engine::Routine PopupWSL::PreviewRoutine(PopupWSL* self) {
    // Set before the first wait, so the climb finds it set when its own delay is over.
    self->previewing = true;
    self->RaiseBlocker();
    const float top = self->GetContentPosY(Config().wslReward.StepAmount());
    if (engine::RectTransform* c = self->content.Get()) c->SetAnchoredPosition({0, top});
    co_await engine::Seconds(1.0);
    const float to = self->GetContentPosY(Record().wslWinAmountPopup);
    co_await Animate(1.0f, [self, top, to](float k) {
        if (engine::RectTransform* c = self->content.Get()) c->SetAnchoredPosition({0, top + (to - top) * k});
    });
    self->LowerBlocker();
    self->previewing = false;
}

engine::Routine PopupWSL::ClimbRoutine(PopupWSL* self) {
    self->RaiseBlocker();
    co_await engine::Seconds(1.5);
    // The preview takes about 2 s, longer than the delay above, so the climb has to wait for it or
    // both would move the content.
    co_await engine::Until([self] { return !self->previewing; });
    GameData& d = Record();
    const int from = d.wslWinAmountPopup;
    const int to = d.wslWinAmount;
    if (from < to) {
        const float duration = self->transitionDuration;
        // Read after the wait, so scrolling starts from wherever the preview left the content.
        const float c0 = self->content ? self->content->AnchoredPosition().y : 0;
        const float c1 = self->GetContentPosY(to);
        const float y0 = StepY(from), y1 = StepY(to);
        const int steps = to - from;
        float t = 0;
        // Going from 2 to 5 there are three steps: the number shows 3 on the first frame, 4 after
        // a third of the duration and 5 after two thirds, while the marker glides by the eased k.
        int shown = 0;
        while (t < duration) {
            const float k = engine::Easing::Evaluate(engine::Ease::OutQuad, t / duration);
            // The number counts up evenly, one step each duration / steps.
            while (shown < steps && t >= duration * static_cast<float>(shown) / static_cast<float>(steps)) ++shown;
            if (engine::RectTransform* c = self->content.Get()) c->SetAnchoredPosition({0, c0 + (c1 - c0) * k});
            self->SetMarker(y0 + (y1 - y0) * k, from + shown);
            // The same interpolation as the marker, measured from the foot of the line, so the top
            // of the fill stays at the marker.
            if (engine::RectTransform* m = self->maskTransform.Get())
                m->SetSizeDelta({18, stepHeight * (static_cast<float>(from) + static_cast<float>(steps) * k)});
            co_await engine::NextFrame();
            t += engine::Time::deltaTime();
        }
        self->SetMarker(y1, to);
        if (engine::RectTransform* m = self->maskTransform.Get()) m->SetSizeDelta({18, stepHeight * static_cast<float>(to)});
        // Recorded only once the climb is done, so one that is interrupted starts again from the
        // old step.
        d.wslWinAmountPopup = to;
    }
    // The climb's hold ends here; ClaimRoutine raises its own if there is something to claim.
    self->LowerBlocker();
    self->CheckClaimReward();
}

void PopupWSL::CheckClaimReward() {
    // `claiming` keeps a second claim from starting beside a running one. Owed rewards count as
    // well as a new chest, so a payout cut short earlier is resumed.
    if (claiming || (!WSLManager::CanClaimReward() && !WSLManager::HasOwedReward())) return;
    StartRoutine(ClaimRoutine(this));
}

// Uses no popup state, so it works without an open popup. It returns false, changing nothing, when
// there is no show or nothing is owed; otherwise it loads the show and starts it. Entries leave
// the owed list as they are credited, so an interrupted show leaves the rest owed.
bool PopupWSL::PayOwed(GiftBoxRewardCinematic* show) {
    GameData& d = Record();
    if (!show || d.wslChestOwed.empty()) return false;
    show->SetupCinematic(kPlacement, 1, std::clamp(d.wslChestOwedTier, 1, 6));
    // Set before StartCinematic so that credits made by the show are seen. It captures nothing and
    // looks the data up each time, so it does not depend on the popup staying alive.
    show->SetCreditListener([](RewardKind kind, int) {
        if (!DataManager::HasInstance()) return;
        DataManager* data = DataManager::Ins();
        // Entries are matched by kind alone and the credited amount is ignored, so one credit
        // removes every owed entry of that kind.
        std::erase_if(data->gameData.wslChestOwed, [kind](const WSLRewardConfig& r) {
            switch (r.type) {
                case WSLRewardType::Coin: return kind == RewardKind::Coin;
                case WSLRewardType::UnlimitedLife: return kind == RewardKind::InfiniteLife;
                case WSLRewardType::ExtraHole: return kind == RewardKind::ExtraHole;
                case WSLRewardType::Hammer: return kind == RewardKind::Hammer;
                case WSLRewardType::DoubleToolbox: return kind == RewardKind::DoubleToolbox;
                case WSLRewardType::Magnet: return kind == RewardKind::Magnet;
                case WSLRewardType::None: break;
            }
            return false;
        });
        // Saved with each credit, so a reward already paid is not still listed as owed after a
        // restart.
        data->SaveData();
    });
    for (const WSLRewardConfig& reward : d.wslChestOwed) {
        switch (reward.type) {
            case WSLRewardType::Coin: show->AddCoin(reward.amount); break;
            case WSLRewardType::UnlimitedLife: show->AddInfiniteLife(reward.amount); break;
            case WSLRewardType::ExtraHole: show->AddExtraHole(reward.amount); break;
            case WSLRewardType::Hammer: show->AddHammer(reward.amount); break;
            case WSLRewardType::DoubleToolbox: show->AddDoubleToolbox(reward.amount); break;
            case WSLRewardType::Magnet: show->AddMagnet(reward.amount); break;
            default: engine::Log::Error("Invalid type"); break;
        }
    }
    // A reward of no known kind can never be credited: it leaves the list now.
    std::erase_if(d.wslChestOwed, [](const WSLRewardConfig& r) {
        // Relies on Coin being the first and Magnet the last payable value of the enum. A new type
        // outside that range would be dropped here, so extend the range along with the switches
        // above.
        return r.type < WSLRewardType::Coin || r.type > WSLRewardType::Magnet;
    });
    show->StartCinematic();
    return true;
}

// Fades out, takes and pays the reward, waits for the show and closes the popup. `claiming` stays
// set throughout, which blocks both a second claim and the close button.
engine::Routine PopupWSL::ClaimRoutine(PopupWSL* self) {
    self->claiming = true;
    self->RaiseBlocker();
    engine::CanvasGroup* group = self->mainCanvasGroup.Get();
    engine::Image* dim = self->Dimmer();
    // Remembered because the dimmer's own alpha need not be 1, and it has to be put back if there
    // is no show.
    const float dimAlpha = dim ? dim->color.a : 0;
    co_await Animate(0.25f, [group, dim, dimAlpha](float k) {
        // With the OutQuad ease, k is 0.75 at half time, so the panel is already down to a quarter
        // of its opacity.
        if (group) group->alpha = 1 - k;
        if (dim) dim->SetAlpha(dimAlpha * (1 - k));
    });
    co_await engine::Seconds(0.25);
    // Lowered before the show is looked up, so both ways out of the routine leave the blocker
    // balanced.
    self->LowerBlocker();
    GiftBoxRewardCinematic* show = self->rewardCinematic.Get();
    if (!show) {
        // Nothing is taken: the chest stays to be claimed from the home screen's show.
        engine::Log::Error("Reward cinematic is null");
        if (group) group->alpha = 1;
        if (dim) dim->SetAlpha(dimAlpha);
        // Lets the player close the popup again and allows a later claim attempt.
        self->claiming = false;
        co_return;
    }
    if (group) {
        // At zero alpha the panel is invisible but still there, so its input is switched off for
        // the length of the show.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    // Taken and saved before the show credits any of it.
    WSLManager::TakeReward();
    PayOwed(show);
    // Plain pointers only in an awaited expression's lambda: its temporaries may be destroyed twice.
    co_await engine::Until([self] {
        const GiftBoxRewardCinematic* s = self->rewardCinematic.Get();
        // A show that has been destroyed counts as finished, or the popup would wait forever.
        return !s || s->IsComplete();
    });
    if (group) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    self->claiming = false;
    self->Close();
}

void PopupWSL::OnClickClose() {
    // Ignored during a claim, since ClaimRoutine closes the popup itself when the show is over.
    if (claiming) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    Close();
}

void PopupWSL::OnClickInfo() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    engine::RectTransform* bubble = bubbleHolder.Get();
    if (!bubble) return;
    // A tap while it shows starts it over: the pending hide is dropped with the old tweens.
    const unsigned serial = ++bubbleSerial;
    engine::Tween::Kill(bubble->transform());
    engine::Tween::Scale(bubble->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    // The 0.5 s covers the pop-in, so the bubble stands at full size for resetDelay before it
    // shrinks. The handle covers a popup destroyed in the meantime.
    engine::Tween::DelayedCall(0.5f + resetDelay, [h = engine::HandleOf(this), serial] {
        PopupWSL* p = h.Get();
        if (!p || p->bubbleSerial != serial) return;
        if (engine::RectTransform* b = p->bubbleHolder.Get()) engine::Tween::Scale(b->transform(), 0.0f, 0.25f);
    });
}

}  // namespace glasspin
