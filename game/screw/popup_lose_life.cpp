/*
 * Asks the player to confirm giving up an attempt, then carries out the exit or the replay. Open
 * turns its argument into leaveType, takes a snapshot of isUnlimited and shows one of the four
 * cards that Build made. A press on the green button goes through OnClickLeave, which may spend
 * that press on a streak warning, then through Leave to Replay or GoHome. Those two settle lives,
 * climb loss and ad counters before LevelAttempt reloads the level or goes home. lifeRestored
 * carries a visit to the more-lives popup over to the next press.
 */
#include "game/screw/popup_lose_life.hpp"

#include <string>

#include "engine/render/palette.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_display.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/level_attempt.hpp"
#include "game/screw/level_result_handover.hpp"
#include "game/screw/lose_popup_look.hpp"

namespace glasspin {
namespace {

const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
GameData& gameData() { return DataManager::Ins()->gameData; }

using TransformExtensions::SetActive;

}  // namespace

void PopupLoseLife::RegisterTemplate() {
    PopupTemplates::Register(PopupTemplateName(PopupId::LoseLife),
                             [](engine::GameObject* parent) -> PopupBase* { return Build(parent); });
}

void PopupLoseLife::Open(const std::any& args) {
    PopupBase::Open(args);
    // The pointer form of any_cast gives null instead of throwing when args is empty or holds
    // another type. leaveType then becomes None, and Leave merely closes the popup.
    const LeaveType* type = std::any_cast<LeaveType>(&args);
    leaveType = type ? *type : LeaveType::None;
    // Read once per opening. The cards, Replay and GoHome all use this copy, so the price taken
    // matches the card shown even if the unlimited state changes while the popup is open.
    isUnlimited = LevelAttempt::LivesUnlimited();
    // The previous opening may have left the strip on the streak warning, or still sliding there.
    // The tween is killed first, since a live one would go on writing the position after the
    // reset; y keeps its value.
    if (engine::RectTransform* slide = thumbnailTransform.Get()) {
        engine::Tween::Kill(slide);
        slide->SetAnchoredPosition({0, slide->AnchoredPosition().y});
    }
    const bool replay = leaveType == LeaveType::Replay;
    // The four conditions exclude each other, so one card is active at a time: a Replay with
    // unlimited lives shows only thumbnailReplay_UnlimitedLife. BackHome, Lose and None share the
    // two leave cards.
    SetActive(thumbnailReplay, replay && !isUnlimited);
    SetActive(thumbnailReplay_UnlimitedLife, replay && isUnlimited);
    SetActive(thumbnail, !replay && !isUnlimited);
    SetActive(thumbnailUnlimitedLife, !replay && isUnlimited);
    if (engine::Text* title = title_tmp.Get()) title->text = replay ? "REPLAY LEVEL" : "QUIT LEVEL";
    if (engine::Text* label = button_label_tmp.Get()) label->text = replay ? "REPLAY" : "LEAVE";
    // A refill counts only within the opening that sent the player to it, so a new replay request
    // starts without the mark.
    if (replay) lifeRestored = false;
    if (engine::Text* streak = winStreakText.Get()) streak->text = std::to_string(gameData().wslWinAmount);
}

void PopupLoseLife::OnClickClose() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (IsOpen()) Close();
}

void PopupLoseLife::OnClickLeave() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (!IsOpen() || LevelAttempt::Ins()->IsLeaving()) return;
    // A Lose has had its streak warning in the lose popup already.
    if (leaveType == LeaveType::BackHome && !LevelResultHandover::Current().IsStreakCompleted() &&
        gameData().wslWinAmount > 0 && hasToWarnWinStreak) {
        // The warning uses up this press. The flag is false afterwards, so the next press skips
        // this branch and reaches Leave.
        WarnWinStreak();
        return;
    }
    Leave();
}

void PopupLoseLife::WarnWinStreak() {
    hasToWarnWinStreak = false;
    // The warning is built 734 to the right of the cards, so moving the strip to x = -734 brings
    // it to 0 and pushes the card out to the left.
    if (engine::RectTransform* slide = thumbnailTransform.Get()) engine::UiTween::AnchorPosX(slide, kWarnX, kWarnSeconds);
}

void PopupLoseLife::Leave() {
    LevelAttempt* attempt = LevelAttempt::Ins();
    // Leave is public and can be called without OnClickLeave, so it makes its own check that an
    // exit is not already under way; otherwise a life could be taken twice.
    if (attempt->IsLeaving()) return;
    switch (leaveType) {
        case LeaveType::Replay: Replay(); return;
        case LeaveType::BackHome:
        case LeaveType::Lose: GoHome(); return;
        case LeaveType::None: Close(); return;
    }
}

void PopupLoseLife::Replay() {
    LevelAttempt* attempt = LevelAttempt::Ins();
    attempt->RecordClimbLoss();
    LifeManager* lives = LifeManager::Ins();
    // Unlimited lives make a replay free: nothing to take, so nothing to ask for.
    if (!isUnlimited) {
        // A replay must leave at least one life to play with: 2 - 1 = 1 passes, 1 - 1 = 0 does
        // not. This popup stays open below the other one, so leaveType and lifeRestored are still
        // there for the next press.
        if (gameData().lifeAmount < 2) {
            UIManager::Ins()->OpenPopup(PopupId::MoreLife);
            lifeRestored = true;
            return;
        }
        // A replay right after a refill to the configured maximum is the refill's: it costs no life.
        if (gameData().lifeAmount != gameConfig().lifeAmountMax) lifeRestored = false;
        // With a maximum of 5 and 1 life left, the first press opens the more-lives popup. After a
        // refill to 5 the mark survives and nothing is taken; after one ad life the count is 2,
        // the mark is dropped and 1 life remains.
        if (!lifeRestored) lives->RemoveLives(1);
    }
    attempt->ReloadLevel();
}

void PopupLoseLife::GoHome() {
    LevelAttempt* attempt = LevelAttempt::Ins();
    // A Lose recorded its climb loss when the lose popup opened.
    if (leaveType == LeaveType::BackHome) attempt->RecordClimbLoss();
    const bool moved = BoardLink::Current().IsMoved();
    // An untouched board costs no life, and neither does an exit under unlimited lives.
    if (!isUnlimited && moved) LifeManager::Ins()->RemoveLives(1);
    if (moved && gameConfig().IsInterstitialEnabled(gameData().levelIndex)) {
        AdsManager* ads = AdsManager::Ins();
        // Only BackHome and Lose reach this method, so the else branch means Lose. The counter is
        // raised before IsInterstitialDue is asked, so this exit is already counted by then.
        if (leaveType == LeaveType::BackHome) ads->interstitialLeaveCount += 1;
        else ads->interstitialLoseCount += 1;
    }
    attempt->GoHome(LevelAttempt::IsInterstitialDue(),
                    leaveType == LeaveType::BackHome ? kLeavePlacement : kLosePlacement);
}

// ---- look ----

PopupLoseLife* PopupLoseLife::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    auto* popup = PopupBase::Create<PopupLoseLife>(parent, PopupTemplateName(PopupId::LoseLife));
    engine::GameObject* content = popup->Content()->gameObject();
    engine::Image* panel = UiFactory::CreatePanel(content, {880, 1000});
    panel->rectTransform()->Place(Anchor::Center, {0, -20}, {880, 1000});
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "QUIT LEVEL");
    popup->title_tmp = engine::HandleOf(title);
    engine::GameObject* body = panel->gameObject();

    engine::Button* close = UiFactory::CreateHeaderClose(body, title);
    popup->closeButton = engine::HandleOf(close);

    // The life it costs, and beside it (slid in on the first leave) the streak about to be lost.
    engine::RectTransform* viewport = UiFactory::CreateRect(body, "Thumbnail", {LoseLook::kCardWidth, 540});
    viewport->Place(Anchor::Top, {0, -175}, {LoseLook::kCardWidth, 540});
    // The mask clips the strip to one card's width, which keeps the warning waiting beside it out
    // of sight until the slide.
    viewport->gameObject()->AddComponent<engine::RectMask>();
    engine::RectTransform* slide = UiFactory::CreateRect(viewport->gameObject(), "Slide");
    slide->Stretch();
    popup->thumbnailTransform = engine::HandleOf(slide);
    engine::GameObject* strip = slide->gameObject();
    LifeDisplay::Create(content, {330, 96})
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->Place(Anchor::Top, {0, -330}, {330, 96});

    // All four cards are built at the same place on the strip. A limited one carries "-1" on its
    // heart, an unlimited one the infinity mark instead.
    const auto card = [&](const char* name, bool unlimited, const char* text) {
        engine::GameObject* c = LoseLook::CauseCard(strip, name, "", text);
        LoseLook::HeartPicture(c, "Heart", unlimited ? "" : "-1", {0, 40}, 280);
        if (unlimited) LoseLook::InfinityMark(c, {0, 40}, 150);
        return c;
    };
    popup->thumbnail = engine::HandleOf(card("LeaveLife", false, "Leave now and you lose a life!"));
    popup->thumbnailUnlimitedLife = engine::HandleOf(card("LeaveUnlimited", true, "Unlimited lives: leaving is free."));
    popup->thumbnailReplay = engine::HandleOf(card("ReplayLife", false, "Starting again costs a life."));
    popup->thumbnailReplay_UnlimitedLife =
        engine::HandleOf(card("ReplayUnlimited", true, "Unlimited lives: replaying is free."));
    engine::GameObject* warning = LoseLook::StreakWarning(strip, -kWarnX, "Leave now and your win streak is lost!");
    popup->winStreakText = engine::HandleOf(LoseLook::StreakCount(warning));

    engine::Button* leave = UiFactory::CreateButton(body, "LEAVE", engine::ButtonLook::Green, {460, 150});
    leave->gameObject()->name = "ButtonLeave";
    leave->rectTransform()->Place(Anchor::Bottom, {0, 60}, {460, 150});
    // The label is found inside the button so that Open can switch it between LEAVE and REPLAY.
    popup->button_label_tmp = engine::HandleOf(leave->GetComponentInChildren<engine::Text>());
    popup->leaveButton = engine::HandleOf(leave);

    Bind(leave, popup, &PopupLoseLife::OnClickLeave);
    Bind(close, popup, &PopupLoseLife::OnClickClose);
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace glasspin
