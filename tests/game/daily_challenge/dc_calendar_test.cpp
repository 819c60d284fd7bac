// The calendar's and the play flow's rules on plain values: what each day of a month offers,
// which day a hand-over plays, the track's fill and reached sets, and the month's start.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/datetime.hpp"
#include "game/core/game_data.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/popup_daily_challenge.hpp"

namespace glasspin {
namespace {

using dc_calendar::Action;
using engine::DateTime;

// One row of the calendar table. `today`, `free` and `won` set up the state, `day` is the cell
// looked at, and the last three are what is expected. `finished` stands apart from `action`: today
// with its free play left and already won is finished and still offers Play.
struct CalendarCase {
    std::string name;
    DateTime today;
    int day;
    bool free;
    std::vector<int> won;
    Action action;
    bool future;
    bool finished;
};

// googletest finds this by argument-dependent lookup and prints the row's name in failures;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.name; }

const CalendarCase kCalendar[] = {
    {"today free", DateTime(2027, 1, 12), 12, true, {}, Action::Play, false, false},
    // The free test comes before the won test.
    {"today free although won", DateTime(2027, 1, 12), 12, true, {12}, Action::Play, false, true},
    {"today after its free play", DateTime(2027, 1, 12), 12, false, {}, Action::PlayAd, false, false},
    {"today won after its free play", DateTime(2027, 1, 12), 12, false, {12}, Action::Finished, false, true},
    {"a missed day", DateTime(2027, 1, 12), 3, true, {}, Action::PlayAd, false, false},
    {"a won day", DateTime(2027, 1, 12), 3, true, {3}, Action::Finished, false, true},
    {"a future day", DateTime(2027, 1, 12), 13, true, {}, Action::None, true, false},
    {"the month's first day", DateTime(2027, 1, 31), 1, true, {}, Action::PlayAd, false, false},
    {"the month's last day, today", DateTime(2027, 1, 31), 31, true, {}, Action::Play, false, false},
    {"the month's last day, ahead", DateTime(2027, 1, 1), 31, true, {}, Action::None, true, false},
    {"leap February's 29th, today", DateTime(2028, 2, 29), 29, false, {}, Action::PlayAd, false, false},
    {"leap February's 29th, ahead", DateTime(2028, 2, 28), 29, true, {}, Action::None, true, false},
};

// Holds no state; it only binds the row type, so each row runs as a test of its own with fresh
// GameData.
class CalendarTableTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarTableTest, TheDayOffersWhatItShould) {
    const CalendarCase& c = GetParam();
    GameData data;
    data.isDCFreeAvailable = c.free;
    data.dcCompletedDays = c.won;
    // Asked directly first, with plain day numbers, then again through the built month below: the
    // two routes must agree.
    EXPECT_EQ(dc_calendar::ActionFor(c.day, c.today.Day(), data), c.action);
    const auto days = dc_calendar::MonthDays(c.today, data);
    // An ASSERT, since the lookup after it needs a full month: day 29 of a 28-cell list would make
    // `at` throw.
    ASSERT_EQ(static_cast<int>(days.size()), DateTime::DaysInMonth(c.today.Year(), c.today.Month()));
    const dc_calendar::DayCell& cell = days.at(static_cast<std::size_t>(c.day - 1));
    EXPECT_EQ(cell.day, c.day);
    EXPECT_EQ(cell.today, c.day == c.today.Day());
    EXPECT_EQ(cell.future, c.future);
    EXPECT_EQ(cell.finished, c.finished);
    // The free flag is about today alone. The row for the 3rd has `free` true with today the 12th,
    // and its cell must show no badge.
    EXPECT_EQ(cell.freeBadge, cell.today && c.free);
    EXPECT_EQ(cell.action, c.action);
}

INSTANTIATE_TEST_SUITE_P(Days, CalendarTableTest, ::testing::ValuesIn(kCalendar));

struct MonthCase {
    int year;
    int month;
    int days;
    int blanks;  // weekday of the 1st, Sunday 0
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.year << "-" << c.month; }

const MonthCase kMonths[] = {
    {2027, 1, 31, 5}, {2027, 2, 28, 1}, {2027, 3, 31, 1}, {2027, 4, 30, 4},  {2027, 5, 31, 6},  {2027, 6, 30, 2},
    {2027, 7, 31, 4}, {2027, 8, 31, 0}, {2027, 9, 30, 3}, {2027, 10, 31, 5}, {2027, 11, 30, 1}, {2027, 12, 31, 3},
    {2028, 2, 29, 2},  // leap
    {2026, 4, 30, 3},  // a month whose 1st is a Wednesday
};

class MonthTableTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthTableTest, EveryDayOfTheMonthAndNoOtherBuildsADate) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(dc_calendar::LeadingBlanks(c.year, c.month), c.blanks);
    // The 15th exists in every month, and it is also the today passed to PlayableDay below, so a
    // result of 15 for a bad day is the fallback.
    const DateTime mid(c.year, c.month, 15);
    EXPECT_EQ(dc_calendar::MonthDays(mid, GameData{}).size(), static_cast<std::size_t>(c.days));
    // The days of the month are played as handed over; day 0, a negative day and any day past
    // the end play today instead of building a date of another month.
    for (int d = 1; d <= c.days; ++d) EXPECT_EQ(DCLevelManager::PlayableDay(d, c.year, c.month, 15), d);
    // In April `days + 1` is 31, a real date elsewhere but not here; 32 and 99 fit no month at
    // all.
    for (int d : {0, -1, c.days + 1, 31 + 1, 99}) EXPECT_EQ(DCLevelManager::PlayableDay(d, c.year, c.month, 15), 15) << d;
    // The result is used as an index into 31 levels, so it has to stay within 0 to 30 for every
    // day, the 31st included.
    for (int d = 1; d <= c.days; ++d) {
        const int level = DailyLevelIndex(c.year, c.month, d, 31);
        EXPECT_GE(level, 0);
        EXPECT_LT(level, 31);
    }
}

INSTANTIATE_TEST_SUITE_P(Months, MonthTableTest, ::testing::ValuesIn(kMonths));

// Builds a track from its thresholds alone. Every set gets the same single coin reward, as the
// fill and the reached count are tested only against the thresholds.
std::vector<DCRewardSetConfig> Track(std::initializer_list<int> thresholds) {
    std::vector<DCRewardSetConfig> out;
    for (int t : thresholds) out.push_back({t, {{DCRewardType::Coin, 10}}});
    return out;
}

TEST(DCTrackTest, TheFillGivesEachSetAnEqualShareOfTheBar) {
    const auto track = Track({3, 7, 14, 21, 28});
    // With five sets each owns 0.2 of the bar, filled in proportion between its neighbours'
    // thresholds, the first counting from 0. Five wins: set one is full (0.2), and (5 - 3) / (7 -
    // 3) is half of the next share, so 0.3. Past 28 the fill stays at 1.
    const struct {
        int won;
        float fill;
        int reached;
    } cases[] = {{0, 0.0f, 0}, {2, 2.0f / 3 / 5, 0}, {3, 0.2f, 1}, {5, 0.3f, 1}, {7, 0.4f, 2},
                 {27, 0.8f + 6.0f / 7 / 5, 4}, {28, 1.0f, 5}, {31, 1.0f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        EXPECT_NEAR(dc_calendar::TrackFill(c.won, track), c.fill, 1e-5);
        EXPECT_EQ(dc_calendar::ReachedSets(c.won, track, 5), c.reached);
    }
    // Fewer icons than sets: only the shown ones are reached.
    EXPECT_EQ(dc_calendar::ReachedSets(31, track, 3), 3);
    // An empty track has no shares to divide the bar into, and must still give a plain zero.
    EXPECT_EQ(dc_calendar::TrackFill(5, {}), 0.0f);
}

struct MonthStartCase {
    std::string name;
    // Otherwise a running month number, year * 12 + (month - 1), so 2026 * 12 + 11 is December
    // 2026 and the next value is January 2027. A plain comparison then works across a new year.
    int dcMonth;  // 0: taken from the last start
    DateTime lastStart;
    DateTime now;
    bool starts;
};

void PrintTo(const MonthStartCase& c, std::ostream* os) { *os << c.name; }

const MonthStartCase kMonthStarts[] = {
    {"same month", 0, DateTime(2027, 1, 2), DateTime(2027, 1, 31, 23, 59, 0), false},
    {"next month while running", 0, DateTime(2027, 1, 31, 23, 0, 0), DateTime(2027, 2, 1, 0, 1, 0), true},
    {"the same month a year later", 0, DateTime(2026, 1, 20), DateTime(2027, 1, 2), true},
    {"a new year", 2026 * 12 + 11, DateTime(2026, 12, 31), DateTime(2027, 1, 1), true},
    {"already started in this run", 2027 * 12 + 1, DateTime(2027, 1, 31), DateTime(2027, 2, 3), false},
    {"a clock gone back a month", 2027 * 12 + 1, DateTime(2027, 2, 3), DateTime(2027, 1, 30), false},
};

class MonthStartTest : public ::testing::TestWithParam<MonthStartCase> {};

TEST_P(MonthStartTest, StartsOnlyInALaterMonthAndOnlyOnce) {
    const MonthStartCase& c = GetParam();
    GameData data;
    data.dcMonth = c.dcMonth;
    data.LastAppOpenTime(c.lastStart);
    // Every value seeded from here on differs from its reset value, so both a reset and an
    // untouched state show in the checks below.
    data.dcSeason = 4;
    data.dcRewardCollectedIndex = 1;
    data.dcCompletedDays = {1, 2, 3, 4, 5, 6, 7};
    data.retryByDay.Set(3, 2);
    // The call both decides and resets. With February 2027 stored and the clock back in January,
    // the month is earlier, not new, so the progress has to survive.
    EXPECT_EQ(data.StartDCMonthIfNew(c.now), c.starts);
    EXPECT_EQ(data.dcSeason, c.starts ? 5 : 4);
    // -1 means no set collected yet, since 0 is already the first set's index.
    EXPECT_EQ(data.dcRewardCollectedIndex, c.starts ? -1 : 1);
    EXPECT_EQ(data.dcCompletedDays.size(), c.starts ? 0u : 7u);
    EXPECT_EQ(data.retryByDay.Count(), c.starts ? 0u : 1u);
    // Asked again in the same month (the next start, or the calendar again), nothing more.
    data.dcCompletedDays = {9};
    // The first call must have recorded the month it started; if it had not, this one would start
    // it again and wipe the day 9 just won.
    EXPECT_FALSE(data.StartDCMonthIfNew(c.now));
    EXPECT_EQ(data.dcCompletedDays.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthStartTest, ::testing::ValuesIn(kMonthStarts));

TEST(DCLevelDataTest, ALevelWithASecondStageIsRefused) {
    LevelWrapper wrapper;
    LevelInfo level;
    StageInfo stage;
    LayerInfo layer;
    layer.colors = {engine::Color::White()};
    layer.nuts = {0};
    layer.bolts = {0};
    layer.coordinates = {{0, 0}};
    stage.layers = {layer};
    level.stages = {stage};
    wrapper.levels = {level};
    // The same level has to pass with one stage first, so that the refusal below is down to the
    // added stage and not to the layer's data.
    EXPECT_EQ(ValidateLevelWrapper(wrapper), "");
    // Added through the wrapper because `levels` holds a copy; changing the local `level` here
    // would not reach it.
    wrapper.levels[0].stages.push_back(stage);
    EXPECT_NE(ValidateLevelWrapper(wrapper).find("exactly one stage"), std::string::npos);
}

}  // namespace
}  // namespace glasspin
