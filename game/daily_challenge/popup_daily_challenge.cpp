/*
 * Shows the current month as a grid of days, with a track of reward sets filled by the number of
 * days won. Open fixes whether the explanation is due, and Start then rolls the month over, sets
 * up the track and builds the grid. The dc_calendar functions hold the rules as plain
 * calculations, and the popup turns their answers into cells, buttons and fill. Selecting a day
 * swaps the action button, and playing stores the day before loading the challenge scene.
 * TrackRoutine pays out reached sets one at a time through the saved owed list, and trackDone
 * blocks play and close taps until it ends.
 */
#include "game/daily_challenge/popup_daily_challenge.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/button_bind.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;
using engine::Vector2;

// Seven columns of 118 make a grid 826 wide, and six rows of 108 make it 648 high. Six rows cover
// the longest case: 6 blanks plus 31 days is 37 cells, whose last one lands in row index 5.
constexpr float kCell = 118;
constexpr float kRow = 108;
constexpr float kTrackWidth = 760;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }
void Click() { AudioManager::Ins()->PlaySound(SoundId::Click, 100); }

// Days are stored as plain day numbers, with no month, so the list has to belong to the month on
// show. Its size also serves as the win count for the track, so a duplicate entry would count as
// an extra win.
bool Won(const GameData& data, int day) {
    return std::find(data.dcCompletedDays.begin(), data.dcCompletedDays.end(), day) != data.dcCompletedDays.end();
}

// Icons are built from the config, but they are indexed together with the config's sets later.
// Taking the smaller size keeps an index below this count valid in both lists.
int IconCount(const PopupDailyChallenge& popup) {
    return std::min(static_cast<int>(popup.rewards.size()), static_cast<int>(gameConfig().dcRewards.size()));
}

const char* SpriteOf(DCRewardType type) {
    switch (type) {
        case DCRewardType::Coin: return "coin";
        case DCRewardType::ExtraHole: return "booster_extra_hole";
        case DCRewardType::Hammer: return "booster_hammer";
        case DCRewardType::DoubleToolbox: return "booster_double_toolbox";
        case DCRewardType::Magnet: return "booster_magnet";
        default: return "";
    }
}

// A range test, so it relies on the payable types lying between Coin and Magnet in the enum. A new
// type has to fall inside that range and also get a case in SpriteOf, Pays and CollectReward;
// without the Pays case its entry would stay owed after being credited.
bool IsKnown(DCRewardType type) { return type >= DCRewardType::Coin && type <= DCRewardType::Magnet; }

// Links the saved reward type to the kind the gift-box show reports when it credits something. An
// unknown type matches no kind, so a credit cannot clear it.
bool Pays(DCRewardType owed, RewardKind kind) {
    switch (owed) {
        case DCRewardType::Coin: return kind == RewardKind::Coin;
        case DCRewardType::ExtraHole: return kind == RewardKind::ExtraHole;
        case DCRewardType::Hammer: return kind == RewardKind::Hammer;
        case DCRewardType::DoubleToolbox: return kind == RewardKind::DoubleToolbox;
        case DCRewardType::Magnet: return kind == RewardKind::Magnet;
        default: return false;
    }
}

// A cell's check mark: a green disc with a star.
engine::Image* Check(engine::GameObject* parent, float size) {
    engine::Image* disc = UiFactory::CreateImage(parent, "Check", Palette::ButtonGreen, {size, size});
    disc->shape = engine::ImageShape::Ellipse;
    disc->outlineWidth = 5;
    disc->outlineColor = Color::White();
    // The disc and its star ignore pointer hits, so a tap on the mark still reaches the day cell
    // or track icon under it.
    disc->raycastTarget = false;
    engine::Image* star = UiFactory::CreateSprite(disc->gameObject(), "star", {size * 0.62f, size * 0.62f});
    star->raycastTarget = false;
    return disc;
}

}  // namespace

// ---- rules ----

namespace dc_calendar {

// The result is used directly as the count of empty cells before day 1, so DayOfWeek has to number
// Sunday as 0 to agree with the Sunday-first header. A month starting on a Wednesday then gets 3
// blanks.
int LeadingBlanks(int year, int month) {
    return static_cast<int>(engine::DateTime(year, month, 1).DayOfWeek());
}

// The order of the tests decides the result. With today at 10 and the free play left, day 10 gives
// Play even if won; once the free play is used it gives Finished if won and PlayAd if not. Day 7
// gives Finished or PlayAd by the same test, and day 11 gives None.
Action ActionFor(int day, int today, const GameData& data) {
    if (day > today) return Action::None;
    // The free play comes first: today offers it even when already won.
    if (day == today && data.isDCFreeAvailable) return Action::Play;
    if (Won(data, day)) return Action::Finished;
    return Action::PlayAd;
}

std::vector<DayCell> MonthDays(engine::DateTime today, const GameData& data) {
    std::vector<DayCell> out;
    const int n = engine::DateTime::DaysInMonth(today.Year(), today.Month());
    for (int d = 1; d <= n; ++d) {
        DayCell c;
        c.day = d;
        c.today = d == today.Day();
        c.freeBadge = c.today && data.isDCFreeAvailable;
        c.finished = Won(data, d);
        // A day in the win list is shown as finished even if it lies after today, so finished and
        // future exclude each other. Its action is still None in that case, because ActionFor
        // tests the date first.
        c.future = !c.finished && d > today.Day();
        c.action = ActionFor(d, today.Day(), data);
        out.push_back(c);
    }
    return out;
}

// Returns a count, so the highest reached index is the result minus one. With thresholds 5, 10 and
// 20, three icons and 12 wins, it returns 2. Counting stops at the first threshold not met, so the
// sets are expected in ascending order.
int ReachedSets(int won, const std::vector<DCRewardSetConfig>& sets, int icons) {
    int i = 0;
    while (i < icons && i < static_cast<int>(sets.size()) && won >= sets[static_cast<std::size_t>(i)].winAmount) ++i;
    return i;
}

// Gives each set an equal share of the bar, whatever its threshold, because the icons are evenly
// spaced. With thresholds 5, 10 and 20 and 7 wins, the first share is full (1/3) and the second is
// 2/5 full (0.4/3), so the fill is about 0.467.
float TrackFill(int won, const std::vector<DCRewardSetConfig>& sets) {
    const int count = static_cast<int>(sets.size());
    if (count == 0) return 0;
    float fill = 0;
    int from = 0;
    for (int j = 0; j < count; ++j) {
        const int to = sets[static_cast<std::size_t>(j)].winAmount;
        const int span = to - from;
        if (won >= to) {
            fill += 1.0f / static_cast<float>(count);
        } else {
            // The wins past the previous threshold, as a part of the gap to this one. The test on
            // span keeps a zero gap from being a divisor.
            if (span > 0) fill += (static_cast<float>(won - from) / static_cast<float>(span)) / static_cast<float>(count);
            break;
        }
        from = to;
    }
    // Adding up rounded shares such as 1/3 can drift slightly from 1, so the sum is clamped to the
    // range a fill amount uses.
    return std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace dc_calendar

// ---- day cell ----

void DCDay::OnInit(int d, PopupDailyChallenge* owner) {
    // The owner is kept as a handle and looked up again at each click, so a cell whose popup is
    // gone does nothing. The number is written through dayTmp, which has to be set before this
    // call.
    day = d;
    popup = engine::HandleOf(owner);
    if (engine::Text* t = dayTmp.Get()) t->text = std::to_string(d);
}

void DCDay::SetFree() {
    engine::Image* badge = UiFactory::CreateImage(gameObject(), "FreeBadge", Palette::ButtonGreen, {92, 40}, 20);
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::Bottom, {0, -6}, {92, 40});
    engine::Text* t = UiFactory::CreateTitle(badge->gameObject(), "FREE", 26, {90, 38});
    t->raycastTarget = false;
}

void DCDay::SetFinished() {
    engine::Image* check = Check(gameObject(), 54);
    check->rectTransform()->Place(Anchor::TopRight, {6, 6}, {54, 54});
    check->gameObject()->name = "Finished";
}

void DCDay::SetFuture() {
    // Besides the look, this flag makes Click and SelectDay ignore the cell and tells OnDeselect
    // which colors to restore.
    isFuture = true;
    if (engine::Image* bg = backgroundImage.Get()) bg->color = futureSprite;
    if (engine::Text* t = dayTmp.Get()) t->color = engine::UiColors::MutedInk;
}

void DCDay::OnSelect() {
    if (engine::Image* bg = backgroundImage.Get()) bg->color = selectedSprite;
    if (engine::Text* t = dayTmp.Get()) t->color = Color::White();
}

void DCDay::OnDeselect() {
    if (engine::Image* bg = backgroundImage.Get()) bg->color = isFuture ? futureSprite : normalSprite;
    if (engine::Text* t = dayTmp.Get()) t->color = isFuture ? engine::UiColors::MutedInk : engine::UiColors::Ink;
}

void DCDay::OnPointerClick(engine::PointerEventData&) { Click(); }

void DCDay::Click() {
    if (isFuture) return;
    if (PopupDailyChallenge* p = popup.Get()) p->SelectDay(this);
}

// ---- track icon ----

void DCRewardDisplay::Collected() {
    if (engine::RectTransform* c = checkTransform.Get()) {
        c->gameObject()->SetActive(true);
        c->transform().SetLocalScale({1, 1, 1});
    }
    if (engine::RectTransform* r = rewardTransform.Get()) r->gameObject()->SetActive(false);
}

void DCRewardDisplay::Collecting() {
    if (engine::RectTransform* r = rewardTransform.Get()) engine::Tween::Scale(r->transform(), 0.0f, 0.25f);
    if (engine::RectTransform* c = checkTransform.Get()) {
        c->gameObject()->SetActive(true);
        // The check was built at full scale, so it is set to zero before the pop-in starts.
        // Without this the tween would run from 1 to 1 and show no movement.
        c->transform().SetLocalScale({0, 0, 1});
        engine::Tween::Scale(c->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
}

void DCRewardDisplay::OnClickReward() {
    engine::RectTransform* bubble = bubbleTransform.Get();
    if (!bubble) return;
    // A bubble may still be shrinking or waiting to hide from an earlier tap. Dropping both the
    // tween and the old timer gives the new tap its full three seconds and keeps the old hide from
    // cutting it short.
    engine::Tween::Kill(bubble->gameObject());
    if (resetRoutine.IsRunning()) StopRoutine(resetRoutine);
    bubble->gameObject()->SetActive(true);
    engine::Tween::Scale(bubble->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    resetRoutine = StartRoutine(HideLater(this));
}

engine::Routine DCRewardDisplay::HideLater(DCRewardDisplay* self) {
    co_await engine::Seconds(3.0);
    if (engine::RectTransform* b = self->bubbleTransform.Get()) engine::Tween::Scale(b->transform(), 0.0f, 0.25f);
}

// Puts the bubble back to its closed state, so an icon disabled while its bubble is open or in
// mid-tween does not come back with it partly shown.
void DCRewardDisplay::OnDisable() {
    if (engine::RectTransform* b = bubbleTransform.Get()) {
        engine::Tween::Kill(b->gameObject());
        b->transform().SetLocalScale({0, 0, 1});
    }
    if (resetRoutine.IsRunning()) StopRoutine(resetRoutine);
}

// ---- the calendar ----

PopupDailyChallenge* PopupDailyChallenge::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupDailyChallenge>(parent, "PopupDailyChallenge");
    popup->destroyOnClose = true;
    popup->animated = false;
    // CollectReward fades this backdrop out and scales popupTransform down while the gift-box show
    // plays, then brings both back.
    popup->backgroundImage = engine::HandleOf(popup->Dimmer());
    engine::GameObject* content = popup->Content()->gameObject();

    // The first-time explanation.
    engine::Image* tut = UiFactory::CreatePanel(content, {880, 900});
    tut->gameObject()->name = "Tutorial";
    UiFactory::CreateHeader(tut->gameObject(), "Daily Challenge");
    engine::Text* tutText = UiFactory::CreateText(tut->gameObject(),
        "A new puzzle every day. Today's is free; missed days can be played after an ad.\n\n"
        "Win days to fill the month's track and open its chests.", 46, engine::UiColors::Ink, {760, 460});
    tutText->wrap = true;
    tutText->autoFit = true;
    tutText->rectTransform()->Place(Anchor::Top, {0, -190}, {760, 460});
    engine::Button* cont = UiFactory::CreateButton(tut->gameObject(), "Tap to continue", engine::ButtonLook::Green, {560, 150});
    cont->rectTransform()->Place(Anchor::Bottom, {0, 60}, {560, 150});
    cont->gameObject()->name = "ButtonTapToContinueDC";
    Bind(cont, popup, [](PopupDailyChallenge* p) { p->OnClickTapToContinue(); });
    popup->tutObject = engine::HandleOf(tut->gameObject());
    // Stays hidden until Open has read the saved flag and decides whether the explanation is due.
    tut->gameObject()->SetActive(false);

    // The main panel.
    engine::Image* panel = UiFactory::CreatePanel(content, {960, 1580});
    panel->gameObject()->name = "Calendar";
    popup->popupTransform = engine::HandleOf(panel->rectTransform());
    UiFactory::CreateHeader(panel->gameObject(), "Daily Challenge");
    engine::Button* close = UiFactory::CreateIconButton(panel->gameObject(), "close", {110, 110});
    close->rectTransform()->Place(Anchor::TopRight, {-20, -15}, {110, 110});
    close->gameObject()->name = "ButtonCloseDC";
    Bind(close, popup, [](PopupDailyChallenge* p) { p->OnClickClose(); });
    engine::Text* month = UiFactory::CreateText(panel->gameObject(), "", 60, engine::UiColors::Ink, {600, 80});
    month->rectTransform()->Place(Anchor::Top, {0, -170}, {600, 80});
    month->gameObject()->name = "MonthText";
    popup->monthText = engine::HandleOf(month);

    // The track: a bar, its fill and one chest per set, each at the end of its segment.
    engine::RectTransform* track = UiFactory::CreateRect(panel->gameObject(), "Track", {kTrackWidth, 190});
    track->Place(Anchor::Top, {-30, -270}, {kTrackWidth, 190});
    engine::Image* fill = UiFactory::CreateProgressBar(track->gameObject(), 0, Palette::ScrewYellow, Palette::Header,
                                                       {kTrackWidth, 40});
    if (engine::GameObject* barRoot = fill->gameObject()->Parent())
        barRoot->GetComponent<engine::RectTransform>()->Place(Anchor::Center, {0, -20}, {kTrackWidth, 40});
    popup->fillImage = engine::HandleOf(fill);
    const int sets = static_cast<int>(gameConfig().dcRewards.size());
    for (int i = 0; i < sets; ++i) {
        const DCRewardSetConfig& set = gameConfig().dcRewards[static_cast<std::size_t>(i)];
        // Puts each icon at the end of its equal share of the bar. With three sets the positions
        // are about -126.7, 126.7 and 380, which are the points TrackFill reaches at 1/3, 2/3 and
        // 1. Changing the spacing here means changing the shares there.
        const float x = -kTrackWidth / 2 + kTrackWidth * static_cast<float>(i + 1) / static_cast<float>(sets);
        engine::Image* spot = UiFactory::CreateImage(track->gameObject(), "Reward" + std::to_string(i), Color::White(), {120, 120});
        spot->shape = engine::ImageShape::Ellipse;
        spot->outlineWidth = 6;
        spot->outlineColor = Palette::Header;
        spot->SetShadow(engine::Shadow{{0, 6}, 10, 0, Palette::Shadow});
        spot->rectTransform()->Place(Anchor::Center, {x, -20}, {120, 120});
        auto* display = spot->gameObject()->AddComponent<DCRewardDisplay>();
        // Sprite names are numbered from 1 and the number is capped at 6, so a seventh set and
        // those after it reuse chest_6.
        engine::Image* chest = UiFactory::CreateSprite(spot->gameObject(), "chest_" + std::to_string(std::min(i + 1, 6)), {96, 96});
        chest->raycastTarget = false;
        display->rewardTransform = engine::HandleOf(chest->rectTransform());
        engine::Image* check = Check(spot->gameObject(), 84);
        check->gameObject()->SetActive(false);
        display->checkTransform = engine::HandleOf(check->rectTransform());
        engine::Text* need = UiFactory::CreateText(spot->gameObject(), std::to_string(set.winAmount), 34, engine::UiColors::MutedInk, {100, 44});
        need->raycastTarget = false;
        need->rectTransform()->Place(Anchor::Bottom, {0, -40}, {100, 44});
        // The bubble: what the set holds.
        const float bw = 70.0f + 150.0f * static_cast<float>(set.rewards.size());
        engine::Image* bubble = UiFactory::CreateImage(spot->gameObject(), "Bubble", Palette::Ink, {bw, 110}, 30);
        bubble->raycastTarget = false;
        // Offsets the bubble from its icon so that it reaches at most 60 past either end of the
        // track. For the last icon (x = 380) and a width of 370 the upper bound is 380 - 380 - 185
        // + 60 = -125, which puts the right edge at 440, or 380 + 60. The two bounds stay in order
        // up to a width of 880, which covers five rewards.
        const float bx = std::clamp(0.0f, -kTrackWidth / 2 - x + bw / 2 - 60, kTrackWidth / 2 - x - bw / 2 + 60);
        bubble->rectTransform()->Place(Anchor::Top, {bx, 120}, {bw, 110});
        for (std::size_t k = 0; k < set.rewards.size(); ++k) {
            // Icon centers start 75 in from the left edge and step by 150. With a width of 370
            // they fall at -110 and 40, and the amounts sit 70 to the right of them.
            const float rx = -bw / 2 + 35 + 150.0f * static_cast<float>(k) + 40;
            engine::Image* icon = UiFactory::CreateSprite(bubble->gameObject(), SpriteOf(set.rewards[k].type), {70, 70});
            icon->raycastTarget = false;
            icon->rectTransform()->Place(Anchor::Center, {rx, 0}, {70, 70});
            engine::Text* amount = UiFactory::CreateTitle(bubble->gameObject(), "x" + std::to_string(set.rewards[k].amount), 34, {90, 50});
            amount->raycastTarget = false;
            amount->rectTransform()->Place(Anchor::Center, {rx + 70, -4}, {90, 50});
        }
        // The bubble stays active but scaled to nothing, so OnClickReward can grow it with a tween
        // and HideLater can shrink it again.
        bubble->transform().SetLocalScale({0, 0, 1});
        display->bubbleTransform = engine::HandleOf(bubble->rectTransform());
        Bind(spot->gameObject()->AddComponent<engine::Button>(), display, [](DCRewardDisplay* d) {
            Click();
            d->OnClickReward();
        });
        // Pushed in config order, so an index into rewards is also the index of the set.
        // SetupReward and TrackRoutine depend on that match.
        popup->rewards.push_back(engine::HandleOf(display));
    }

    // Weekday names over the grid, Sunday first.
    const char* names[] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int c = 0; c < 7; ++c) {
        engine::Text* t = UiFactory::CreateText(panel->gameObject(), names[c], 40, engine::UiColors::MutedInk, {kCell, 60});
        t->rectTransform()->Place(Anchor::Top, {(static_cast<float>(c) - 3) * kCell, -500}, {kCell, 60});
    }
    engine::RectTransform* grid = UiFactory::CreateRect(panel->gameObject(), "Days", {kCell * 7, kRow * 6});
    grid->Place(Anchor::Top, {0, -570}, {kCell * 7, kRow * 6});
    popup->daysHolder = engine::HandleOf(grid);

    // The three actions, one shown at a time.
    engine::Button* play = UiFactory::CreateButton(panel->gameObject(), "Play", engine::ButtonLook::Green, {480, 150});
    play->rectTransform()->Place(Anchor::Bottom, {0, 60}, {480, 150});
    play->gameObject()->name = "ButtonPlayDC";
    Bind(play, popup, [](PopupDailyChallenge* p) { p->OnClickPlay(); });
    engine::Button* playAd = UiFactory::CreateButton(panel->gameObject(), "Play", engine::ButtonLook::Green, {480, 150});
    playAd->rectTransform()->Place(Anchor::Bottom, {0, 60}, {480, 150});
    playAd->gameObject()->name = "ButtonPlayAdDC";
    // Shifts the label to the right to leave room for the play badge placed at the button's left
    // side.
    if (auto* label = playAd->GetComponentInChildren<engine::Text>())
        label->rectTransform()->Place(Anchor::Center, {40, 4}, {300, 100});
    engine::Image* badge = UiFactory::CreateImage(playAd->gameObject(), "AdIcon", Palette::ButtonGreenEdge, {100, 64}, 32);
    badge->outlineWidth = 4;
    badge->outlineColor = Color::White();
    badge->raycastTarget = false;
    badge->rectTransform()->Place(Anchor::Left, {40, 4}, {100, 64});
    UiFactory::CreateSprite(badge->gameObject(), "play", {44, 44})->raycastTarget = false;
    Bind(playAd, popup, [](PopupDailyChallenge* p) { p->OnClickPlayAd(); });
    engine::Image* done = UiFactory::CreateImage(panel->gameObject(), "ButtonFinishedDC", Palette::ButtonBlue, {480, 150}, 75);
    done->SetGradient(Palette::Lighter(engine::UiColors::MutedInk, 0.2f), engine::UiColors::MutedInk);
    done->rectTransform()->Place(Anchor::Bottom, {0, 60}, {480, 150});
    UiFactory::CreateTitle(done->gameObject(), "Completed", 56, {440, 100});
    // All three start hidden because ActiveButton hides just the button it showed before. One left
    // active here would stay on screen under the chosen one.
    for (engine::GameObject* b : {play->gameObject(), playAd->gameObject(), done->gameObject()}) b->SetActive(false);
    popup->buttonPlay = engine::HandleOf(play->gameObject());
    popup->buttonPlayAd = engine::HandleOf(playAd->gameObject());
    popup->buttonFinished = engine::HandleOf(done->gameObject());

    // Its own gift-box show, which goes with the calendar.
    RewardTargets none;
    GiftBoxRewardCinematic* show = GiftBoxRewardCinematic::Build(nullptr, none, "DCGiftBoxRewardCinematic");
    if (show->claimButton) show->claimButton->gameObject()->name = "DCGiftBoxClaim";
    popup->rewardCinematic = engine::HandleOf(show);
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupDailyChallenge::Open(const std::any& args) {
    PopupBase::Open(args);
    // The pointer form of any_cast gives null for an empty or different argument instead of
    // throwing, so opening without these args leaves the show's destinations as they are.
    if (const auto* a = std::any_cast<DCPopupArgs>(&args))
        if (GiftBoxRewardCinematic* show = rewardCinematic.Get()) {
            show->SetCoinDestination(a->coinDestination.Get());
            show->SetLifeDestination(a->lifeDestination.Get());
            show->SetBoosterDestination(a->boosterDestination.Get());
        }
    // On the first open the grid is not built yet, and SelectDay reports the ad offer when it
    // first shows that button. On a later open the button may already be active, which SelectDay
    // would not report, so the offer is counted here.
    if (isFirstOpen) {
        isFirstOpen = false;
    } else if (engine::GameObject* b = buttonPlayAd.Get(); b && b->ActiveSelf()) {
        AnalyticsManager::Ins()->ads_reward_offer(kPlayAdPlacement, kPlayAdOfferButton);
    }
    GameData& data = gameData();
    showTutorial = data.isDCPopupTut;
    // Cleared as soon as the explanation is shown, not when it is dismissed. The local
    // showTutorial keeps the answer for Start, which runs after the saved flag has changed.
    if (showTutorial) data.isDCPopupTut = false;
    if (engine::GameObject* t = tutObject.Get()) t->SetActive(showTutorial);
}

void PopupDailyChallenge::Start() {
    // A month that began while the app was open starts here, on the trusted clock.
    gameData().StartDCMonthIfNew(GameManager::Ins()->Now());
    // Both setups read the win list and the free-play flag from the saved record, so the month
    // check has to come before them. Otherwise the track and the grid could be built from last
    // month's wins.
    SetupReward();
    SetupCalendar();
    // Built while shown; the explanation, when owed, keeps the panel hidden until it is read.
    if (engine::RectTransform* p = popupTransform.Get()) p->gameObject()->SetActive(!showTutorial);
}

void PopupDailyChallenge::OnClickTapToContinue() {
    Click();
    if (engine::GameObject* t = tutObject.Get()) t->SetActive(false);
    if (engine::RectTransform* p = popupTransform.Get()) p->gameObject()->SetActive(true);
}

void PopupDailyChallenge::SetupCalendar() {
    // The date is fixed once for this grid. SelectDay compares against the same value, so a cell's
    // look and its action stay in step if midnight passes while the calendar is open.
    todayTime = GameManager::Ins()->Now().Date();
    engine::RectTransform* grid = daysHolder.Get();
    if (!grid) return;
    const GameData& data = gameData();
    const int blanks = dc_calendar::LeadingBlanks(todayTime.Year(), todayTime.Month());
    int slot = 0;
    auto place = [&](engine::RectTransform* rt) {
        // Turns the running slot into a grid place, blanks included. Slot 9 is column 2, row 1, so
        // it sits at x = 2 * 118 + 4 = 240 and y = -108 - 4 = -112. The inset of 4 and the size
        // reduced by 8 leave a gap of 8 between neighbors.
        const int column = slot % 7, row = slot / 7;
        rt->Place(Anchor::TopLeft, {kCell * static_cast<float>(column) + 4, -kRow * static_cast<float>(row) - 4},
                  {kCell - 8, kRow - 8});
        ++slot;
    };
    for (int i = 0; i < blanks; ++i) place(UiFactory::CreateRect(grid->gameObject(), "Empty", {kCell, kRow}));
    for (const dc_calendar::DayCell& cell : dc_calendar::MonthDays(todayTime, data)) {
        engine::Image* bg = UiFactory::CreateImage(grid->gameObject(), "Day" + std::to_string(cell.day),
                                                   engine::UiColors::Row, {kCell - 8, kRow - 8}, 22);
        place(bg->rectTransform());
        auto* d = bg->gameObject()->AddComponent<DCDay>();
        d->backgroundImage = engine::HandleOf(bg);
        d->myTransform = engine::HandleOf(bg->rectTransform());
        engine::Text* num = UiFactory::CreateText(bg->gameObject(), "", 46, engine::UiColors::Ink, {kCell - 8, 70});
        num->rectTransform()->Place(Anchor::Center, {0, 6}, {kCell - 8, 70});
        num->raycastTarget = false;
        d->dayTmp = engine::HandleOf(num);
        // Comes after the background and text handles are set, since OnInit writes the number
        // through dayTmp, and before SelectDay below, which needs the day number.
        d->OnInit(cell.day, this);
        days.push_back(engine::HandleOf(d));
        if (cell.today) {
            // Today is selected from the start, so an action button is showing before the first
            // tap and DayToPlay has a day to return.
            SelectDay(d);
            if (cell.freeBadge) d->SetFree();
        }
        if (cell.finished) d->SetFinished();
        else if (cell.future) d->SetFuture();
    }
    if (engine::Text* m = monthText.Get())
        m->text = std::string(kMonths[todayTime.Month() - 1]) + " " + std::to_string(todayTime.Year());
}

DCDay* PopupDailyChallenge::DayCellOf(int day) const {
    for (const auto& h : days)
        if (DCDay* d = h.Get(); d && d->Day() == day) return d;
    return nullptr;
}

void PopupDailyChallenge::SelectDay(DCDay* challengeDay) {
    // A second tap on the selected day stops here, so it neither redraws the cell nor reports
    // another ad offer.
    if (!challengeDay || challengeDay == currentDay.Get() || challengeDay->isFuture) return;
    const dc_calendar::Action action = dc_calendar::ActionFor(challengeDay->Day(), todayTime.Day(), gameData());
    engine::GameObject* button = nullptr;
    switch (action) {
        case dc_calendar::Action::Play: button = buttonPlay.Get(); break;
        case dc_calendar::Action::Finished: button = buttonFinished.Get(); break;
        case dc_calendar::Action::PlayAd:
            button = buttonPlayAd.Get();
            // The offer is reported when the ad button goes from hidden to shown. Moving from one
            // missed day to another keeps it visible and is not counted again.
            if (button && !button->ActiveSelf())
                AnalyticsManager::Ins()->ads_reward_offer(kPlayAdPlacement, kPlayAdOfferButton);
            break;
        // Returns before anything has changed, so the previous day and its button stay selected.
        case dc_calendar::Action::None: return;
    }
    ActiveButton(button);
    if (DCDay* previous = currentDay.Get()) previous->OnDeselect();
    challengeDay->OnSelect();
    currentDay = engine::HandleOf(challengeDay);
}

void PopupDailyChallenge::ActiveButton(engine::GameObject* button) {
    // A null button leaves the current one in place, and asking for the button already shown
    // changes nothing. Otherwise the old one is hidden first, so the three never overlap in their
    // shared position.
    if (!button || button == currentButton.Get()) return;
    if (engine::GameObject* current = currentButton.Get()) current->SetActive(false);
    button->SetActive(true);
    currentButton = engine::HandleOf(button);
}

// The checks shared by both play buttons. Null means do not start: a launch is under way, the
// reward track is still running, there is no connection (the popup for that is opened here), or no
// day is selected. The first two refuse silently, without the click sound.
DCDay* PopupDailyChallenge::DayToPlay() {
    if (playing || !trackDone) return nullptr;
    Click();
    if (!GameManager::Ins()->IsInternetAvailable()) {
        UIManager::Ins()->OpenPopup(PopupId::NoInternet);
        return nullptr;
    }
    return currentDay.Get();
}

void PopupDailyChallenge::OnClickPlay() {
    DCDay* d = DayToPlay();
    if (!d) return;
    // Spent after DayToPlay has agreed, so a tap refused for a missing connection does not cost
    // the free play.
    gameData().isDCFreeAvailable = false;
    PlayDay(d->Day());
}

void PopupDailyChallenge::OnClickPlayAd() {
    DCDay* d = DayToPlay();
    if (!d) return;
    // The day is copied now, so the ad pays for the day selected at the tap even if the selection
    // changes meanwhile. The callback holds the popup by handle and does nothing if it was
    // destroyed while the ad was showing.
    const int day = d->Day();
    AdsManager::Ins()->ShowRewardedAd(kPlayAdPlacement, kPlayAdButton, [self = engine::HandleOf(this), day] {
        if (PopupDailyChallenge* p = self.Get()) p->PlayDay(day);
    }, nullptr);
}

void PopupDailyChallenge::PlayDay(int day) {
    // Tested again here because an ad callback arrives without passing through DayToPlay. The flag
    // is not cleared afterwards, so one popup instance starts one scene load.
    if (playing) return;
    playing = true;
    // Set before the load is requested, so the chosen day is already in place when the scene
    // switch begins.
    DataManager::Ins()->dailyChallengeDay = day;
    SceneLoader::Ins()->LoadScene(SceneId::DailyChallenge, SceneLoader::Mode::After);
}

void PopupDailyChallenge::OnClickClose() {
    // The track guard sits on the button and not in Close, so code calling Close directly can
    // still end the popup during a reward show. What was not credited by then is still in the
    // saved owed list.
    if (!trackDone) return;
    Click();
    Close();
}

void PopupDailyChallenge::Close() {
    if (!IsOpen()) return;
    OnClose.Invoke();
    // Replaced with an empty event once it has fired, so these listeners are not called again by a
    // later close.
    OnClose = Event<>{};
    // The show goes with the calendar (a scene switch takes both along by itself).
    if (GiftBoxRewardCinematic* show = rewardCinematic.Get()) engine::Object::Destroy(show->gameObject());
    PopupBase::Close();
}

// ---- the track ----

void PopupDailyChallenge::SetupReward() {
    const GameData& data = gameData();
    const auto& sets = gameConfig().dcRewards;
    const int won = static_cast<int>(data.dcCompletedDays.size());
    const int icons = IconCount(*this);
    const int reached = dc_calendar::ReachedSets(won, sets, icons);
    // Sets up to the saved index count as taken, even if some of the last one's rewards are still
    // owed. With two sets reached and a collected index of 0, set 0 gets its check at once and set
    // 1 is left for TrackRoutine.
    for (int i = 0; i < reached && i <= data.dcRewardCollectedIndex; ++i)
        if (DCRewardDisplay* d = rewards[static_cast<std::size_t>(i)].Get()) d->Collected();
    // True when a reached set has not been taken or when an earlier show left rewards owed. The
    // blocker goes on just for this case, and TrackRoutine lifts it under the same flag, so the
    // two calls stay paired.
    const bool collect = reached - 1 > data.dcRewardCollectedIndex || !data.dcRewardOwed.empty();
    if (collect) UIManager::Ins()->EnableBlocker();
    const float fill = dc_calendar::TrackFill(won, sets);
    if (engine::Image* f = fillImage.Get()) {
        f->fillAmount = 0;
        engine::UiTween::FillAmount(f, fill, 1.0f);
    }
    StartRoutine(TrackRoutine(this, collect));
}

engine::Routine PopupDailyChallenge::TrackRoutine(PopupDailyChallenge* self, bool collect) {
    // Matches the one-second fill tween started in SetupReward, so the bar has filled before a
    // chest opens.
    co_await engine::Seconds(1.0);
    if (!collect) {
        self->trackDone = true;
        co_return;
    }
    UIManager::Ins()->DisableBlocker();
    DataManager* data = DataManager::Ins();
    GameData& record = data->gameData;
    const auto& sets = gameConfig().dcRewards;
    const int icons = IconCount(*self);
    while (true) {
        // Leftover rewards from an earlier run are shown before a new set is taken. As a new set
        // is taken just when the list is empty, the list holds rewards of one set at a time, the
        // one named by dcRewardOwedSet.
        if (record.dcRewardOwed.empty()) {
            // Every newly reached set, in order, not only the highest.
            const int reached = dc_calendar::ReachedSets(static_cast<int>(record.dcCompletedDays.size()), sets, icons);
            const int next = record.dcRewardCollectedIndex + 1;
            if (next >= reached) break;
            // Taken before anything of it is credited, and saved so.
            record.dcRewardCollectedIndex = next;
            record.dcRewardOwedSet = next;
            for (const DCRewardConfig& r : sets[static_cast<std::size_t>(next)].rewards) {
                if (IsKnown(r.type)) record.dcRewardOwed.push_back(r);
                else engine::Log::Error("Invalid type");
            }
            // From here on, a restart finds the set marked as taken and its rewards listed as
            // owed. It can neither be taken twice nor lost, and the next opening resumes with the
            // owed list.
            data->SaveData();
            if (next < static_cast<int>(self->rewards.size()))
                if (DCRewardDisplay* d = self->rewards[static_cast<std::size_t>(next)].Get()) d->Collecting();
            // A set with no rewards, or with unknown types alone, has nothing to show. Its index
            // has already moved on, so the loop goes to the next set and does not repeat this one.
            if (record.dcRewardOwed.empty()) continue;
        }
        co_await CollectReward(self, record.dcRewardOwedSet);
        // Without this stop, the loop would find the list non-empty and start the same show again
        // and again, and trackDone would stay false.
        if (!record.dcRewardOwed.empty()) {
            // A show that ended without crediting everything keeps the rest owed for next time.
            engine::Log::Error("The daily-challenge reward show ended with rewards still owed");
            break;
        }
    }
    self->trackDone = true;
}

engine::Routine PopupDailyChallenge::CollectReward(PopupDailyChallenge* self, int index) {
    GiftBoxRewardCinematic* show = self->rewardCinematic.Get();
    if (!show) co_return;
    // The index is zero-based and is -1 when no set is recorded, so the floor keeps the passed
    // number at 1 or more: index 2 passes 3, and -1 passes 1.
    show->SetupCinematic(kCalendarPlacement, 0, std::max(index, 0) + 1);
    // The owed list shrinks as rewards are credited, with a save after each report, so a show that
    // is cut short leaves just the uncredited kinds. One report clears all owed entries of its
    // kind. The listener captures nothing from the popup and goes through the data manager, which
    // it first checks still exists.
    show->SetCreditListener([](RewardKind kind, int) {
        if (!DataManager::HasInstance()) return;
        DataManager* d = DataManager::Ins();
        std::erase_if(d->gameData.dcRewardOwed, [kind](const DCRewardConfig& r) { return Pays(r.type, kind); });
        if (d->gameData.dcRewardOwed.empty()) d->gameData.dcRewardOwedSet = -1;
        d->SaveData();
    });
    for (const DCRewardConfig& reward : DataManager::Ins()->gameData.dcRewardOwed) {
        switch (reward.type) {
            case DCRewardType::Coin: show->AddCoin(reward.amount); break;
            case DCRewardType::ExtraHole: show->AddExtraHole(reward.amount); break;
            case DCRewardType::Hammer: show->AddHammer(reward.amount); break;
            case DCRewardType::DoubleToolbox: show->AddDoubleToolbox(reward.amount); break;
            case DCRewardType::Magnet: show->AddMagnet(reward.amount); break;
            default: engine::Log::Error("Invalid type"); break;
        }
    }
    // Pays matches no kind for these entries, so left in the list they would keep it non-empty and
    // make TrackRoutine stop with its error. This runs after the loop, because erasing during it
    // would invalidate the iteration.
    std::erase_if(DataManager::Ins()->gameData.dcRewardOwed, [](const DCRewardConfig& r) { return !IsKnown(r.type); });
    show->StartCinematic();
    engine::Image* backdrop = self->backgroundImage.Get();
    engine::RectTransform* panel = self->popupTransform.Get();
    // The current opacity is read before the fade starts, so the backdrop can return to exactly
    // that value afterwards.
    const float dim = backdrop ? backdrop->color.a : 200.0f / 255.0f;
    if (backdrop) engine::UiTween::Fade(backdrop, 0, 0.5f);
    if (panel) engine::Tween::Scale(panel->transform(), 0.0f, 0.5f);
    // Named, not a temporary of the wait: what it holds is released once.
    const auto over = [h = self->rewardCinematic] {
        GiftBoxRewardCinematic* s = h.Get();
        // A destroyed show counts as finished, so the wait ends instead of hanging. A live one has
        // to be both complete and no longer showing.
        return !s || (s->IsComplete() && !s->IsShowing());
    };
    co_await engine::Until(over);
    if (backdrop) engine::UiTween::Fade(backdrop, dim, 0.5f);
    if (panel) engine::Tween::Scale(panel->transform(), 1.0f, 0.5f);
    // Lets the half-second return of the panel and backdrop finish before the next set starts its
    // own fade, or before the track is declared done.
    co_await engine::Seconds(0.5);
}

// Ties the popup id to Build through the template registry. The lambda names PopupBase* as its
// return type because Build returns the derived class.
void RegisterDailyChallengeCalendar() {
    PopupTemplates::Register(PopupTemplateName(PopupId::DailyChallenge),
                             [](engine::GameObject* p) -> PopupBase* { return PopupDailyChallenge::Build(p); });
}

}  // namespace glasspin
