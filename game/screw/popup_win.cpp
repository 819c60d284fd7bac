/*
 * Builds the level-won popup and carries the win from its opening to the next level. Open records
 * the win, fills the rows and starts the multiplier bar; a plain or ad-multiplied claim then goes
 * through ClaimReward, whose coin burst calls OnFirstCoin to credit the coins and OnLastCoin to
 * move on. The claim guard is shared by all these steps and hands out the coins and the level
 * raise. CompleteInRecord draws on the same guard when the application pauses or quits, so an
 * interrupted win is still paid without being paid twice.
 */
#include "game/screw/popup_win.hpp"

#include "game/screw/level_attempt.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/particle_emitter.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/ui_particles.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/level_manager.hpp"
#include "game/screw/level_result_handover.hpp"
#include "game/screw/new_feature.hpp"
#include "game/screw/popup_win_multi.hpp"
#include "game/screw/screen_icons.hpp"

namespace glasspin {
namespace {

// The multiplied claim's block, top to bottom: the pin, the strip (64), a gap (36), the button
// (160).
constexpr float kPinHeight = 46.0f;
constexpr float kStripGap = 6.0f;
// Adds up to 46 + 6 + 64 + 36 + 160 = 312. BuildBar places the pin and strip from the top and the
// button sits at the bottom, so a change to one part has to be made here too.
constexpr float kMultiHeight = kPinHeight + kStripGap + 64.0f + 36.0f + 160.0f;
constexpr float kPanelPadding = 50.0f;
// The panel pops in as it appears.
constexpr float kContentPopScale = 0.9f;
constexpr float kContentPopSeconds = 0.18f;

GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
GameData& gameData() { return DataManager::Ins()->gameData; }

// The seconds played, boxed as an int or given as its text.
int SecondsPlayed(const std::any& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so both
    // forms can be tried in turn. An empty argument or another type falls through to 0 without a
    // log entry.
    if (const int* seconds = std::any_cast<int>(&args)) return *seconds;
    if (const std::string* text = std::any_cast<std::string>(&args)) {
        try {
            // The text "95" gives 95. Text that does not start with a number and a value too large
            // for an int both throw, and both are logged and counted as 0.
            return std::stoi(*text);
        } catch (const std::exception&) {
            engine::Log::Error("Win popup: the seconds played are not a number: " + *text);
        }
    }
    return 0;
}

// The colour of a multiplier band on the bar: hotter for more.
engine::Color Band(float m) {
    // Tested from the highest threshold down, so the first match wins: 5 is red, 4 orange, 3
    // yellow, and anything lower is green.
    if (m >= 5.0f) return engine::Palette::ScrewRed;
    if (m >= 4.0f) return engine::Palette::ScrewOrange;
    if (m >= 3.0f) return engine::Palette::ScrewYellow;
    return engine::Palette::ScrewGreen;
}

}  // namespace

// ---- amounts ----

float PopupWin::PayableMultiplier(float barMultiplier) { return barMultiplier > 0.0f ? barMultiplier : 1.0f; }

// The product is cut to a whole number, not rounded: 2.5 times 15 is 37.5 and pays 37. A
// multiplier of zero or less counts as 1, so a claim is never worth less than the base amount.
int PopupWin::AmountFor(float claimMultiplier, int baseAmount) {
    return static_cast<int>(PayableMultiplier(claimMultiplier) * static_cast<float>(baseAmount));
}

// ---- opening ----

void PopupWin::Open(const std::any& args) {
    // One win per popup: a second opening would hand the results over twice.
    if (opened) return;
    // Also tells CompleteInRecord that there is a win to complete; a popup that was built but
    // never opened pays nothing on pause or quit.
    opened = true;
    PopupBase::Open(args);
    UIManager::Ins()->CloseAll();
    BoardLink::Current().SetEndGame();

    AudioManager::Ins()->PlaySound(SoundId::Win, 100);
    StartRoutine(AudioManager::Ins()->PlaySoundDelay(SoundId::Firework, 1.0f));
    if (LevelAttempt::HasInstance()) LevelAttempt::Ins()->RecordClimbWin();
    else DataManager::Ins()->OnEndLevel(true);

    const GameConfig& config = gameConfig();
    // Kept apart from the record's levelIndex, which CompleteInRecord can raise while this popup
    // is still showing.
    wonLevelIndex = gameData().levelIndex;
    const int level = wonLevelIndex;
    if (config.GetNextFeatureIndex(level) == -1)
        if (engine::GameObject* go = newFeatureParentObject.Get()) go->SetActive(false);
    // A level index of 9 or more keeps the multiplied claim and reports the offer; up to 8 its
    // whole block is hidden.
    if (level + 1 > 9) {
        AnalyticsManager::Ins()->ads_reward_offer(kPlacement, kMultiButtonName);
    } else if (engine::GameObject* go = multiParentObject.Get()) {
        go->SetActive(false);
    }
    if (engine::Text* text = coinRewardAmountTmp.Get()) text->text = std::to_string(config.winCoinRewardAmount);

    if (PopupWinMulti* bar = multi.Get()) {
        const auto self = engine::HandleOf(this);
        // Both listeners are attached before Initialize and StartRotate, so no reading raised by
        // those calls is missed. The returned tokens are kept because OnDestroy needs them to
        // detach.
        stoppedListener = bar->RotationStopped.Add([self](float m) {
            if (PopupWin* popup = self.Get()) popup->multiplier = m;
        });
        updatingListener = bar->RotationUpdating.Add([self](float m) {
            if (PopupWin* popup = self.Get()) popup->ShowMultiAmount(m);
        });
        bar->Initialize();
        bar->StartRotate();
    }
    if (NewFeature* feature = newFeature.Get()) feature->Initialize(level);

    // Comes after the rows above have been switched off, because stacking skips inactive rows;
    // done earlier, it would leave empty space where they were.
    ArrangeContent();
    // The panel comes with its content: until then only the dimmer shows, never an empty panel.
    if (engine::GameObject* vertical = verticalObject.Get()) {
        vertical->SetActive(false);
        ScheduleUtils::DelayTask(kContentDelay, [shown = engine::HandleOf(vertical)] {
            engine::GameObject* go = shown.Get();
            if (!go) return;
            go->SetActive(true);
            // Starts at 0.9 of full size, and the OutBack ease carries it slightly past 1 before
            // it settles.
            go->transform().SetLocalScale({kContentPopScale, kContentPopScale, 1});
            engine::Tween::Scale(go->transform(), 1.0f, kContentPopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
        });
    }
    // The level after this one is the one NextLevel will ask about.
    if (config.IsInterstitialEnabled(level + 1)) AdsManager::Ins()->interstitialWinCount += 1;
    AnalyticsManager::Ins()->level_complete(level, SecondsPlayed(args));

    LevelResultHandover::Current().AddBattlePassPoint(level);
    ShowStreak();
    ShowScrews();
}

// Stacks the visible rows under the header and fits the panel to them. The running value y is the
// distance from the panel's top edge to the next row's top; each shown row adds its height and one
// gap. A row of 170 therefore puts the next one 170 + kRowGap lower, and a hidden row takes no
// space at all.
void PopupWin::ArrangeContent() {
    engine::RectTransform* panel = panelRect.Get();
    if (!panel) return;
    float y = kRowGap;
    // Anchored y grows upwards, so a header below the top edge has a negative one and the sign is
    // turned: at -40 and 120 high it adds 160.
    if (engine::RectTransform* header = headerRect.Get())
        y += -header->AnchoredPosition().y + header->SizeDelta().y;
    const auto stack = [&](engine::RectTransform* row) {
        if (!row || !row->gameObject()->ActiveSelf()) return;
        // With anchors and pivot both at the top, an anchored y of -y puts the row's upper edge
        // exactly at that distance, whatever anchoring the row was built with.
        row->SetAnchors(engine::Anchor::Top, engine::Anchor::Top);
        row->SetPivot(engine::Anchor::Top);
        row->SetAnchoredPosition({0, -y});
        y += row->SizeDelta().y + kRowGap;
    };
    const auto rectOf = [](const engine::Handle<engine::GameObject>& go) {
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    };
    stack(rectOf(newFeatureParentObject));
    stack(rewardRect.Get());
    stack(rectOf(multiParentObject));
    stack(claimButton ? claimButton->rectTransform() : nullptr);
    // The last row added a gap below itself; it is taken off again and the bottom padding of 50
    // takes its place.
    const float height = y - kRowGap + kPanelPadding;
    panel->SetSizeDelta({panel->SizeDelta().x, height});
    panel->SetAnchoredPosition({0, kPanelCentreY});
    if (engine::RectTransform* purse = purseRect.Get()) {
        purse->SetAnchors(engine::Anchor::Center, engine::Anchor::Center);
        purse->SetPivot(engine::Anchor::Bottom);
        // The panel grows both ways around a fixed centre, so its top edge lies half its height
        // above that centre. For a panel 800 high the purse's lower edge sits 400 + kPurseGap
        // above it, and it moves along when rows are hidden.
        purse->SetAnchoredPosition({0, kPanelCentreY + height * 0.5f + kPurseGap});
    }
}

void PopupWin::ShowStreak() {
    const std::optional<int> wins = LevelResultHandover::Current().CountStreakWin(wonLevelIndex);
    engine::SkeletonAnimation* badge = ws.Get();
    // No value means there is no streak to show, and the badge is hidden. The badge and the screw
    // count both sit inside the reward row, whose height is fixed, so hiding either needs no new
    // layout.
    if (!wins) {
        if (badge) badge->gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* text = wsAmount.Get()) text->text = std::to_string(*wins);
    if (!badge) return;
    badge->gameObject()->SetActive(true);
    badge->SetAnimation(0, "Open", false);
    // The opening animation does not loop, so the idle one is started by a timer of the same
    // length. The two must stay equal, or the badge would freeze or be cut short.
    ScheduleUtils::DelayTask(kBadgeOpenSeconds, [idle = engine::HandleOf(badge)] {
        if (engine::SkeletonAnimation* s = idle.Get()) s->SetAnimation(0, "Idle", true);
    });
}

void PopupWin::ShowScrews() {
    const std::optional<int> screws =
        LevelResultHandover::Current().AddScrewsToCollection(wonLevelIndex, BoardLink::Current().ScrewCount());
    engine::GameObject* row = screwAmount_obj.Get();
    // An empty result hides the count, whereas a zero would be shown as a number.
    if (!screws) {
        if (row) row->SetActive(false);
        return;
    }
    if (row) row->SetActive(true);
    if (engine::Text* text = screwCollected_tmp.Get()) text->text = std::to_string(*screws);
}

void PopupWin::ShowMultiAmount(float barMultiplier) {
    if (engine::Text* text = coinRewardMultiAmountTmp.Get())
        text->text = std::to_string(AmountFor(barMultiplier, gameConfig().winCoinRewardAmount));
}

// ---- claims ----

void PopupWin::OnClickClaim() {
    // Refused while an ad is pending as well as once a claim has begun, so the plain button cannot
    // take the reward away from an ad that is being watched.
    if (claim.GetStage() != WinClaimGuard::Stage::Offered) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Fixed before the bar stops: a plain claim pays the plain amount whatever the bar shows.
    ClaimReward(1.0f);
    if (PopupWinMulti* bar = multi.Get()) bar->StopRotate();
}

void PopupWin::OnClickClaimMulti() {
    // From here the claim waits for the ad: it ends in OnMultiGranted, or in OnMultiFailed, which
    // makes the offer available again.
    if (!claim.TryBeginAd()) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    float pressed = 1.0f;
    if (PopupWinMulti* bar = multi.Get()) {
        // Halted before the pin is read, so the amount on screen and the captured multiplier
        // agree. Without a bar the multiplier stays at 1.
        bar->PauseRotate();
        // What the player saw when pressing is what the ad pays, whenever its reward arrives.
        pressed = PayableMultiplier(bar->GetMultiplier(bar->rotationZ()));
    }
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        kPlacement, kMultiButtonName,
        [self, pressed] {
            if (PopupWin* popup = self.Get()) popup->OnMultiGranted(pressed);
        },
        [self] {
            if (PopupWin* popup = self.Get()) popup->OnMultiFailed();
        },
        Token());
}

void PopupWin::OnMultiGranted(float pressedMultiplier) {
    // A grant after another claim has begun pays nothing.
    if (claim.HasClaimStarted()) return;
    if (PopupWinMulti* bar = multi.Get()) bar->StopRotate();
    // Assigned after the bar has stopped, because the RotationStopped listener writes the bar's
    // own reading into the same field. The pressed value has to be the one that remains.
    multiplier = pressedMultiplier;
    ShowMultiAmount(pressedMultiplier);
    ClaimReward(pressedMultiplier);
}

void PopupWin::OnMultiFailed() {
    // The close of a watched ad reports failed too; it never takes back a claim.
    if (claim.GetStage() != WinClaimGuard::Stage::AdPending) return;
    claim.EndAd();
    // The bar was paused, not stopped, when the button was pressed, so it can carry on and the
    // player may try again.
    if (PopupWinMulti* bar = multi.Get()) bar->ContinueRotate();
}

void PopupWin::ClaimReward(float claimMultiplier) {
    // With a reward of 10, a plain claim gives 10 and a triple one 30. The guard is given this
    // amount, and OnFirstCoin and CompleteInRecord read it back from there.
    const int amount = AmountFor(claimMultiplier, gameConfig().winCoinRewardAmount);
    // Taken before anything is credited; every later claim is refused from here on.
    if (!claim.TryBeginClaim(amount)) return;
    // Stays up until OnLastCoin lifts it, so each path from here has to reach that method or the
    // screen stays blocked.
    UIManager::Ins()->EnableBlocker();
    AudioManager::Ins()->PlaySound(SoundId::CoinAppear, 100);
    // Compared with a small tolerance because the multiplier is a float. A multiplied claim that
    // comes out at 1 also uses the plain burst.
    const bool plain = std::abs(PayableMultiplier(claimMultiplier) - 1.0f) < 1e-4f;
    engine::ParticleEmitter* coins = plain ? normalCoinParticle.Get() : multiCoinParticle.Get();
    engine::Log::Info("particle");
    // With no emitter there are no particle events to wait for, so both steps run at once in their
    // usual order; otherwise the coins would not be credited here and the next level would not
    // start.
    if (!coins) {
        OnFirstCoin();
        OnLastCoin();
        return;
    }
    const auto self = engine::HandleOf(this);
    // Both callbacks are set before Play, so even a particle emitted straight away is noticed.
    coins->onFirstParticle = [self] {
        if (PopupWin* popup = self.Get()) popup->OnFirstCoin();
    };
    coins->onLastParticle = [self] {
        if (PopupWin* popup = self.Get()) popup->OnLastCoin();
    };
    coins->Play();
}

void PopupWin::OnFirstCoin() {
    // Takes only what the guard still counts as owed, since a pause during the animation may have
    // credited the coins already. The sound plays either way.
    const int owed = claim.TakeCoinsOwed(claim.AmountOr(gameConfig().winCoinRewardAmount));
    if (owed > 0) DataManager::Ins()->ChangeCoinAmount(owed, kPlacement, {});
    AudioManager::Ins()->PlaySound(SoundId::CoinFly, 100);
}

void PopupWin::OnLastCoin() {
    // Lets the ending run once only, so the blocker is not lifted twice and the next level is not
    // requested twice.
    if (!claim.TryFinish()) return;
    UIManager::Ins()->DisableBlocker();
    const bool raiseNow = claim.TakeLevelRaise();
    // The argument tells NextLevel whether the level was already raised: if a pause did it in
    // CompleteInRecord, raiseNow is false and true is passed, so one win moves on by one level.
    LevelManager::NextLevel(!raiseNow);
}

// ---- pause and quit ----

void PopupWin::CompleteInRecord() {
    // Settles the win without waiting for the animation. If no claim has been made, the plain
    // reward is used: with a reward of 10 the player gets 10, but once a triple claim has begun
    // the amount is 30. The instance check avoids reaching for the data manager after it has gone,
    // which can happen while quitting.
    if (!opened || !DataManager::HasInstance()) return;
    DataManager* data = DataManager::Ins();
    const int owed = claim.TakeCoinsOwed(claim.AmountOr(gameConfig().winCoinRewardAmount));
    if (owed > 0) data->ChangeCoinAmount(owed, kPlacement, {});
    if (claim.TakeLevelRaise()) {
        data->gameData.levelIndex = GameData::AddCount(data->gameData.levelIndex, 1);
        // As the claim's own road does: the next home start plays the won level's chest and step.
        data->gameData.isNewLevelAnimation = true;
    }
    // Saved last, so that the coins and the raised level are both in what is written.
    data->SaveData();
}

void PopupWin::OnApplicationPause(bool paused) {
    // Only going into the pause matters. A quit may follow in the same session, and the guard
    // keeps that second call from paying again.
    if (paused) CompleteInRecord();
}

void PopupWin::OnApplicationQuit() { CompleteInRecord(); }

void PopupWin::OnDestroy() {
    // The bar is a separate object that may be destroyed first, hence the check before its
    // listeners are removed.
    if (PopupWinMulti* bar = multi.Get()) {
        bar->RotationStopped.Remove(stoppedListener);
        bar->RotationUpdating.Remove(updatingListener);
    }
}

// ---- look ----

std::shared_ptr<const engine::SkeletonData> PopupWin::StreakBadge() {
    using engine::Ease;
    using engine::PartProperty;
    using engine::Vector2;
    // Built on the first call and shared by each later badge. "Open" grows the star from nothing
    // past full size to 1.2 at 0.45 seconds and ends at scale 1 with the glow at 0.35. "Idle"
    // begins and ends on those same two values, so neither the switch nor the loop makes the scale
    // or the glow's strength jump.
    static const std::shared_ptr<const engine::SkeletonData> badge =
        engine::SkeletonData::Builder("win_streak_badge")
            .Part("glow")
            .Drawable("star", {170, 170})
            .Part("badge")
            .Drawable("star", {130, 130})
            .Animation("Open", kBadgeOpenSeconds, false)
            .Timeline("badge", PartProperty::Scale)
            .Key(0, Vector2{0, 0})
            .Key(0.45f, Vector2{1.2f, 1.2f}, Ease::OutBack)
            .Key(kBadgeOpenSeconds, Vector2{1, 1}, Ease::InOutSine)
            .Timeline("badge", PartProperty::Rotation)
            .Key(0, -40.0f)
            .Key(0.45f, 8.0f, Ease::OutCubic)
            .Key(kBadgeOpenSeconds, 0.0f, Ease::InOutSine)
            .Timeline("glow", PartProperty::Alpha)
            .Key(0, 0.0f)
            .Key(kBadgeOpenSeconds, 0.35f)
            .Animation("Idle", 1.6f, true)
            .Timeline("badge", PartProperty::Scale)
            .Key(0, Vector2{1, 1})
            .Key(0.8f, Vector2{1.07f, 1.07f}, Ease::InOutSine)
            .Key(1.6f, Vector2{1, 1}, Ease::InOutSine)
            .Timeline("glow", PartProperty::Rotation)
            .Key(0, 0.0f)
            .Key(1.6f, 30.0f)
            .Timeline("glow", PartProperty::Alpha)
            .Key(0, 0.35f)
            .Key(0.8f, 0.2f, Ease::InOutSine)
            .Key(1.6f, 0.35f, Ease::InOutSine)
            .Build();
    return badge;
}

namespace {

namespace Anchor = engine::Anchor;
using engine::UiFactory;

engine::Text* Label(engine::GameObject* parent, const std::string& text, float size, engine::Vector2 box,
                    engine::Vector2 at, engine::Vector2 anchor = Anchor::Center) {
    engine::Text* t = UiFactory::CreateText(parent, text, size, engine::UiColors::Ink, box);
    t->rectTransform()->Place(anchor, at, box);
    return t;
}

// The multiplier strip: one coloured segment per band, labelled, under the sweeping pin.
void BuildBar(PopupWinMulti* multi, engine::GameObject* parent) {
    // The pin's anchored y is fixed by the bar; the sweep's rect is placed so that the pin rides
    // just above the strip and never hides a band's label.
    engine::RectTransform* sweep = UiFactory::CreateRect(parent, "Sweep", {700, 0});
    // The pin sits kIndicatorY from this rect, so subtracting the same value cancels it out: the
    // pin's centre ends up 23 below the block's top, its upper edge level with the top, whatever
    // kIndicatorY is.
    sweep->Place(Anchor::Top, {0, -kPinHeight * 0.5f - PopupWinMulti::kIndicatorY}, {700, 0});
    engine::Image* strip = UiFactory::CreateImage(sweep->gameObject(), "Strip", engine::UiColors::Track, {660, 64}, 32);
    // The strip's centre is 23 + 6 + 32 = 61 below the pin's. Measured from the block's top, the
    // strip runs from 52 to 116, which leaves the 36 gap before the button starts at 152.
    strip->rectTransform()->Place(Anchor::Center,
                                  {0, PopupWinMulti::kIndicatorY - kPinHeight * 0.5f - kStripGap - 32.0f}, {660, 64});
    strip->SetShadow(engine::Shadow{});
    // The two lists are read in parallel, so only entries present in both are drawn.
    const std::size_t bands = std::min(multi->multipliers.size(), multi->rotationZRangeCollections.size());
    for (std::size_t i = 0; i < bands; ++i) {
        const float m = multi->multipliers[i];
        for (const FloatRange& range : multi->rotationZRangeCollections[i].ranges) {
            // Ranges are x positions measured from the strip's centre, the same scale the pin
            // moves on. A range from -330 to -210 becomes a segment centred at -270 and 116 wide,
            // the missing 4 leaving a thin gap to its neighbours.
            const float width = range.max - range.min;
            const float middle = (range.min + range.max) * 0.5f;
            engine::Image* segment = UiFactory::CreateImage(strip->gameObject(), "Band", Band(m), {width, 56}, 10);
            segment->SetGradient(engine::Palette::Lighter(Band(m), 0.15f), Band(m));
            segment->rectTransform()->Place(Anchor::Center, {middle, 0}, {width - 4, 56});
            engine::Text* x = UiFactory::CreateTitle(segment->gameObject(), "x" + std::to_string(static_cast<int>(m)),
                                                     34, {width, 56});
            x->rectTransform()->Stretch();
        }
    }
    // The pin: its anchored x is the bar's reading.
    engine::RectTransform* pin = UiFactory::CreateRect(sweep->gameObject(), "Indicator", {44, kPinHeight});
    pin->Place(Anchor::Center, {PopupWinMulti::kStartX, PopupWinMulti::kIndicatorY}, {44, kPinHeight});
    engine::Image* needle =
        UiFactory::CreateImage(pin->gameObject(), "Needle", engine::Color::White(), {18, kPinHeight}, 9);
    needle->outlineWidth = 4;
    needle->outlineColor = engine::UiColors::TextEdge;
    needle->rectTransform()->Place(Anchor::Center, {0, 0}, {18, kPinHeight});
    // The bar reaches the pin through this handle, so the pin must keep the same horizontal centre
    // as the strip for its reading to match the band under it.
    multi->indicatorHolderTransform = engine::HandleOf(pin);
}

}  // namespace

PopupWin* PopupWin::Build(engine::GameObject* parent) {
    RegisterScreenIcons();
    PopupWin* popup = PopupBase::Create<PopupWin>(parent, "PopupWin");
    engine::GameObject* content = popup->Content()->gameObject();

    // The panel and all it holds appear together, a moment after the popup opens.
    engine::RectTransform* vertical = UiFactory::CreateRect(content, "Vertical");
    vertical->Stretch();
    popup->verticalObject = engine::HandleOf(vertical->gameObject());
    engine::Image* panel = UiFactory::CreatePanel(vertical->gameObject(), {920, 1280});
    panel->rectTransform()->Place(Anchor::Center, {0, kPanelCentreY}, {920, 1280});
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "Level Complete!");
    popup->panelRect = engine::HandleOf(panel->rectTransform());
    // The header's size belongs to the title's parent, not to the text itself, and ArrangeContent
    // needs that rect to know where the rows may begin.
    popup->headerRect = engine::HandleOf(title->gameObject()->Parent()->GetComponent<engine::RectTransform>());
    engine::GameObject* column = panel->gameObject();

    // Next feature: icon, bar and "done/of".
    engine::Image* featureRow = UiFactory::CreateImage(column, "NewFeature", engine::UiColors::Row, {800, 170}, 24);
    featureRow->rectTransform()->Place(Anchor::Top, {0, -20}, {800, 170});
    popup->newFeatureParentObject = engine::HandleOf(featureRow->gameObject());
    auto* feature = featureRow->gameObject()->AddComponent<NewFeature>();
    engine::Image* icon = UiFactory::CreateSprite(featureRow->gameObject(), "", {130, 130});
    icon->color.a = 0;  // nothing to show until a feature's picture is set
    icon->rectTransform()->Place(Anchor::Left, {90, 0}, {130, 130});
    Label(featureRow->gameObject(), "Next feature", 40, {420, 60}, {-20, 38});
    engine::Image* fill = UiFactory::CreateProgressBar(featureRow->gameObject(), 0.0f, engine::Color::Hex(0x6FE08F),
                                                       engine::Palette::ButtonGreen, {480, 48});
    // The returned image is just the fill; its parent is the whole progress bar, so that is what
    // gets placed and what holds the "done/of" text.
    fill->gameObject()->Parent()->GetComponent<engine::RectTransform>()->Place(Anchor::Center, {60, -30}, {480, 48});
    engine::Text* progressText = UiFactory::CreateTitle(fill->gameObject()->Parent(), "0/0", 32, {480, 48});
    progressText->rectTransform()->Stretch();
    feature->progressTmp = engine::HandleOf(progressText);
    feature->fillImage = engine::HandleOf(fill);
    feature->iconImage = engine::HandleOf(icon);
    feature->parentobject = engine::HandleOf(featureRow->gameObject());
    popup->newFeature = engine::HandleOf(feature);

    // The reward, with the streak badge and the screws gained on either side.
    engine::RectTransform* rewardRow = UiFactory::CreateRect(column, "Reward", {800, 170});
    rewardRow->Place(Anchor::Top, {0, 0}, {800, 170});
    popup->rewardRect = engine::HandleOf(rewardRow);
    engine::Image* coin = UiFactory::CreateSprite(rewardRow->gameObject(), "coin", {110, 110});
    coin->rectTransform()->Place(Anchor::Center, {-70, 0}, {110, 110});
    engine::Text* amount = UiFactory::CreateTitle(rewardRow->gameObject(), "10", 96, {220, 130});
    amount->rectTransform()->Place(Anchor::Center, {70, 0}, {220, 130});
    popup->coinRewardAmountTmp = engine::HandleOf(amount);

    engine::RectTransform* badgeRect = UiFactory::CreateRect(rewardRow->gameObject(), "WinStreak", {170, 170});
    badgeRect->Place(Anchor::Right, {-70, 0}, {170, 170});
    auto* badge = badgeRect->gameObject()->AddComponent<engine::SkeletonAnimation>(StreakBadge());
    badgeRect->gameObject()->AddComponent<engine::AnimGraphic>()->ShowSkeleton(badge, {0.5f, 0.5f});
    engine::Text* wins = UiFactory::CreateTitle(badgeRect->gameObject(), "0", 50, {120, 80});
    wins->rectTransform()->Place(Anchor::Center, {0, -4}, {120, 80});
    popup->ws = engine::HandleOf(badge);
    popup->wsAmount = engine::HandleOf(wins);

    engine::Image* screwRow = UiFactory::CreateImage(rewardRow->gameObject(), "ScrewAmount", engine::UiColors::Row,
                                                     {170, 110}, 55);
    screwRow->rectTransform()->Place(Anchor::Left, {85, 0}, {170, 110});
    engine::Image* screwIcon = UiFactory::CreateSprite(screwRow->gameObject(), kScrewIcon, {70, 70});
    screwIcon->rectTransform()->Place(Anchor::Left, {45, 0}, {70, 70});
    engine::Text* screws = Label(screwRow->gameObject(), "0", 44, {90, 80}, {-42, 0}, Anchor::Right);
    popup->screwAmount_obj = engine::HandleOf(screwRow->gameObject());
    popup->screwCollected_tmp = engine::HandleOf(screws);

    // The multiplier bar and the claim it pays.
    engine::RectTransform* multiHolder = UiFactory::CreateRect(column, "Multi", {760, kMultiHeight});
    multiHolder->Place(Anchor::Top, {0, 0}, {760, kMultiHeight});
    popup->multiParentObject = engine::HandleOf(multiHolder->gameObject());
    auto* multi = multiHolder->gameObject()->AddComponent<PopupWinMulti>();
    // The bands must be filled in before BuildBar runs, since it draws one segment for each of
    // their ranges and would otherwise leave the strip empty.
    multi->UseAuthoredBands();
    BuildBar(multi, multiHolder->gameObject());
    popup->multi = engine::HandleOf(multi);
    engine::Button* multiButton =
        UiFactory::CreateButton(multiHolder->gameObject(), "ClaimMulti", engine::ButtonLook::Green, {580, 160});
    multiButton->rectTransform()->Place(Anchor::Bottom, {0, 0}, {580, 160});
    multiButton->gameObject()->name = "ButtonClaimMulti";
    // The button's face is made of the play mark, the coin and the amount added below, so its own
    // caption is emptied.
    if (auto* label = multiButton->GetComponentInChildren<engine::Text>()) label->text.clear();
    engine::Image* adMark = UiFactory::CreateSprite(multiButton->gameObject(), "play", {70, 70});
    adMark->rectTransform()->Place(Anchor::Left, {70, 8}, {70, 70});
    engine::Image* multiCoin = UiFactory::CreateSprite(multiButton->gameObject(), "coin", {80, 80});
    multiCoin->rectTransform()->Place(Anchor::Center, {-40, 8}, {80, 80});
    engine::Text* multiAmount = UiFactory::CreateTitle(multiButton->gameObject(), "20", 66, {200, 100});
    multiAmount->rectTransform()->Place(Anchor::Center, {90, 8}, {200, 100});
    popup->coinRewardMultiAmountTmp = engine::HandleOf(multiAmount);
    popup->claimMultiButton = engine::HandleOf(multiButton);

    engine::Button* plainButton = UiFactory::CreateButton(column, "Claim", engine::ButtonLook::Green, {420, 130});
    // Rows are stacked by ArrangeContent once it is known which are shown.
    plainButton->rectTransform()->Place(Anchor::Top, {0, 0}, {420, 130});
    plainButton->gameObject()->name = "ButtonClaim";
    popup->claimButton = engine::HandleOf(plainButton);

    // Coins fly from the pressed button to the purse above the panel.
    CoinDisplay* purse = CoinDisplay::Create(content, {330, 96});
    purse->gameObject()->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -300}, {330, 96});
    popup->purseRect = engine::HandleOf(purse->gameObject()->GetComponent<engine::RectTransform>());
    engine::RectTransform* particles = UiFactory::CreateRect(popup->gameObject(), "CoinParticles");
    particles->Stretch();
    engine::ParticleEmitter* normal = CreateCoinBurst(particles->gameObject(), "NormalCoins", 8);
    engine::ParticleEmitter* many = CreateCoinBurst(particles->gameObject(), "MultiCoins", 16);
    const auto purseRect = engine::HandleOf(purse->gameObject()->GetComponent<engine::RectTransform>());
    // Given as a function because ArrangeContent moves the purse after this point. It aims left of
    // the purse's centre by 0.35 of its width, about 115 at a width of 330, and gives a zero
    // position if the purse is gone.
    const auto target = [purseRect] {
        engine::RectTransform* r = purseRect.Get();
        return r ? r->CanvasRect().Center() - engine::Vector2{r->CanvasRect().width * 0.35f, 0} : engine::Vector2{};
    };
    normal->SetAttractor(target);
    many->SetAttractor(target);
    const auto plainRect = engine::HandleOf(plainButton->rectTransform());
    const auto multiRect = engine::HandleOf(multiButton->rectTransform());
    // The buttons' centres are likewise looked up when needed, because stacking the rows moves
    // both buttons after they are built.
    normal->SetOrigin([plainRect] { return plainRect ? plainRect->CanvasRect().Center() : engine::Vector2{}; });
    many->SetOrigin([multiRect] { return multiRect ? multiRect->CanvasRect().Center() : engine::Vector2{}; });
    popup->normalCoinParticle = engine::HandleOf(normal);
    popup->multiCoinParticle = engine::HandleOf(many);

    const auto self = engine::HandleOf(popup);
    plainButton->onClick.AddListener([self] {
        if (PopupWin* p = self.Get()) p->OnClickClaim();
    });
    multiButton->onClick.AddListener([self] {
        if (PopupWin* p = self.Get()) p->OnClickClaimMulti();
    });
    // Gives the popup a complete layout with all rows shown. Open arranges it again once it knows
    // which rows the level leaves out.
    popup->ArrangeContent();
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace glasspin
