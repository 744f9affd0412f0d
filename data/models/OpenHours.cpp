/*
 * Turns an hours text into minute ranges and judges them. Parse cuts the text at commas, splits
 * each piece at its dash and hands both halves to ParseTime, which reports a bad time as -1. A
 * piece that fails stays in the list with wellFormed false, so AllWellFormed can turn down the
 * whole text while LatestEndMinute passes over that piece.
 */
#include "data/models/OpenHours.hpp"

#include <algorithm>

namespace Orvalis::Database::Models {

namespace {

constexpr std::string_view EN_DASH = "\xE2\x80\x93";
constexpr int MINUTES_PER_DAY = 24 * 60;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number of one to four digits, nothing else; -1 otherwise.
int ParseWhole(std::string_view text) {
    text = Trim(text);
    // At most four digits keep the value within 9999, so the sum below cannot overflow; " 08 "
    // gives 8, "" and "+8" give -1.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Splits at every "-" or en dash.
std::vector<std::string_view> SplitAtDashes(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The en dash takes three bytes, the hyphen one. Near the end substr returns a shorter
        // view, which simply compares unequal.
        std::size_t width = text[i] == '-' ? 1 : text.substr(i, EN_DASH.size()) == EN_DASH ? EN_DASH.size() : 0;
        if (width == 0) {
            ++i;
            continue;
        }
        parts.push_back(text.substr(start, i - start));
        i += width;
        start = i;
    }
    // The rest after the last dash is added even when empty: "8:00" gives one part, "8:00-" two.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

int OpenHours::ParseTime(std::string_view text, bool dayEnd) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return -1;
    int hour = ParseWhole(text.substr(0, colon));
    int minute = ParseWhole(text.substr(colon + 1));
    if (hour < 0 || minute < 0) return -1;
    // Must come before the hour check, which would reject 24.
    if (dayEnd && hour == 24 && minute == 0) return MINUTES_PER_DAY;
    if (hour > 23 || minute > 59) return -1;
    return hour * 60 + minute;
}

OpenHours OpenHours::Parse(std::string_view text) {
    OpenHours hours;
    std::size_t start = 0;
    // With <= a text ending in a comma gets one last pass, whose empty piece is skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view piece = Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (!piece.empty()) {
            Range range;
            range.text = std::string(piece);
            auto parts = SplitAtDashes(piece);
            if (parts.size() == 2) {
                int from = ParseTime(parts[0], false);
                int to = ParseTime(parts[1], true);
                if (from >= 0 && to >= 0) {
                    range.wellFormed = true;
                    range.startMinute = from;
                    // "22:00-2:00" is 1320 to 120, so the end becomes 1560; "8:00-8:00" runs a
                    // full day, 480 to 1920.
                    range.endMinute = to <= from ? to + MINUTES_PER_DAY : to;
                }
            }
            hours.ranges.push_back(std::move(range));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return hours;
}

bool OpenHours::AllWellFormed() const {
    // all_of is true for an empty list, hence the separate check.
    return !ranges.empty() && std::all_of(ranges.begin(), ranges.end(), [](const Range& r) { return r.wellFormed; });
}

int OpenHours::LatestEndMinute() const {
    int latest = -1;
    for (const Range& range : ranges)
        if (range.wellFormed) latest = std::max(latest, range.endMinute);
    return latest;
}

}  // namespace Orvalis::Database::Models
