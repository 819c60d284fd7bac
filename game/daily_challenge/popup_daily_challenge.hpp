#pragma once
// The month calendar: the entry to the daily challenge and its reward track. Today is free once
// a day; an unfinished earlier day, or today again, is played after a rewarded ad; won days are
// marked; later days cannot be picked. The track fills with the days won this month and pays
// every newly reached set through the gift-box show, one set after another.
//
// A set is taken (its index and its rewards written to the record, and saved) before the show
// credits anything, and each credit leaves the owed list in its own frame: a run killed during
// the show finds the rest owed at the next opening, never lost and never paid twice.
#include <any>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/event_system.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/reward_configs.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class GiftBoxRewardCinematic;
class PopupDailyChallenge;
struct GameData;

inline constexpr const char* kCalendarPlacement = "popup_daily_challenge";
inline constexpr const char* kPlayAdPlacement = "popup_daily_challenge_play_ad";
inline constexpr const char* kPlayAdOfferButton = "button_popup_daily_challenge_play_ad";
inline constexpr const char* kPlayAdButton = "button_play_daily_challenge_ad";

struct DCPopupArgs {
    engine::Handle<engine::RectTransform> coinDestination;
    engine::Handle<engine::RectTransform> lifeDestination;
    engine::Handle<engine::RectTransform> boosterDestination;
};

// The calendar's rules on plain values, for the popup and the tests.
namespace dc_calendar {

// Blank cells before the 1st: its weekday, Sunday 0.
int LeadingBlanks(int year, int month);

enum class Action { Play, PlayAd, Finished, None };
struct DayCell {
    int day = 0;
    bool today = false;
    bool freeBadge = false;
    bool finished = false;
    bool future = false;
    Action action = Action::None;
};
// Every day of today's month, with what picking it offers.
std::vector<DayCell> MonthDays(engine::DateTime today, const GameData& data);
Action ActionFor(int day, int today, const GameData& data);

// Sets reached by `won` days, among the first `icons` sets.
int ReachedSets(int won, const std::vector<DCRewardSetConfig>& sets, int icons);
// The track's fill for `won` days: each set's segment is 1/L of the bar.
float TrackFill(int won, const std::vector<DCRewardSetConfig>& sets);

}  // namespace dc_calendar

class DCDay final : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Handle<engine::Text> dayTmp;
    engine::Handle<engine::RectTransform> myTransform;
    engine::Handle<engine::Image> backgroundImage;
    engine::Color normalSprite = engine::Color::Hex(0xF3F1FB);
    engine::Color selectedSprite = engine::Color::Hex(0xFF8A3D);
    engine::Color futureSprite = engine::Color::Hex(0xD9D6E8);
    bool isFuture = false;
    engine::Handle<PopupDailyChallenge> popup;

    int Day() const { return day; }
    void OnInit(int day, PopupDailyChallenge* popup);
    void SetFree();
    void SetFinished();
    void SetFuture();
    void OnSelect();
    void OnDeselect();
    void OnPointerClick(engine::PointerEventData& e) override;
    void Click();

private:
    int day = 0;
};

class DCRewardDisplay final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> checkTransform;
    engine::Handle<engine::RectTransform> rewardTransform;
    engine::Handle<engine::RectTransform> bubbleTransform;

    void Collected();
    void Collecting();
    void OnClickReward();

protected:
    void OnDisable() override;

private:
    static engine::Routine HideLater(DCRewardDisplay* self);
    engine::RoutineHandle resetRoutine;
};

class PopupDailyChallenge final : public PopupBase {
public:
    engine::Handle<engine::GameObject> tutObject;
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::RectTransform> popupTransform;
    engine::Handle<engine::Image> fillImage;
    engine::Handle<GiftBoxRewardCinematic> rewardCinematic;
    std::vector<engine::Handle<DCRewardDisplay>> rewards;
    engine::Handle<engine::Text> monthText;
    engine::Handle<engine::RectTransform> daysHolder;
    engine::Handle<engine::GameObject> buttonPlay;
    engine::Handle<engine::GameObject> buttonPlayAd;
    engine::Handle<engine::GameObject> buttonFinished;
    Event<> OnClose;
    bool isFirstOpen = true;
    engine::DateTime todayTime;
    engine::Handle<engine::GameObject> currentButton;
    engine::Handle<DCDay> currentDay;

    static PopupDailyChallenge* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void Close() override;
    void SetupReward();
    void SetupCalendar();
    void SelectDay(DCDay* challengeDay);
    void ActiveButton(engine::GameObject* button);
    void PlayDay(int day);
    void OnClickTapToContinue();
    void OnClickClose();
    void OnClickPlay();
    void OnClickPlayAd();

    // The track's sets have all been looked at and paid (none is showing or waiting).
    bool IsTrackDone() const { return trackDone; }
    DCDay* DayCellOf(int day) const;

protected:
    void Start() override;

private:
    static engine::Routine TrackRoutine(PopupDailyChallenge* self, bool collect);
    // Shows the owed set and waits until it has been credited.
    static engine::Routine CollectReward(PopupDailyChallenge* self, int index);
    // The day a press of a play button may start: none while one starts, before the track is
    // done, or offline (then the player is told).
    DCDay* DayToPlay();
    std::vector<engine::Handle<DCDay>> days;
    bool trackDone = false;
    bool playing = false;
    bool showTutorial = false;
};

void RegisterDailyChallengeCalendar();

}  // namespace glasspin
