/*
 * Turns a store's raw hours text into the rich text of one day's row. The row builder picks the
 * weekday's hours or those of a holiday on that date, and the formatter then colours the closed
 * word or, for today, appends a mark that tells whether the store is open. That mark comes from
 * splitting the text into ranges and comparing them with the current time in minutes after
 * midnight. Nothing is kept between calls: time and locale are passed in.
 */
#include "modules/working_hours/windows/StoreHoursText.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "data/models/Holiday.hpp"
#include "data/models/RetailerStore.hpp"

namespace Orvalis::UI::Windows {

namespace {

using ApplicationManagement::Locale;

// Both tables start with Sunday, as the weekday number used to index them does.
constexpr const char* SHORT_HR[7] = {"Ned", "Pon", "Uto", "Sri", "Čet", "Pet", "Sub"};
constexpr const char* SHORT_EN[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool Blank(const std::string& text) { return Trim(text).empty(); }

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Every "closed" in any letter case replaced by `with`.
std::string ReplaceClosed(const std::string& text, const std::string& with) {
    // Lowering byte by byte keeps the length, so positions found in the copy also fit the
    // original, whose other letters keep their case.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = lower.find("closed"); at != std::string::npos; at = lower.find("closed", from)) {
        out += text.substr(from, at - from) + with;
        from = at + 6;
    }
    return out + text.substr(from);
}

// A run is only remembered until the next visible character or the end, then written as one blank.
// Leading and trailing runs thus shrink to one blank and are not removed.
std::string CollapseWhiteSpace(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    if (space) out += ' ';
    return out;
}

std::vector<std::string> Split(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // The separator found earliest wins. A missing one yields npos, the largest value, and so
        // never beats a found one. Empty parts are kept: "a,,b" split at commas gives "a", "" and
        // "b".
        std::size_t best = std::string::npos, length = 0;
        for (const std::string& s : separators) {
            std::size_t at = text.find(s, start);
            if (at < best) best = at, length = s.size();
        }
        parts.push_back(text.substr(start, best == std::string::npos ? std::string::npos : best - start));
        if (best == std::string::npos) return parts;
        start = best + length;
    }
}

// Minutes after midnight of "hh:mm"; 24:00 only as an end.
std::optional<int> Minutes(const std::string& text, bool end) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto number = [](const std::string& part) -> std::optional<int> {
        std::string t = Trim(part);
        int value = 0;
        auto result = std::from_chars(t.data(), t.data() + t.size(), value);
        // The whole part must be a number: "8h" stops before its end and is rejected, as is an
        // empty part.
        if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
        return value;
    };
    auto h = number(text.substr(0, colon));
    auto m = number(text.substr(colon + 1));
    if (!h || !m || *h < 0 || *m < 0 || *m > 59) return std::nullopt;
    // "24:00" gives 1440 as an end; as a start it falls through to the hour check and is rejected.
    // An ordinary "08:30" gives 8 * 60 + 30 = 510.
    if (*h == 24 && *m == 0 && end) return 24 * 60;
    if (*h > 23) return std::nullopt;
    return *h * 60 + *m;
}

std::string Word(Locale locale, const char* en, const char* hr) { return locale == Locale::EN ? en : hr; }

}  // namespace

std::string StoreHoursText::OpenNowMark(const std::string& hours, Engine::DateTime now, Locale locale) {
    int minute = now.Hour() * 60 + now.Minute();
    // Seconds count as a fraction of a minute: 19:59:30 is 1199.5, still before an end of 20:00 at
    // 1200.
    double nowMinutes = minute + (now.Ticks() % Engine::TimeSpan::TICKS_PER_MINUTE) / double(Engine::TimeSpan::TICKS_PER_MINUTE);
    bool open = false;
    std::optional<int> lastStart;
    for (const std::string& rawPiece : Split(hours, {","})) {
        std::string piece = Trim(rawPiece);
        if (piece.empty()) continue;
        // Ranges may be written with a hyphen or with an en dash, given here as its UTF-8 bytes.
        std::vector<std::string> parts = Split(piece, {"-", "\xE2\x80\x93"});
        if (parts.size() < 2) continue;
        auto start = Minutes(Trim(parts[0]), false);
        auto end = Minutes(Trim(parts[1]), true);
        // An unreadable range is skipped, and the other ranges still decide the mark.
        if (!start || !end) continue;
        // A range that ends at or before its start closes the next day ("22:00-06:00").
        int endMinutes = *end <= *start ? *end + 24 * 60 : *end;
        if (*start <= nowMinutes && nowMinutes < endMinutes) open = true;
        // Holds the start of the last readable range in text order, which is the latest start when
        // the ranges are written in order.
        lastStart = *start;
    }
    if (open) return hours + " <b><color=#32CD32>(" + Word(locale, "Open", "Otvoreno") + ")</color></b>";
    // With "08:00-12:00, 16:00-20:00", 13:00 is minute 780, before the last start at 960, so the
    // store is only closed for now; at 21:00 it is closed for good that day. Text without a
    // readable range also ends up as closed.
    if (lastStart && nowMinutes < *lastStart)
        return hours + " <b><color=red>(" + Word(locale, "Currently closed", "Trenutačno zatvoreno") + ")</color></b>";
    return hours + " <b><color=red>(" + Word(locale, "Closed", "Zatvoreno") + ")</color></b>";
}

std::string StoreHoursText::FormatOpenHours(const std::string& hours, bool today, Engine::DateTime now, Locale locale) {
    if (Blank(hours)) return "";
    std::string text = hours;
    // Text with the closed word gets the red word and no open-now mark, even on today's row.
    if (text.find("Closed") != std::string::npos)
        text = ReplaceClosed(text, "<b><color=red>" + Word(locale, "Closed", "Zatvoreno") + "</color></b>");
    else if (today)
        text = OpenNowMark(text, now, locale);
    ReplaceAll(text, "23:59", "24:00");
    return CollapseWhiteSpace(text);
}

StoreHoursText::Row StoreHoursText::DayRow(const Database::Models::RetailerStore& store, Engine::DateTime currentDateTime,
                                           int daysToAdd, bool addDayLabel, Locale locale) {
    // Friday is 5, so three days later gives 8, wrapped to 1, Monday. The clamp keeps the table
    // index valid for day counts outside the expected range.
    int w = static_cast<int>(currentDateTime.DayOfWeek()) + daysToAdd;
    if (w >= 7) w -= 7;
    w = std::clamp(w, 0, 6);
    std::string prefix = addDayLabel ? std::string("<b>") + (locale == Locale::EN ? SHORT_EN[w] : SHORT_HR[w]) + "</b>:\t" : "";
    bool today = daysToAdd == 0;
    // A holiday slot takes only the row of its own date, not every row of its weekday.
    Engine::DateTime rowDate = currentDateTime.Date().AddDays(daysToAdd);
    // Pairs each slot's test with its date and hours, so that one loop serves all three. The first
    // slot that matches wins.
    struct Slot {
        bool (Database::Models::RetailerStore::*has)(Engine::DateTime, std::shared_ptr<Database::Models::Holiday>&) const;
        const std::optional<Engine::DateTime>* date;
        const std::string* hours;
    } slots[] = {{&Database::Models::RetailerStore::HasHoliday1, &store.Holiday1Date, &store.Holiday1OpenHours},
                 {&Database::Models::RetailerStore::HasHoliday2, &store.Holiday2Date, &store.Holiday2OpenHours},
                 {&Database::Models::RetailerStore::HasHoliday3, &store.Holiday3Date, &store.Holiday3OpenHours}};
    for (const Slot& slot : slots) {
        std::shared_ptr<Database::Models::Holiday> holiday;
        // The test fills in the holiday, so it must run before the pointer is checked. The date
        // check guards the dereference on the next line.
        if (!(store.*slot.has)(currentDateTime, holiday) || !holiday || !*slot.date) continue;
        if ((*slot.date)->Date() != rowDate) continue;
        Row row;
        row.label = prefix + FormatOpenHours(*slot.hours, today, currentDateTime, locale) + ", <b><color=#ccad00>" +
                    (locale == Locale::EN ? holiday->NameEn : holiday->NameHr) + "</color></b>";
        row.isSundayOrHoliday = true;
        return row;
    }
    Row row;
    // The prefix is joined after formatting; otherwise the white space collapsing would turn its
    // tab into a blank.
    row.label = prefix + FormatOpenHours(store.OpenHoursOf(static_cast<Engine::DayOfWeek>(w)), today, currentDateTime, locale);
    row.isSundayOrHoliday = w == 0;
    return row;
}

}  // namespace Orvalis::UI::Windows
