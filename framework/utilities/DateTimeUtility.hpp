#pragma once
// The app's date formats and a weekday step. Dates are written with the digits of the
// invariant culture; the time separator is ':' in both of the app's languages.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/DateTime.hpp"

namespace Orvalis::Utility {

class DateTimeUtility {
public:
    static constexpr const char* DATE_FORMAT = "dd.MM.yyyy";

    // Exact "dd.MM.yyyy" (two-digit day and month, four-digit year, a real calendar date).
    // Anything else is not a date: the caller gets nothing and decides what to do.
    static std::optional<Engine::DateTime> Parse(std::string_view text);

    // "yyyy-MM-dd-HH-mm-ss-ffff".
    static std::string GetSortableFileNameString(const Engine::DateTime& dateTime);
    // "dd.MM.yyyy." (Croatian dates end with a point).
    static std::string GetUserFriendlyFileName(const Engine::DateTime& dateTime);
    // "dd.MM.yyyy. HH:mm", or "" when there is no date.
    static std::string GetUserFriendlyFileNameWithTime(const std::optional<Engine::DateTime>& dateTime);

    // `from` plus 0 to 6 whole days to the first date on `dayOfWeek`; the time of day stays.
    static Engine::DateTime Next(const Engine::DateTime& from, Engine::DayOfWeek dayOfWeek);
};

}  // namespace Orvalis::Utility
