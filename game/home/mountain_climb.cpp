/*
 * Runs the climb event on the home page: the controller decides which popup opens, the entry popup
 * starts a session, and the board replays the race between the player and the opponents. The saved
 * game data is the shared state; finished levels pile up there as results, and opening the board
 * turns them into a precomputed race whose moves are played back on a clock. An undecided race is
 * written back to the save when the replay ends, while a decided one goes to the controller as a
 * chest or a failure and closes the session. A won chest is first saved as a debt and then paid
 * through the reward cinematic, so it can be resumed later. Build wires all the objects together
 * through handles, which the methods test before use.
 */
#include "game/home/mountain_climb.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/content_root.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

// Returns a reference to the live data, so a write through it takes effect at once but reaches the
// save only with a later SaveData().
GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
engine::DateTime Now() { return GameManager::Ins()->Now(); }

// Whole seconds from the game clock's time to the start of the next day. The division drops
// fractions, so 23:59:30 gives 30 and the last half second of a day gives 0.
int SecondsToMidnight() {
    const engine::DateTime now = Now();
    const engine::TimeSpan left = now.Date().AddDays(1) - now;
    return static_cast<int>(left.Ticks() / engine::TimeSpan::TicksPerSecond);
}

bool IsOneShotStep(int step) {
    const auto& s = gameConfig().ClimbEvent_oneShot_levels;
    return std::find(s.begin(), s.end(), step) != s.end();
}

engine::Button* ClimbButton(engine::GameObject* parent, const char* name, const char* label, engine::ButtonLook look,
                            Vector2 at, Vector2 size = {440, 150}) {
    engine::Button* b = UiFactory::CreateButton(parent, label, look, size);
    b->gameObject()->name = name;
    b->rectTransform()->Place(Anchor::Center, at, size);
    return b;
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, float size, Vector2 at, Vector2 box,
                    Color color = Color::White()) {
    engine::Text* t = UiFactory::CreateText(parent, text, size, color, box);
    t->rectTransform()->Place(Anchor::Center, at, box);
    t->autoFit = true;
    return t;
}

const char* RewardWord(MountainClimbRewardType type) {
    switch (type) {
        case MountainClimbRewardType::Coin: return "Coins";
        case MountainClimbRewardType::ExtraHole: return "Extra hole";
        case MountainClimbRewardType::DualBox: return "Double box";
        case MountainClimbRewardType::Hammer: return "Hammer";
        case MountainClimbRewardType::Magnet: return "Magnet";
        case MountainClimbRewardType::Unlimited_Live: return "Lives";
        default: return "";
    }
}

// Pairs an owed reward with the kind the cinematic reports when it credits it. It has to agree
// with the switch in ResumeOwedChest: a type that is added there but not matched here would stay
// owed after being paid, and the chest would be shown again.
bool Owes(MountainClimbRewardType owed, RewardKind kind) {
    switch (owed) {
        case MountainClimbRewardType::Coin: return kind == RewardKind::Coin;
        case MountainClimbRewardType::ExtraHole: return kind == RewardKind::ExtraHole;
        case MountainClimbRewardType::DualBox: return kind == RewardKind::DoubleToolbox;
        case MountainClimbRewardType::Hammer: return kind == RewardKind::Hammer;
        case MountainClimbRewardType::Magnet: return kind == RewardKind::Magnet;
        case MountainClimbRewardType::Unlimited_Live: return kind == RewardKind::InfiniteLife;
        default: return false;
    }
}

// A range test on the enum, so it depends on the declared order: every value from Coin to
// Unlimited_Live counts as payable. A new reward type has to be placed with that in mind.
bool Payable(MountainClimbRewardType t) {
    return t >= MountainClimbRewardType::Coin && t <= MountainClimbRewardType::Unlimited_Live;
}

}  // namespace

// ---- controller ----

void MountainClimbController::Start() { nameSelector.Load(ContentRoot() / std::string(RandomNameSelector::kFileName)); }

void MountainClimbController::Update() {
    GameData& d = gameData();
    // With a full set of entries and a last open date that is not before today, there is no day
    // change to settle, so the frame ends here.
    if (d.enterLeft >= climb::kEntriesPerDay && !(d.LastAppOpenTime().Date() < Now().Date())) return;
    if (!ApplyInAppDayChange(d, Now())) return;
    // A day change during a running session opens the board as a result board. EnterEvent sets
    // blockOpenEvent to hold this back until CheckEvent clears it.
    if (d.isInSession && !blockOpenEvent) OpenPopupClimbEvent(true);
    // SetupActive hides the button when neither an entry nor a session is left, so after a day
    // change it is shown again from here.
    if (ButtonMountainClimb* b = buttonClimb.Get(); b && !b->gameObject()->ActiveSelf()) b->gameObject()->SetActive(true);
}

void MountainClimbController::CheckEvent() {
    blockOpenEvent = false;
    GameData& d = gameData();
    // A chest a killed run left half-credited comes first, whatever the level.
    if (!ResumeOwedChest() && d.levelIndex + 1 >= gameConfig().Unlock_ClimbEvent_Level) {
        // The chest labels are filled even if the board stays closed. The level test above lets
        // this run from one level index below the unlock value: with an unlock of 20, from index
        // 19.
        if (PopupMountainClimb* board = popupMountainClimb.Get()) board->SetupReward();
        // During a session the new-day mark is left standing, because the board's Open reads it to
        // judge the race and then clears it. Without a session nothing needs it, so it is dropped
        // here.
        if (d.isNewDay_climbEvent) {
            if (d.isInSession) OpenPopupClimbEvent(true);
            else d.isNewDay_climbEvent = false;
        } else if (d.isInSession) {
            CheckResult();
        }
    }
    // Reached on every path, including the one where an owed chest has just started, so the
    // blocker is lifted whatever the check decided.
    if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
}

// Opens the board by itself only if the stored results already decide something; otherwise they
// wait until the player opens it.
void MountainClimbController::CheckResult() {
    if (HasDecisiveResult(gameData(), gameConfig().ClimbEvent_oneShot_levels)) OpenPopupClimbEvent(true);
}

void MountainClimbController::OpenPopupInfo() {
    if (PopupClimbInfo* p = popupInfo.Get(); p && !p->IsOpen()) p->Open({});
}

// The first close of the rules leads on to the entry popup and clears the first-open flag, so
// later closes just return to where the player was.
void MountainClimbController::ClosePopupInfo() {
    if (gameData().isFirstOpenClimbEvent) {
        gameData().isFirstOpenClimbEvent = false;
        OpenPopupEnter();
    }
}

void MountainClimbController::OpenPopupClimbEvent(bool isOpenForResult) {
    PopupMountainClimb* board = popupMountainClimb.Get();
    // One board at a time: a second open would replay the same results twice.
    if (!board || board->IsOpen()) return;
    // The board's Open looks for a std::string holding "true". A bool or a plain character pointer
    // in the std::any would not match that cast and would be read as false.
    board->Open(std::string(isOpenForResult ? "true" : "false"));
}

void MountainClimbController::OpenPopupEnter() {
    if (PopupMountainClimbEnter* p = popupMountainClimb_Enter.Get(); p && !p->IsOpen()) p->Open({});
}

// Returns exactly climb::kOpponents entries with ids from 0. On the board, entry i is shown by
// token i + 1, since token 0 is the player.
std::vector<OpponentClimbData> MountainClimbController::GenerateNewOpponentDatas() {
    std::vector<std::string> names;
    engine::Random& random = engine::Random::Shared();
    for (int i = 0; i < climb::kOpponents; ++i) names.push_back(nameSelector.GetRandomName(random));
    std::vector<OpponentClimbData> out;
    for (int i = 0; i < climb::kOpponents; ++i) out.emplace_back(i, names[static_cast<std::size_t>(i)]);
    return out;
}

void MountainClimbController::OnRewarded(int rank) {
    DataManager* data = DataManager::Ins();
    GameData& d = data->gameData;
    // Two guards against paying twice: the flag covers a second call in the same session, and
    // isInSession covers a call after the data was reset.
    if (isSessionEnded || !d.isInSession) return;
    isSessionEnded = true;
    // Taken and reset in one save: a kill from here on finds the chest owed, never the session.
    d.climbChestOwed = ChestRewards(gameConfig(), rank);
    // Types that cannot be paid are dropped now. No credit would ever erase them, so the list
    // would never become empty and the chest would start again at each check.
    std::erase_if(d.climbChestOwed, [](const MountainClimbReward& r) { return !Payable(r.type); });
    // The skin is stored with the debt because a resumed chest no longer knows its rank.
    d.climbChestSkin = ChestSkin(std::clamp(rank, 0, climb::kChests - 1));
    data->ResetClimbEventData();
    data->SaveData();
    // If the cinematic is absent or busy this does nothing, and the saved debt waits for the next
    // CheckEvent.
    ResumeOwedChest();
}

// Starts the cinematic for whatever is still owed and returns true only if it did. CheckEvent
// relies on that result to leave the rest of the event alone while a chest is being shown.
bool MountainClimbController::ResumeOwedChest() {
    GameData& d = gameData();
    GiftBoxRewardCinematic* show = rewardCinematic.Get();
    if (d.climbChestOwed.empty() || !show || show->IsShowing()) return false;
    show->SetupCinematic(kChestPlacement, 1, d.climbChestSkin);
    // Each credit removes the matching debt and saves right away. If coins and a hammer are owed
    // and the game is killed after the coins, the next run finds only the hammer. The data manager
    // is looked up again inside because the credit can come when this call is long over.
    show->SetCreditListener([](RewardKind kind, int) {
        if (!DataManager::HasInstance()) return;
        DataManager* data = DataManager::Ins();
        std::erase_if(data->gameData.climbChestOwed, [kind](const MountainClimbReward& r) { return Owes(r.type, kind); });
        data->SaveData();
    });
    // The listener erases from the same list this loop walks, so the cinematic is started only
    // after the loop has ended; a credit in between would invalidate the iteration.
    for (const MountainClimbReward& r : d.climbChestOwed) {
        switch (r.type) {
            case MountainClimbRewardType::Coin: show->AddCoin(r.amount); break;
            case MountainClimbRewardType::ExtraHole: show->AddExtraHole(r.amount); break;
            case MountainClimbRewardType::DualBox: show->AddDoubleToolbox(r.amount); break;
            case MountainClimbRewardType::Hammer: show->AddHammer(r.amount); break;
            case MountainClimbRewardType::Magnet: show->AddMagnet(r.amount); break;
            // The amount is in minutes, as RewardText prints it, and is multiplied by 60 here: a
            // reward shown as "+30m" is passed on as 1800.
            case MountainClimbRewardType::Unlimited_Live: show->AddInfiniteLife(r.amount * 60); break;
            default: break;
        }
    }
    show->StartCinematic();
    return true;
}

void MountainClimbController::OpenPopupFail(MountainClimbFailType failType) {
    // The enum is converted to int because PopupFail::Open casts its argument to int; the enum
    // itself would not match and would show the fallback text.
    if (PopupFail* p = popupFail.Get()) p->Open(static_cast<int>(failType));
}

// Only marks the session as ended and opens the notice. The event data is reset and saved by
// PopupFail::Open.
void MountainClimbController::OnPlayerFailed(MountainClimbFailType failType) {
    if (isSessionEnded) return;
    isSessionEnded = true;
    OpenPopupFail(failType);
}

// ---- button ----

void ButtonMountainClimb::SetupActive() {
    const GameData& d = gameData();
    const int unlock = gameConfig().Unlock_ClimbEvent_Level;
    // From the unlock level on, the button stays as long as there is something to do with it: an
    // entry to spend or a running session to look at, even when that session used the last entry.
    gameObject()->SetActive(d.levelIndex >= unlock && (d.enterLeft > 0 || d.isInSession));
    // The pointing hand is limited to the unlock level itself and disappears for good once the
    // rules have been closed for the first time.
    if (engine::GameObject* hand = hand_UI.Get()) hand->SetActive(d.isFirstOpenClimbEvent && d.levelIndex == unlock);
}

void ButtonMountainClimb::Update() {
    if (engine::Text* t = timeLeft_txt.Get()) t->text = DateTimeUtils::TimeDisplay(SecondsToMidnight());
}

void ButtonMountainClimb::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (engine::GameObject* hand = hand_UI.Get()) hand->SetActive(false);
    MountainClimbController* c = MountainClimbController::Ins();
    // The first press shows the rules, whose close opens the entry popup. Later presses go to the
    // board if a session runs, or else to the entry popup.
    if (gameData().isFirstOpenClimbEvent) c->OpenPopupInfo();
    else if (gameData().isInSession) c->OpenPopupClimbEvent(false);
    else c->OpenPopupEnter();
}

// ---- rules, entry and fail popups ----

void PopupClimbInfo::Close() {
    // Without this test a second close would run ClosePopupInfo again for a popup that is already
    // gone.
    if (!IsOpen()) return;
    PopupBase::Close();
    MountainClimbController::Ins()->ClosePopupInfo();
}

void PopupMountainClimbEnter::Open(const std::any& args) {
    PopupBase::Open(args);
    GameData& d = gameData();
    if (engine::Text* t = enter_count_left_txt.Get())
        t->text = std::to_string(d.enterLeft) + "/" + std::to_string(gameConfig().ClimbEvent_MaxJoin_Count) + " Available";
    // Rearms OnRewarded and OnPlayerFailed, which both ignore calls while this flag is set.
    MountainClimbController::Ins()->isSessionEnded = false;
    if (engine::GameObject* g = Ui_group.Get()) g->SetActive(true);
    if (engine::Text* t = findOpponent_txt.Get()) t->gameObject()->SetActive(false);
    inCreasing = false;
    initValue = 0;
    // Leftovers of an earlier race are cleared before a new entry; a session that is still running
    // keeps its progress.
    if (!d.isInSession) DataManager::Ins()->ResetClimbEventData();
}

void PopupMountainClimbEnter::Update() {
    if (engine::Text* t = timeLeft_txt.Get()) t->text = "Ends in " + DateTimeUtils::TimeDisplay(SecondsToMidnight());
    if (!inCreasing) return;
    // The counter climbs to 10 at a rate drawn anew each frame, between 5 and 10 per second, so
    // the search lasts roughly one to two seconds. A long frame can overshoot, for example from
    // 9.9 to 12.3, and the text below is capped at 10 for that reason.
    if (initValue < 10) initValue += engine::Time::deltaTime() * static_cast<float>(engine::Random::Shared().Range(5, 10));
    if (engine::Text* t = findOpponent_txt.Get())
        t->text = "Waiting for opponents: " + std::to_string(std::min(10, static_cast<int>(initValue))) + "/10";
    if (initValue >= 10) {
        // Cleared before EnterEvent so that the entry is taken once and not again on the next
        // frame.
        inCreasing = false;
        EnterEvent();
    }
}

void PopupMountainClimbEnter::EnterButton() {
    // Only starts the search; the entry is charged in EnterEvent when the counter is full. Hiding
    // the group also removes the "Later" button, which is part of it.
    if (inCreasing || gameData().enterLeft <= 0 || gameData().isInSession) return;
    inCreasing = true;
    if (engine::GameObject* g = Ui_group.Get()) g->SetActive(false);
    if (engine::Text* t = findOpponent_txt.Get()) t->gameObject()->SetActive(true);
}

void PopupMountainClimbEnter::EnterEvent() {
    DataManager* data = DataManager::Ins();
    GameData& d = data->gameData;
    // A day that began while the search ran is settled first, so this entry is today's.
    ApplyInAppDayChange(d, Now());
    // Checked again although EnterButton did so, because the day change just applied may have
    // altered both values.
    if (d.enterLeft <= 0 || d.isInSession) {
        Close();
        return;
    }
    d.enterLeft -= 1;
    d.isInSession = true;
    // A session started now belongs to today: no earlier day's mark may end it.
    d.isNewDay_climbEvent = false;
    // Entry and session are saved together before play begins, so a kill during the level cannot
    // give the entry back or lose the session.
    data->SaveData();
    // Keeps the controller's Update from opening the board over the level that is about to start.
    // The next CheckEvent lifts it.
    MountainClimbController::Ins()->blockOpenEvent = true;
    Close();
    if (ButtonPlay* play = engine::Engine::Current().FindObjectOfType<ButtonPlay>()) play->OnClick();
}

void PopupFail::Open(const std::any& args) {
    PopupBase::Open(args);
    int type = -1;
    if (const int* v = std::any_cast<int>(&args)) type = *v;
    // Types 0 and 1 have their own text; everything else, including the -1 left by an argument
    // that is not an int, shows the third.
    const int shown = type == 0 ? 0 : type == 1 ? 1 : 2;
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* g = fail_descriptions[static_cast<std::size_t>(i)].Get()) g->SetActive(i == shown);
    // The session is wiped as the notice opens, not when it is dismissed, so a kill while it is on
    // screen does not bring the lost race back.
    DataManager::Ins()->ResetClimbEventData();
    DataManager::Ins()->SaveData();
}

// ---- board ----

Vector2 PopupMountainClimb::TokenPosition(int index, int step, int yOffset, int rank) const {
    // A rank of 0 or more selects a chest and the step is ignored; a negative rank selects the
    // step. Both are clamped to the end of their arrays.
    const Vector2 base = rank >= 0 ? list_chest[static_cast<std::size_t>(std::min(rank, climb::kChests - 1))]
                                   : list_base[static_cast<std::size_t>(std::clamp(step, 0, climb::kTopStep))];
    // Spreads tokens that share a spot by 10 units per index: the player stands 50 to the right of
    // the base, token 5 right on it and token 9 is 40 to the left.
    return {base.x + 50.0f - 10.0f * static_cast<float>(index), base.y + static_cast<float>(yOffset)};
}

// Returns an empty string for types that cannot be paid, which SetupReward takes as a sign to
// leave the line out.
std::string PopupMountainClimb::RewardText(const MountainClimbReward& reward) {
    if (reward.type == MountainClimbRewardType::Unlimited_Live) return "+" + std::to_string(reward.amount) + "m";
    if (!Payable(reward.type)) return {};
    return "x" + std::to_string(reward.amount);
}

// Writes one line per reward under each chest. With 100 coins and 30 minutes of lives the label
// reads "x100 Coins" and below it "+30m Lives".
void PopupMountainClimb::SetupReward() {
    for (int rank = 0; rank < climb::kChests; ++rank) {
        engine::Text* label = chestLabels[static_cast<std::size_t>(rank)].Get();
        if (!label) continue;
        std::string text;
        for (const MountainClimbReward& r : ChestRewards(gameConfig(), rank)) {
            const std::string part = RewardText(r);
            if (part.empty()) continue;
            if (!text.empty()) text += "\n";
            text += part + " " + RewardWord(r.type);
        }
        label->text = text;
    }
}

// Puts the tokens where the saved record has them, before any pending result is replayed. It
// indexes opponentsData directly, so Open makes sure of the right number of opponents first.
void PopupMountainClimb::PlaceTokens() {
    const GameData& d = gameData();
    // The order in rewarded_participant_id is the finishing order, with 0 for the player. For the
    // list {4, 0}, opponent token 4 gets chest 0 and the player chest 1. Anyone absent, or beyond
    // the last chest, gets -1 and stands on a step.
    const auto rankOf = [&d](int index) {
        const auto& list = d.rewarded_participant_id;
        const auto it = std::find(list.begin(), list.end(), index);
        const int rank = it == list.end() ? -1 : static_cast<int>(it - list.begin());
        return rank < climb::kChests ? rank : -1;
    };
    for (int i = 0; i <= climb::kOpponents; ++i) {
        ClimbToken& t = tokens[static_cast<std::size_t>(i)];
        engine::RectTransform* rect = t.rect.Get();
        if (!rect) continue;
        t.index = i;
        // A negative moveStart means the token is at rest; Update leaves such a token alone.
        t.moveStart = -1;
        t.falling = false;
        if (i == 0) {
            t.currentStep = d.userPosition;
            t.isFailed = false;
        } else {
            const OpponentClimbData& o = d.opponentsData[static_cast<std::size_t>(i - 1)];
            t.currentStep = o.opponentPosition;
            t.isFailed = o.isFailed;
            if (engine::Image* img = rect->GetComponent<engine::Image>()) {
                const AvatarSprite& a = AvatarSprite_SO::Default().At(o.opponentAvatarIndex);
                img->SetGradient(Palette::Lighter(a.color, 0.3f), a.color);
            }
        }
        rect->gameObject()->SetActive(!t.isFailed);
        t.y_offset = engine::Random::Shared().Range(-10, 50);
        rect->SetAnchoredPosition(TokenPosition(i, t.currentStep, t.y_offset, rankOf(i)));
    }
}

void PopupMountainClimb::Open(const std::any& args) {
    if (IsOpen()) return;
    PopupBase::Open(args);
    GameData& d = gameData();
    // A list of any other size, such as an empty one in a new session, is replaced by fresh
    // opponents. This has to precede PlaceTokens and the race, which both need the full list.
    if (d.opponentsData.size() != static_cast<std::size_t>(climb::kOpponents))
        d.opponentsData = MountainClimbController::Ins()->GenerateNewOpponentDatas();
    // The mark counts only while no entry of the day has been used. It has to be read before the
    // next line clears it.
    isNewDay = d.isNewDay_climbEvent && d.enterLeft == climb::kEntriesPerDay;
    d.isNewDay_climbEvent = false;
    // The pointer form of any_cast gives null for another type instead of throwing, so an odd
    // argument just means no result board.
    const std::string* text = std::any_cast<std::string>(&args);
    isResulting = text && *text == "true";
    SetupReward();
    PlaceTokens();
    StartReplay();
}

void PopupMountainClimb::StartReplay() {
    const GameData& d = gameData();
    // Nothing pending: the way out shows at once. A result board keeps it until its end.
    if (engine::GameObject* c = closeButton.Get()) c->SetActive(d.levelEnded_count == 0 && d.levelResults.empty());
    // The whole race is worked out here, from a record that stays unchanged. Update only plays its
    // moves, and Finish stores the outcome.
    race = ClimbRace::Run(d, gameConfig().ClimbEvent_oneShot_levels, climb::kOpponentWinRates, isNewDay,
                          engine::Random::Shared());
    clock = 0;
    nextMove.fill(0);
    replaying = true;
    decided = false;
}

void PopupMountainClimb::Update() {
    if (!IsOpen() || !replaying) return;
    clock += engine::Time::deltaTime();
    for (int i = 0; i <= climb::kOpponents; ++i) {
        ClimbToken& t = tokens[static_cast<std::size_t>(i)];
        engine::RectTransform* rect = t.rect.Get();
        if (!rect) continue;
        const auto& moves = race.moves[static_cast<std::size_t>(i)];
        std::size_t& next = nextMove[static_cast<std::size_t>(i)];
        // Starts every move that is due, which needs the list sorted by time. When a long frame
        // makes two due at once, the token skips the first and jumps from its present position
        // straight to the target of the second.
        while (next < moves.size() && moves[next].time <= clock) {
            const ClimbMove& m = moves[next++];
            t.from = rect->AnchoredPosition();
            // Uses the planned time instead of the clock, so a move picked up late is already
            // partly done and the replay does not fall behind.
            t.moveStart = m.time;
            t.falling = m.kind == ClimbMove::Kind::Fall;
            if (t.falling) {
                t.to = {t.from.x, t.from.y - 260};
                AudioManager::Ins()->PlaySound(SoundId::Click, 60);
            } else {
                t.y_offset = engine::Random::Shared().Range(-10, 50);
                const bool chest = m.kind == ClimbMove::Kind::TakeChest;
                // For a chest move, step carries the chest's rank, so it must not overwrite the
                // step the token stood on.
                if (!chest) t.currentStep = m.step;
                t.to = TokenPosition(i, t.currentStep, t.y_offset, chest ? m.step : -1);
            }
        }
        if (t.moveStart < 0) continue;
        const float f = std::clamp((clock - t.moveStart) / climb::kJumpTime, 0.0f, 1.0f);
        // A straight line from start to target. The jump added below is a parabola that is zero at
        // both ends: 75 at a quarter of the way and 100 at the middle.
        Vector2 p{t.from.x + (t.to.x - t.from.x) * f, t.from.y + (t.to.y - t.from.y) * f};
        if (!t.falling) p.y += 100.0f * 4.0f * f * (1.0f - f);  // one jump, 100 high
        rect->SetAnchoredPosition(p);
        // Ends on a full turn, so a fallen token is upright again when it is reused.
        if (t.falling) rect->transform().SetLocalEulerAngles({0, 0, 360.0f * f});
        if (f >= 1.0f) {
            t.moveStart = -1;
            if (t.falling) {
                t.isFailed = true;
                rect->gameObject()->SetActive(false);
            }
        }
    }
    MountainClimbController* c = MountainClimbController::Ins();
    // The outcome is reported once, at its own time, while other tokens may still be moving. The
    // handlers may reset the saved data at this point; the playback does not mind, as it reads
    // only the race.
    if (!decided && race.outcome != ClimbRace::Outcome::None && clock >= race.outcomeTime) {
        decided = true;
        if (race.outcome == ClimbRace::Outcome::Paid) c->OnRewarded(race.rank);
        else c->OnPlayerFailed(race.failType);
    }
    // Waits for both the last move and the outcome, so Finish never runs before a decided race has
    // been reported.
    if (clock >= std::max(race.endTime, race.outcome == ClimbRace::Outcome::None ? 0.0f : race.outcomeTime)) Finish();
}

void PopupMountainClimb::Finish() {
    replaying = false;
    GameData& d = gameData();
    // Only an undecided race is written back. After a decided one the session data has been reset,
    // and storing the positions would revive the finished race.
    if (race.outcome == ClimbRace::Outcome::None && d.isInSession) {
        // The replayed race becomes the record in one step.
        d.userPosition = race.userPosition;
        // The results are consumed together with the counter below; if they stayed, the next
        // opening would replay the same levels on top of the new positions.
        d.levelResults.clear();
        d.opponentsData = race.opponents;
        d.rewarded_participant_id = race.rewarded;
        d.levelEnded_count = 0;
        DataManager::Ins()->SaveData();
    }
    // Every board offers a way out at its end: a decided race has ended the session.
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(true);
}

void PopupMountainClimb::InfoButton() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    MountainClimbController::Ins()->OpenPopupInfo();
}

void PopupMountainClimb::CloseButton() {
    // Ignored during a replay, as leaving then would skip Finish and the record it stores.
    if (replaying) return;
    // The race may have just ended the session, so the home button is judged again and hides if no
    // entry is left.
    if (ButtonMountainClimb* b = MountainClimbController::Ins()->buttonClimb.Get()) b->SetupActive();
    Close();
}

// Feeds in one won level as if it had just been played and replays at once from where the tokens
// stand. Refused during a replay, since the race under way would be replaced.
void PopupMountainClimb::WinStep() {
    if (!IsOpen() || replaying || !gameData().isInSession) return;
    gameData().levelResults.push_back(true);
    gameData().levelEnded_count = GameData::AddCount(gameData().levelEnded_count, 1);
    StartReplay();
}

void PopupMountainClimb::LoseStep() {
    if (!IsOpen() || replaying || !gameData().isInSession) return;
    gameData().levelResults.push_back(false);
    gameData().levelEnded_count = GameData::AddCount(gameData().levelEnded_count, 1);
    StartReplay();
}

void PopupMountainClimb::ReachTop(int rank) {
    if (!IsOpen() || replaying || !gameData().isInSession) return;
    // With a valid rank the step passed here has no effect: the token goes straight to its chest,
    // without a replay.
    if (engine::RectTransform* r = tokens[0].rect.Get()) r->SetAnchoredPosition(TokenPosition(0, 10, 0, rank));
    MountainClimbController::Ins()->OnRewarded(rank);
}

// ---- building ----

MountainClimbController* MountainClimbController::Build(engine::GameObject* root, engine::Button* button,
                                                        GiftBoxRewardCinematic* show) {
    auto* c = engine::GameObject::Create("MountainClimbController", root)->AddComponent<MountainClimbController>();
    c->rewardCinematic = engine::HandleOf(show);

    // The home button.
    if (button) {
        // Without a button the rest is still built and buttonClimb stays empty, which its users
        // test for.
        auto* b = button->gameObject()->AddComponent<ButtonMountainClimb>();
        // Earlier listeners are removed so that a press runs only the climb's own handler.
        button->onClick.RemoveAllListeners();
        Bind(button, b, [](ButtonMountainClimb* m) { m->OnClick(); });
        // Above the disc: the caption stands under it, and the pass button right below that.
        engine::Text* time = Label(button->gameObject(), "", 30, {0, 112}, {230, 40}, Color::White());
        time->gameObject()->name = "ClimbTimeLeft";
        engine::Image* hand = UiFactory::CreateSprite(button->gameObject(), "play", {90, 90});
        hand->rectTransform()->Place(Anchor::Top, {0, 70}, {90, 90});
        hand->transform().SetLocalEulerAngles({0, 0, -90});
        // The hand overlaps the button and must not take the press meant for it.
        hand->raycastTarget = false;
        hand->gameObject()->name = "ClimbHand";
        b->timeLeft_txt = engine::HandleOf(time);
        b->hand_UI = engine::HandleOf(hand->gameObject());
        c->buttonClimb = engine::HandleOf(b);
    }

    // The board.
    auto* board = PopupBase::Create<PopupMountainClimb>(root, "PopupMountainClimb");
    board->animated = false;
    engine::GameObject* content = board->Content()->gameObject();
    engine::Image* panel = UiFactory::CreateImage(content, "Mountain", Color::Hex(0x5B8FD9), {980, 1560}, 40);
    panel->SetGradient(Color::Hex(0x8EC5FF), Color::Hex(0x3C6FB8));
    panel->rectTransform()->Place(Anchor::Center, {0, 0}, {980, 1560});
    engine::GameObject* m = panel->gameObject();
    Label(m, "Mountain Climb", 64, {0, 700}, {700, 90});
    for (int s = 0; s <= climb::kTopStep; ++s) {
        // Steps rise by 99 from -600 and alternate between left and right, with the top in the
        // middle: step 3 lies at x 190, y -303. TokenPosition uses these same points.
        const float y = -600.0f + 99.0f * static_cast<float>(s);
        const float x = s == climb::kTopStep ? 0.0f : (s % 2 == 0 ? -190.0f : 190.0f);
        board->list_base[static_cast<std::size_t>(s)] = {x, y};
    }
    for (int s = 0; s <= climb::kTopStep; ++s) {
        const Vector2 at = board->list_base[static_cast<std::size_t>(s)];
        const bool oneShot = IsOneShotStep(s);
        engine::Image* step = UiFactory::CreateImage(m, "Step" + std::to_string(s),
                                                     oneShot ? Palette::ScrewRed : Color::Hex(0x8A6A4A), {300, 34}, 17);
        // The bar is drawn 40 below the step's point, so a token centred on the point appears to
        // stand on it.
        step->rectTransform()->Place(Anchor::Center, {at.x, at.y - 40}, {300, 34});
        step->raycastTarget = false;
        // The top's label stands left of its step: the tokens arrive from the right.
        Label(m, s == climb::kTopStep ? "Top" : std::to_string(s), 34, {at.x + (at.x <= 0 ? -190.0f : 190.0f), at.y - 40},
              {80, 44});
    }
    for (int r = 0; r < climb::kChests; ++r) {
        // Chests 0, 1 and 2 are spaced 300 apart at x -300, 0 and 300. The labels of the outer two
        // are moved 20 towards the middle.
        const Vector2 at{-300.0f + 300.0f * static_cast<float>(r), 590.0f};
        board->list_chest[static_cast<std::size_t>(r)] = at;
        engine::Image* chest = UiFactory::CreateSprite(m, "chest_" + std::to_string(ChestSkin(r) == 6 ? 5 : ChestSkin(r) - 1),
                                                       {130, 130});
        chest->rectTransform()->Place(Anchor::Center, {at.x, at.y}, {130, 130});
        chest->raycastTarget = false;
        engine::Text* label = Label(m, "", 28, {at.x + (r == 1 ? 0.0f : (r == 0 ? 20.0f : -20.0f)), at.y - 120}, {250, 110});
        label->gameObject()->name = "ChestReward" + std::to_string(r);
        board->chestLabels[static_cast<std::size_t>(r)] = engine::HandleOf(label);
    }
    // Has the size and centre of the panel, so the step and chest points can be used as token
    // positions without conversion.
    engine::RectTransform* layer = UiFactory::CreateRect(m, "Tokens", {980, 1560});
    layer->Place(Anchor::Center, {0, 0}, {980, 1560});
    board->tokenLayer = engine::HandleOf(layer);
    for (int i = climb::kOpponents; i >= 0; --i) {
        const float size = i == 0 ? 84.0f : 62.0f;
        engine::Image* token = UiFactory::CreateImage(layer->gameObject(), i == 0 ? "PlayerToken" : "Opponent" + std::to_string(i),
                                                      Palette::ScrewYellow, {size, size});
        token->shape = engine::ImageShape::Ellipse;
        token->outlineWidth = i == 0 ? 7.0f : 4.0f;
        token->outlineColor = i == 0 ? Palette::ScrewRed : Color::White();
        token->raycastTarget = false;
        token->rectTransform()->Place(Anchor::Center, {0, 0}, {size, size});
        if (i == 0) Label(token->gameObject(), "You", 28, {0, 0}, {76, 40}, Color::Hex(0x3A2A10));
        board->tokens[static_cast<std::size_t>(i)].rect = engine::HandleOf(token->rectTransform());
    }
    engine::Button* close = ClimbButton(m, "ClimbClose", "Close", engine::ButtonLook::Green, {0, -720}, {380, 110});
    Bind(close, board, [](PopupMountainClimb* p) { p->CloseButton(); });
    board->closeButton = engine::HandleOf(close->gameObject());
    engine::Button* info = ClimbButton(m, "ClimbInfoButton", "?", engine::ButtonLook::Blue, {400, 700}, {100, 100});
    Bind(info, board, [](PopupMountainClimb* p) { p->InfoButton(); });
    board->gameObject()->SetActive(false);
    c->popupMountainClimb = engine::HandleOf(board);

    // The entry popup.
    auto* enter = PopupBase::Create<PopupMountainClimbEnter>(root, "PopupMountainClimbEnter");
    engine::Image* ep = UiFactory::CreatePanel(enter->Content()->gameObject(), {900, 900});
    ep->rectTransform()->Place(Anchor::Center, {0, 0}, {900, 900});
    UiFactory::CreateHeader(ep->gameObject(), "Mountain Climb");
    Label(ep->gameObject(), "Race nine players to the top!", 44, {0, 200}, {800, 70}, engine::UiColors::Ink);
    enter->timeLeft_txt = engine::HandleOf(Label(ep->gameObject(), "", 40, {0, 120}, {700, 60}, engine::UiColors::Ink));
    engine::RectTransform* group = UiFactory::CreateRect(ep->gameObject(), "EntryControls", {900, 400});
    group->Place(Anchor::Center, {0, -150}, {900, 400});
    enter->enter_count_left_txt = engine::HandleOf(Label(group->gameObject(), "", 44, {0, 130}, {600, 64}, engine::UiColors::Ink));
    engine::Button* go = ClimbButton(group->gameObject(), "ClimbEnter", "Enter", engine::ButtonLook::Green, {0, -20});
    Bind(go, enter, [](PopupMountainClimbEnter* p) { p->EnterButton(); });
    engine::Button* leave = ClimbButton(group->gameObject(), "ClimbEnterClose", "Later", engine::ButtonLook::Blue, {0, -170},
                                        {300, 110});
    Bind(leave, enter, [](PopupMountainClimbEnter* p) { p->CloseButton(); });
    enter->Ui_group = engine::HandleOf(group->gameObject());
    // A child of the panel and not of the group, so it stays visible when EnterButton hides the
    // controls.
    engine::Text* search = Label(ep->gameObject(), "", 48, {0, -100}, {800, 80}, engine::UiColors::Ink);
    search->gameObject()->name = "ClimbSearch";
    search->gameObject()->SetActive(false);
    enter->findOpponent_txt = engine::HandleOf(search);
    enter->gameObject()->SetActive(false);
    c->popupMountainClimb_Enter = engine::HandleOf(enter);

    // The rules panel.
    auto* infoPopup = PopupBase::Create<PopupClimbInfo>(root, "PopupClimbInfo");
    engine::Image* ip = UiFactory::CreatePanel(infoPopup->Content()->gameObject(), {900, 980});
    ip->rectTransform()->Place(Anchor::Center, {0, 0}, {900, 980});
    UiFactory::CreateHeader(ip->gameObject(), "How to climb");
    engine::Text* rules = Label(ip->gameObject(), PopupClimbInfo::kRules, 38, {0, 20}, {800, 560}, engine::UiColors::Ink);
    rules->wrap = true;
    engine::Button* ok = ClimbButton(ip->gameObject(), "ClimbInfoClose", "Got it", engine::ButtonLook::Green, {0, -360});
    // Goes to the overridden Close, which also carries the first-time player on to the entry
    // popup.
    Bind(ok, infoPopup, [](PopupClimbInfo* p) { p->Close(); });
    infoPopup->gameObject()->SetActive(false);
    c->popupInfo = engine::HandleOf(infoPopup);

    // The fail notice.
    auto* fail = PopupBase::Create<PopupFail>(root, "PopupClimbFail");
    engine::Image* fp = UiFactory::CreatePanel(fail->Content()->gameObject(), {900, 700});
    fp->rectTransform()->Place(Anchor::Center, {0, 0}, {900, 700});
    UiFactory::CreateHeader(fp->gameObject(), "Climb over");
    // The order has to match the indices PopupFail::Open picks from the fail type.
    const char* texts[] = {PopupFail::kOutTop, PopupFail::kOneShot, PopupFail::kNewDay};
    for (int i = 0; i < 3; ++i) {
        engine::Text* t = Label(fp->gameObject(), texts[i], 44, {0, 40}, {800, 260}, engine::UiColors::Ink);
        t->wrap = true;
        t->gameObject()->name = "FailDescription" + std::to_string(i + 1);
        fail->fail_descriptions[static_cast<std::size_t>(i)] = engine::HandleOf(t->gameObject());
    }
    engine::Button* cont = ClimbButton(fp->gameObject(), "ClimbFailContinue", "Continue", engine::ButtonLook::Green, {0, -230});
    Bind(cont, fail, [](PopupFail* p) { p->ContinueButton(); });
    fail->gameObject()->SetActive(false);
    c->popupFail = engine::HandleOf(fail);
    return c;
}

std::shared_ptr<ClimbHook> MakeClimbHook() { return std::make_shared<MountainClimbHook>(); }

void MountainClimbHook::CheckEvent() {
    // Only a home scene that has the climb's objects runs its check; Ins() would make a bare one.
    if (auto* c = engine::Engine::Current().FindObjectOfType<MountainClimbController>()) c->CheckEvent();
    else ClimbHook::CheckEvent();
}

}  // namespace glasspin
