/*
 * Converts between date texts and date values, and steps to a weekday. Parsing checks the layout
 * first, then the digits, and leaves calendar validity to the date type.
 */
#include "framework/utilities/DateTimeUtility.hpp"

namespace Orvalis::Utility {

namespace {

// The caller must ensure that from + count stays within the text; no bounds are checked here.
// Signs and spaces are refused.
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<Engine::DateTime> DateTimeUtility::Parse(std::string_view text) {
    // dd.MM.yyyy
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    auto day = Digits(text, 0, 2);
    auto month = Digits(text, 3, 2);
    auto year = Digits(text, 6, 4);
    if (!day || !month || !year) return std::nullopt;
    return Engine::DateTime::TryCreate(*year, *month, *day);
}

std::string DateTimeUtility::GetSortableFileNameString(const Engine::DateTime& dateTime) {
    return dateTime.ToString("yyyy-MM-dd-HH-mm-ss-ffff");
}

std::string DateTimeUtility::GetUserFriendlyFileName(const Engine::DateTime& dateTime) {
    return dateTime.ToString("dd.MM.yyyy.");
}

std::string DateTimeUtility::GetUserFriendlyFileNameWithTime(const std::optional<Engine::DateTime>& dateTime) {
    if (!dateTime) return "";
    return dateTime->ToString("dd.MM.yyyy. HH:mm");
}

Engine::DateTime DateTimeUtility::Next(const Engine::DateTime& from, Engine::DayOfWeek dayOfWeek) {
    // Adding 7 keeps the remainder non-negative: from day 5 to day 1 gives (1 - 5 + 7) % 7 = 3.
    // The same weekday gives 0, so the date itself is returned.
    int days = (static_cast<int>(dayOfWeek) - static_cast<int>(from.DayOfWeek()) + 7) % 7;
    return from.AddDays(days);
}

}  // namespace Orvalis::Utility
