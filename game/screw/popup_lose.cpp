/*
 * Ends the attempt on the board, shows why it was lost and carries out what the player picks next.
 * Both revive buttons lead to Revive, which asks the board to continue and closes the popup only
 * if that helped. Giving up may first show the streak warning, then leads to a reload, the
 * lose-life popup or the road home. The opening counter and adPending tie an ad's callbacks to the
 * opening that asked for it. Build makes the widgets once; Open and ShowOffers then refill them
 * through handles.
 */
#include "game/screw/popup_lose.hpp"

#include <string>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/level_attempt.hpp"
#include "game/screw/level_result_handover.hpp"
#include "game/screw/lose_popup_look.hpp"
#include "game/screw/screen_icons.hpp"

namespace glasspin {
namespace {

const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
GameData& gameData() { return DataManager::Ins()->gameData; }

using TransformExtensions::SetActive;

}  // namespace

const char* PopupLose::Title(LoseType loseType) {
    switch (loseType) {
        case LoseType::out_of_space: return "Out of space";
        case LoseType::bomb: return "Boom!";
        case LoseType::out_of_move: return "Out of moves";
        case LoseType::out_of_time: return "Out of time";
    }
    // Reached only by a value the switch does not name.
    return "Level failed";
}

const char* PopupLose::Cause(LoseType loseType) {
    switch (loseType) {
        case LoseType::out_of_space: return "Every spare hole is taken.";
        case LoseType::bomb: return "A bomb ran out of moves.";
        case LoseType::out_of_move: return "Every screw left is held by a trap.";
        case LoseType::out_of_time: return "The clock ran out.";
    }
    return "";
}

// Below the back-home level the answer is "Retry" whatever the revives. Above it, 0 revives give
// "Quit" and 1 gives "Give Up". ShowOffers compares the text with "Quit" to size the label, so a
// new wording has to change there too.
const char* PopupLose::GiveUpLabel(bool canBackHome, int revivesLeft) {
    if (!canBackHome) return "Retry";
    return revivesLeft <= 0 ? "Quit" : "Give Up";
}

// ---- opening ----

void PopupLose::Open(const std::any& args) {
    // A second loss reported while the popup is up (two causes in one frame) is ignored.
    if (IsOpen()) return;
    PopupBase::Open(args);
    UIManager::Ins()->CloseAll();
    BoardLink::Current().SetEndGame();
    // The pointer form of any_cast gives null on a wrong or empty argument instead of throwing;
    // loseType then keeps its earlier value.
    if (const LoseType* type = std::any_cast<LoseType>(&args)) loseType = *type;
    opened = true;
    // From here on, callbacks that carry an older number no longer match and are dropped.
    ++opening;
    adPending = false;
    reviveUseless = false;
    AudioManager::Ins()->PlaySound(SoundId::Lose, 100);
    // The climb's loss is the attempt's, recorded once: a revived attempt lost again adds none.
    LevelAttempt::Ins()->RecordClimbLoss();

    ShowCause();
    if (engine::RectTransform* description = descriptionTransform.Get()) {
        // A warning in an earlier opening leaves the strip at kWarnX, perhaps still moving. The
        // tween has to go before the reset, or it would write its own position over it.
        engine::Tween::Kill(description);
        description->SetAnchoredPosition({0, description->AnchoredPosition().y});
    }
    if (engine::Text* price = reviveCoinPriceTmp.Get()) price->text = std::to_string(gameConfig().reviveCoinPrice);
    StartStreakDrain();
    ShowOffers();
    // Sent for every opening that gets past the guard, so a revived attempt that is lost again
    // reports a second failure, unlike the climb loss above.
    AnalyticsManager::Ins()->level_fail(gameData().levelIndex, Name(loseType));
}

void PopupLose::ShowCause() {
    SetActive(holeDescription, loseType == LoseType::out_of_space);
    SetActive(bombDescription, loseType == LoseType::bomb);
    SetActive(outOfMoveDescription, loseType == LoseType::out_of_move);
    SetActive(timeDescription, loseType == LoseType::out_of_time);
    // The animations start only after their card has been made active. The clock card is a drawn
    // face with no skeleton, so running out of time has nothing to start.
    switch (loseType) {
        case LoseType::out_of_space:
            if (engine::SkeletonAnimation* a = hole_anim.Get()) a->SetAnimation(0, "animation", true);
            break;
        case LoseType::bomb:
            if (engine::SkeletonAnimation* a = bomb_anim.Get()) a->SetAnimation(0, "animation", true);
            break;
        case LoseType::out_of_move:
            // Four tracks play at once, one animation each: track 0 loops "00" and track 3 loops
            // "03".
            if (engine::SkeletonAnimation* a = ice_anim.Get())
                for (int track = 0; track < 4; ++track)
                    a->SetAnimation(track, "0" + std::to_string(track), true);
            if (engine::SkeletonAnimation* a = lock_anim.Get()) a->SetAnimation(0, "animation", true);
            if (engine::SkeletonAnimation* a = door_anim.Get()) {
                a->SetAnimation(0, "Open", true);
                a->SetAnimation(1, "Close", true);
            }
            break;
        case LoseType::out_of_time: break;
    }
}

void PopupLose::ShowOffers() {
    const int level = gameData().levelIndex;
    const bool canBackHome = gameConfig().CanBackHome(level);
    const int revives = BoardLink::Current().ReviveCountLeft();
    // A useless revive hides the group without touching the board's count, so the label below can
    // still read "Give Up".
    SetActive(keepPlayingGroup, revives > 0 && !reviveUseless);
    const std::string label = GiveUpLabel(canBackHome, revives);
    if (engine::Text* text = giveUpText.Get()) text->text = label;
    // Only the width changes, 160 for "Quit" and 260 for the other two labels; the height stays as
    // built.
    if (engine::RectTransform* box = giveUpTextTransform.Get())
        box->SetSizeDelta({label == "Quit" ? kQuitLabelWidth : kGiveUpLabelWidth, box->SizeDelta().y});
    if (canBackHome) {
        // GiveUp reads this stored value when it charges the life, so the charge agrees with the
        // heart shown on the button.
        isUnlimited = LevelAttempt::LivesUnlimited();
        SetActive(minusHeartObject, !isUnlimited);
    } else {
        SetActive(minusHeartObject, false);
    }
}

void PopupLose::StartStreakDrain() {
    StopStreakDrain();
    const int wins = gameData().wslWinAmount;
    // Set before the tween is made, because the tween's getter reads it as the starting value.
    shownStreak = static_cast<float>(wins);
    engine::Text* text = winStreakText.Get();
    if (!text) return;
    text->text = std::to_string(wins);
    const auto label = engine::HandleOf(text);
    // The count runs down and starts over without end. With 5 wins, halfway through a run the
    // value is 2.5 and the cast cuts it to "2". The label is reached through a handle, but the
    // popup itself by a plain pointer, so the tween must be stopped before the popup dies.
    streakDrain = engine::Tween::To([this] { return shownStreak; },
                                    [this, label](float v) {
                                        shownStreak = v;
                                        if (engine::Text* t = label.Get()) t->text = std::to_string(static_cast<int>(v));
                                    },
                                    0.0f, kStreakDrainSeconds)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart)
                      .SetTarget(text);
}

void PopupLose::StopStreakDrain() {
    // Endless: left running it would outlive every opening.
    streakDrain.Kill();
    streakDrain = {};
}

void PopupLose::Close() {
    StopStreakDrain();
    PopupBase::Close();
}

// Covers a popup destroyed without Close: the tween's functions hold a plain pointer to it.
void PopupLose::OnDestroy() { StopStreakDrain(); }

// ---- revives ----

bool PopupLose::Revive() {
    // Shared by the coin and ad roads. It neither charges anything nor looks at adPending; the
    // callers handle both.
    if (!IsOpen() || LevelAttempt::Ins()->IsLeaving()) return false;
    BoardLink& board = BoardLink::Current();
    if (board.ReviveCountLeft() <= 0 || reviveUseless) return false;
    if (!board.KeepPlaying(loseType, false)) {
        // Nothing changed: the loss stands, and the offer goes for this opening.
        board.SetEndGame();
        // Set before ShowOffers, which reads it to take the group away. The popup stays open,
        // leaving giving up as the way on.
        reviveUseless = true;
        ShowOffers();
        return false;
    }
    Close();
    return true;
}

void PopupLose::OnClickKeepPlayingCoin() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (!IsOpen() || adPending) return;
    const int price = gameConfig().reviveCoinPrice;
    // With a price of 250, 249 coins stop here and 250 go on. The tap then has no effect beyond
    // the click sound.
    if (gameData().coinAmount < price) return;
    // Paid once the revive has helped; one that did nothing costs nothing.
    if (!Revive()) return;
    // Uses the price read before the revive, so the sum charged is the sum that was checked.
    DataManager::Ins()->ChangeCoinAmount(-price, kCoinPlace, kCoinItem);
}

void PopupLose::OnClickKeepPlayingAd() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Turned away before the ad starts, so the player does not watch one for a revive that Revive
    // would refuse.
    if (!IsOpen() || adPending || reviveUseless || BoardLink::Current().ReviveCountLeft() <= 0) return;
    // Raised before the request: if a callback ran inside the call, setting it afterwards would
    // leave the buttons locked. While it is up, all three buttons are blocked.
    adPending = true;
    // Copied by value, so the callbacks keep the number of this opening. If opening 3 asked for
    // the ad and opening 4 is showing, 3 does not match and nothing happens.
    const std::uint64_t forOpening = opening;
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        kAdPlacement, kAdButtonName,
        [self, forOpening] {
            if (PopupLose* popup = self.Get()) popup->OnAdGranted(forOpening);
        },
        [self, forOpening] {
            if (PopupLose* popup = self.Get()) popup->OnAdEnded(forOpening);
        },
        Token());
}

void PopupLose::OnAdGranted(std::uint64_t forOpening) {
    // A grant for an earlier opening revives nothing; a second grant finds the popup closed.
    // A reward reported after the ad's close still counts: it was earned in this opening.
    if (forOpening != opening || !IsOpen()) return;
    // Cleared before the revive, because a revive that fails leaves the popup open and its buttons
    // have to work again.
    adPending = false;
    Revive();
}

// An end that belongs to an earlier opening must not unlock the buttons while the current one
// waits for its own ad.
void PopupLose::OnAdEnded(std::uint64_t forOpening) {
    // The close of a watched ad reports here too; it never takes a revive back, and the offer
    // can be taken again.
    if (forOpening == opening) adPending = false;
}

// ---- giving up ----

void PopupLose::OnClickGiveUp() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Blocked while an ad is pending, so the player cannot leave an attempt that a grant may still
    // revive.
    if (!IsOpen() || adPending || LevelAttempt::Ins()->IsLeaving()) return;
    const GameConfig& config = gameConfig();
    const GameData& data = gameData();
    if (!config.CanBackHome(data.levelIndex)) {
        // Below the back-home level a loss only starts the level again, for free.
        LevelAttempt::Ins()->ReloadLevel();
        return;
    }
    // The warning needs a revive left to save the streak with; without one the tap goes straight
    // to GiveUp. With a revive and 3 wins, the first tap slides the warning in and the second
    // gives up.
    if (BoardLink::Current().ReviveCountLeft() > 0 && !LevelResultHandover::Current().IsStreakCompleted() &&
        data.wslWinAmount > 0 && hasToWarnWinStreak) {
        WarnWinStreak();
        return;
    }
    GiveUp();
}

void PopupLose::WarnWinStreak() {
    // Lowered before the slide, so the next tap passes the check in OnClickGiveUp.
    hasToWarnWinStreak = false;
    if (engine::RectTransform* description = descriptionTransform.Get())
        engine::UiTween::AnchorPosX(description, kWarnX, kWarnSeconds);
}

void PopupLose::GiveUp() {
    if (LevelAttempt::Ins()->IsLeaving()) return;
    // With a revive left, the decision passes to the lose-life popup and no life is taken here.
    // The lines below run only when no revives remain.
    if (BoardLink::Current().ReviveCountLeft() > 0) {
        UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::Lose);
        return;
    }
    if (!isUnlimited) LifeManager::Ins()->RemoveLives(1);
    if (gameConfig().IsInterstitialEnabled(gameData().levelIndex)) AdsManager::Ins()->interstitialLoseCount += 1;
    // The life and the loss count are settled first, so this loss is already counted when
    // IsInterstitialDue is asked.
    LevelAttempt::Ins()->GoHome(LevelAttempt::IsInterstitialDue(), kGiveUpPlacement);
}

// ---- look ----

PopupLose* PopupLose::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    RegisterScreenIcons();
    auto* popup = PopupBase::Create<PopupLose>(parent, "PopupLose");
    engine::GameObject* content = popup->Content()->gameObject();
    engine::Image* panel = UiFactory::CreatePanel(content, {920, 1240});
    panel->rectTransform()->Place(Anchor::Center, {0, -40}, {920, 1240});
    UiFactory::CreateHeader(panel->gameObject(), "Level Failed");
    engine::GameObject* body = panel->gameObject();

    // The cause, and beside it (slid in on the first give-up) the streak about to be lost.
    engine::RectTransform* viewport = UiFactory::CreateRect(body, "Description", {LoseLook::kCardWidth, 560});
    viewport->Place(Anchor::Top, {0, -175}, {LoseLook::kCardWidth, 560});
    // The mask cuts off whatever the slide carries outside the viewport, so the cause and the
    // warning can share one strip.
    viewport->gameObject()->AddComponent<engine::RectMask>();
    engine::RectTransform* slide = UiFactory::CreateRect(viewport->gameObject(), "Slide");
    slide->Stretch();
    popup->descriptionTransform = engine::HandleOf(slide);
    engine::GameObject* strip = slide->gameObject();

    // Every cause gets its card here, with text from Title and Cause; ShowCause later leaves only
    // the matching one visible.
    const auto cause = [&](const char* name, LoseType type) {
        return LoseLook::CauseCard(strip, name, Title(type), Cause(type));
    };
    engine::GameObject* hole = cause("HoleDescription", LoseType::out_of_space);
    popup->hole_anim = engine::HandleOf(LoseLook::Picture(hole, LoseLook::HoleSkeleton(), {0, 10}, 1.0f));
    popup->holeDescription = engine::HandleOf(hole);
    engine::GameObject* bomb = cause("BombDescription", LoseType::bomb);
    popup->bomb_anim = engine::HandleOf(LoseLook::Picture(bomb, LoseLook::BombSkeleton(), {0, 10}, 1.0f));
    popup->bombDescription = engine::HandleOf(bomb);
    engine::GameObject* moves = cause("OutOfMoveDescription", LoseType::out_of_move);
    popup->ice_anim = engine::HandleOf(LoseLook::Picture(moves, LoseLook::IceSkeleton(), {-210, 10}, 1.0f));
    popup->lock_anim = engine::HandleOf(LoseLook::Picture(moves, LoseLook::LockSkeleton(), {0, 10}, 1.0f));
    popup->door_anim = engine::HandleOf(LoseLook::Picture(moves, LoseLook::DoorSkeleton(), {210, 10}, 1.0f));
    popup->outOfMoveDescription = engine::HandleOf(moves);
    engine::GameObject* time = cause("TimeDescription", LoseType::out_of_time);
    LoseLook::ClockFace(time, {0, 10}, 230);
    popup->timeDescription = engine::HandleOf(time);

    // Placed 734 to the right, the exact opposite of the slide. When the strip moves to -734, the
    // warning arrives at 0 and the cause card leaves to the left.
    engine::GameObject* warning = LoseLook::StreakWarning(strip, -kWarnX, "Your win streak will be lost!");
    popup->winStreakText = engine::HandleOf(LoseLook::StreakCount(warning));

    // The two revives.
    engine::RectTransform* keep = UiFactory::CreateRect(body, "KeepPlaying", {820, 250});
    keep->Place(Anchor::Top, {0, -755}, {820, 250});
    popup->keepPlayingGroup = engine::HandleOf(keep->gameObject());
    engine::Text* ask = UiFactory::CreateText(keep->gameObject(), "Keep playing?", 46, engine::UiColors::Ink, {760, 70});
    ask->rectTransform()->Place(Anchor::Top, {0, 0}, {760, 70});
    // The "250" is only a first text: Open writes the configured price into the label found below.
    engine::Button* coinButton = LoseLook::PriceButton(keep->gameObject(), "ButtonKeepPlayingCoin", "coin", "250",
                                                       {-205, 10}, {390, 160});
    popup->reviveCoinPriceTmp = engine::HandleOf(coinButton->GetComponentInChildren<engine::Text>());
    popup->keepPlayingCoinButton = engine::HandleOf(coinButton);
    engine::Button* adButton = LoseLook::PriceButton(keep->gameObject(), "ButtonKeepPlayingAd", "play", "Revive",
                                                     {205, 10}, {390, 160});
    popup->keepPlayingAdButton = engine::HandleOf(adButton);

    // Giving up, with the life it costs.
    engine::Button* giveUp = UiFactory::CreateButton(body, "Give Up", engine::ButtonLook::Blue, {460, 140});
    giveUp->rectTransform()->Place(Anchor::Bottom, {0, 55}, {460, 140});
    giveUp->gameObject()->name = "ButtonGiveUp";
    engine::Text* label = giveUp->GetComponentInChildren<engine::Text>();
    engine::RectTransform* labelBox = label->rectTransform();
    labelBox->Place(Anchor::Center, {0, 4}, {kGiveUpLabelWidth, 110});
    popup->giveUpText = engine::HandleOf(label);
    popup->giveUpTextTransform = engine::HandleOf(labelBox);
    popup->minusHeartObject = engine::HandleOf(LoseLook::MinusHeart(giveUp->gameObject(), {175, 4}));
    popup->giveUpButton = engine::HandleOf(giveUp);

    CoinDisplay* purse = CoinDisplay::Create(content, {330, 96});
    purse->gameObject()->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -250}, {330, 96});

    // Each handler checks IsOpen itself, so a tap that arrives after the popup has closed plays
    // the click and does nothing more.
    Bind(coinButton, popup, &PopupLose::OnClickKeepPlayingCoin);
    Bind(adButton, popup, &PopupLose::OnClickKeepPlayingAd);
    Bind(giveUp, popup, &PopupLose::OnClickGiveUp);
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace glasspin
