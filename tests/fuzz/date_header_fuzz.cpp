// The trusted clock's "date" header on any bytes, and the saved dates' reader on the same text:
// a date is either refused or one inside the game's window that reads back as itself.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/net/http_client.hpp"
#include "engine/net/http_date.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/time_fetcher.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;

namespace {

// The preferred form, "Sun, 06 Nov 1994 08:49:37 GMT".
std::string ImfFixdate(engine::DateTime d) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[static_cast<int>(d.DayOfWeek())],
                  d.Day(), kMonths[d.Month() - 1], d.Year(), d.Hour(), d.Minute(), d.Second());
    return text;
}

void CheckHttpDate(std::optional<engine::DateTime> date) {
    if (!date) return;
    Check(date->Year() >= 1 && date->Year() <= 9999 && date->Month() >= 1 && date->Month() <= 12,
          "a header date outside the calendar");
    if (date->Year() > 9999) return;
    const std::optional<engine::DateTime> again = engine::ParseHttpDate(ImfFixdate(*date), 2026);
    Check(again == date, "a header date that does not read back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string text = fuzz::Text(data, size);

    CheckHttpDate(engine::ParseHttpDate(text));
    // The two-digit years of the old form are read relative to the current year.
    for (int year : {1970, 2026, 2199}) CheckHttpDate(engine::ParseHttpDate(text, year));

    engine::HttpResponse response;
    response.completed = true;
    response.status = 200;
    response.headers["date"] = text;
    if (const std::optional<engine::DateTime> local = TimeFetcher::ReadServerTime(response)) {
        // Local time lies within a day of the UTC window.
        Check(*local >= engine::DateTime(1969, 12, 31) && *local < engine::DateTime(2200, 1, 2),
              "a server time outside the game's window");
    }

    fuzz::ResetLog();
    if (const std::optional<engine::DateTime> saved = DateTimeUtils::TryParse(text)) {
        Check(DateTimeUtils::IsWithinDateWindow(*saved), "a saved date outside the game's window");
        Check(DateTimeUtils::TryParse(DateTimeUtils::DateTimeToString(*saved)) == saved,
              "a saved date that does not read back as itself");
    }
    std::string field = text;
    const engine::DateTime read = DateTimeUtils::StringToDateTime(field);
    Check(DateTimeUtils::IsWithinDateWindow(read), "a saved field reads as a date outside the window");
    Check(DateTimeUtils::TryParse(field) == read, "a saved field is not repaired to the date it reads as");
    return 0;
}
