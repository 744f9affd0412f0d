/*
 * Converts between a tick count and calendar fields, ISO text, custom format strings, Unix seconds
 * and the device's time zone. Calendar work rests on a pair of inverses: DaysFromCivil turns year,
 * month and day into days since 0001-01-01, and Civil takes the day part of the ticks apart again.
 * TryCreate checks the parts before that arithmetic runs, and ParseIso leans on it for its range
 * checks. Zone offsets are looked up by UTC instant, so a local time is first brought to UTC
 * before its own offset can be written.
 */
#include "engine/json/DateTime.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace Engine {

namespace {

constexpr std::int64_t TPD = TimeSpan::TICKS_PER_DAY;
constexpr std::int64_t TPS = TimeSpan::TICKS_PER_SECOND;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_DAYS = 719162;
// Subtracting this from ticks gives ticks since 1970, adding it goes back; the clock, zone and
// Unix conversions all use it as the bridge.
constexpr std::int64_t UNIX_EPOCH_TICKS = UNIX_EPOCH_DAYS * TPD;

const char* const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by the numeric value of DayOfWeek, so Sunday has to stay first.
const char* const DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::int64_t ClampTicks(std::int64_t t) { return std::clamp<std::int64_t>(t, 0, DateTime::MAX_TICKS); }

// Zero-pads to at least `width` digits and never cuts longer numbers. The sign is not counted in
// the width: -5 at width 2 gives "-05".
std::string Pad(long long v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
    return v < 0 ? "-" + s : s;
}

// Takes the sign off first so that hours and minutes are split from a positive number: -210
// minutes gives "-03:30", with no second minus in the minutes. Seconds within the offset are
// dropped by the division.
std::string OffsetText(std::int64_t offsetTicks, bool withColon, bool minutes) {
    std::int64_t totalMinutes = offsetTicks / TimeSpan::TICKS_PER_MINUTE;
    char sign = totalMinutes < 0 ? '-' : '+';
    totalMinutes = totalMinutes < 0 ? -totalMinutes : totalMinutes;
    std::string out(1, sign);
    out += Pad(totalMinutes / 60, 2);
    if (minutes) {
        if (withColon) out.push_back(':');
        out += Pad(totalMinutes % 60, 2);
    }
    return out;
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view s, std::size_t& pos, int count, int& out) {
    // On failure neither `pos` nor `out` is changed; both are written only after the whole group
    // has been read.
    if (pos + static_cast<std::size_t>(count) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = v;
    return true;
}

}  // namespace

// Counts in years that start on March 1, which puts the leap day at the end of the year, and in
// eras of 400 years or 146097 days. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and
// doe 135080, so 584388 + 135080 - 719468 is 0, and the last term makes it 719162. The parts are
// not checked here.
std::int64_t DateTime::DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days_from_civil, shifted to 0001-01-01.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + UNIX_EPOCH_DAYS;
}

// Undoes DaysFromCivil: whole days are moved to the March-based count, then split into era, year
// of era and day of year.
void DateTime::Civil(int& year, int& month, int& day) const {
    std::int64_t z = ticks_ / TPD - UNIX_EPOCH_DAYS + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far before dividing by 365; without these corrections,
    // days near the end of a year would fall into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // `mp` counts months from March as 0, so 10 and 11 are January and February. These belong to
    // the next calendar year, which is why the year gets one added for them below.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A bad month gives 0 days, which also keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, DateTimeKind kind) {
    // The month is tested before DaysInMonth is asked about the day. Second 60 is refused, so leap
    // seconds cannot be represented, and the fraction must stay below one second so that it cannot
    // carry.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= TPS)
        return std::nullopt;
    std::int64_t ticks = DaysFromCivil(year, month, day) * TPD + hour * TimeSpan::TICKS_PER_HOUR +
                         minute * TimeSpan::TICKS_PER_MINUTE + second * TPS + fractionTicks;
    return DateTime(ticks, kind);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    auto made = TryCreate(year, month, day, hour, minute, second,
                          static_cast<std::int64_t>(millisecond) * TimeSpan::TICKS_PER_MILLISECOND, kind);
    // When the parts are refused, the members keep their defaults: ticks 0 and kind Unspecified,
    // even if another kind was passed in.
    if (made) *this = *made;
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds, hence the division.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(ClampTicks(UNIX_EPOCH_TICKS + ticks), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

// Returns 0 when the system cannot convert the instant, so the time is then treated as UTC.
std::int64_t DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
    std::int64_t seconds = (utcTicks - UNIX_EPOCH_TICKS) / TPS;
    // Keeps the instant within years 1 to 9999. ToUniversalTime can pass a guess that lies
    // slightly outside the calendar at either end.
    seconds = std::clamp<std::int64_t>(seconds, -62135596800LL, 253402300799LL);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time, so zones ahead of UTC
    // give a positive offset.
    return static_cast<std::int64_t>(local.tm_gmtoff) * TPS;
}

// Unspecified is read as UTC here, while ToUniversalTime reads it as local. Chaining the two on an
// unspecified value therefore shifts it once and then back.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ClampTicks(ticks_ + LocalOffsetAtUtc(ticks_)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC instant, which is not known yet, so the local ticks stand in
    // for it and the offset is looked up again at the result. With a change from +1 to +2 at 01:00
    // UTC, local 01:30 first gets +2 and the guess 23:30; there the offset is +1, giving the
    // correct 00:30. One lookup would have been an hour off.
    std::int64_t guess = ticks_ - LocalOffsetAtUtc(ticks_);
    return DateTime(ClampTicks(ticks_ - LocalOffsetAtUtc(guess)), DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixSeconds() const {
    std::int64_t utc = ToUniversalTime().ticks_ - UNIX_EPOCH_TICKS;
    // Rounds down on both sides of 1970, where plain division would round towards zero: one tick
    // before the epoch is second -1, not 0.
    return utc >= 0 ? utc / TPS : -((-utc + TPS - 1) / TPS);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    // Seconds far outside the calendar would overflow the ticks: they clamp to its ends.
    std::int64_t ticks = 0;
    // After an overflow `ticks` holds a wrapped number, so it is replaced by the end that matches
    // the sign of `seconds`.
    if (__builtin_mul_overflow(seconds, TPS, &ticks) || __builtin_add_overflow(ticks, UNIX_EPOCH_TICKS, &ticks))
        ticks = seconds > 0 ? MAX_TICKS : 0;
    DateTime utc(ClampTicks(ticks), DateTimeKind::Utc);
    if (kind == DateTimeKind::Local) return utc.ToLocalTime();
    // Unspecified only changes the label; the clock reading stays that of UTC.
    return utc.WithKind(kind);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
// Counts days since January 1 of the same year, plus one, so the range is 1 to 366.
int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return static_cast<int>(ticks_ / TPD - DaysFromCivil(y, 1, 1)) + 1;
}
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TPD + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TPD, kind_); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t result = 0;
    // The sum is checked before clamping because a wrapped result could land inside the valid
    // range and look like a real date.
    if (__builtin_add_overflow(ticks_, ticks, &result)) result = ticks > 0 ? MAX_TICKS : 0;
    return DateTime(ClampTicks(result), kind_);
}

namespace {
std::int64_t ScaledTicks(double value, std::int64_t scale) {
    // Not a number has no amount to add (converting it to ticks would be undefined).
    if (std::isnan(value)) return 0;
    // Rounds to the nearest tick, since a product such as a fraction of a day seldom comes out
    // whole in binary.
    double t = std::round(value * static_cast<double>(scale));
    // The bound is larger than MAX_TICKS, so a larger amount would reach the end of the calendar
    // anyway, yet small enough to fit 64 bits. Infinities end up here too.
    if (t > 4e18) return static_cast<std::int64_t>(4e18);
    if (t < -4e18) return static_cast<std::int64_t>(-4e18);
    return static_cast<std::int64_t>(t);
}
}  // namespace

DateTime DateTime::AddDays(double days) const { return AddTicks(ScaledTicks(days, TPD)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(ScaledTicks(hours, TimeSpan::TICKS_PER_HOUR)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(ScaledTicks(minutes, TimeSpan::TICKS_PER_MINUTE)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(ScaledTicks(seconds, TPS)); }
DateTime DateTime::AddMilliseconds(double ms) const {
    return AddTicks(ScaledTicks(ms, TimeSpan::TICKS_PER_MILLISECOND));
}

// Works on a running month number. 2024-01-31 plus 1 gives 24289, which splits into year 2024 and
// remainder 1, February; the day is then cut from 31 to 29. The time of day and the kind are kept.
DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Widened to long long so that a large `months` cannot overflow the sum.
    long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
    long long ny = total / 12;
    int nm = static_cast<int>(total % 12) + 1;
    // A negative total can leave `nm` below 1, so this return has to come before the month is
    // used.
    if (ny < 1) return DateTime(0, kind_);
    if (ny > 9999) return DateTime(MAX_TICKS, kind_);
    int nd = std::min(d, DaysInMonth(static_cast<int>(ny), nm));
    return DateTime(DaysFromCivil(static_cast<int>(ny), nm, nd) * TPD + ticks_ % TPD, kind_);
}

// Inherits the day cut from AddMonths: 2024-02-29 plus one year is 2025-02-28.
DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

// Moves `pos` through the text once, with the time, the seconds, the fraction and the zone each
// optional. Digits checks only the shape; whether the numbers form a real date is left to
// TryCreate.
std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each length test stands before the read of s[pos++], so the order of these conditions keeps
    // the access within the text.
    if (!Digits(s, pos, 4, year) || pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, month) ||
        pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, day))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        ++pos;
        if (!Digits(s, pos, 2, hour) || pos >= s.size() || s[pos++] != ':' || !Digits(s, pos, 2, minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!Digits(s, pos, 2, second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                int count = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // Digits past the tick are dropped.
                    if (count < 7) fraction = fraction * 10 + (s[pos] - '0');
                    ++count;
                    ++pos;
                }
                if (count == 0) return std::nullopt;
                // Scales a short fraction up to ticks: ".5" reads 5 and is multiplied by ten six
                // times, giving 5000000, half a second.
                for (int i = count; i < 7; ++i) fraction *= 10;
            }
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offset = 0;
    bool hasOffset = false;
    if (pos < s.size()) {
        if (s[pos] == 'Z' || s[pos] == 'z') {
            kind = DateTimeKind::Utc;
            ++pos;
        } else if (s[pos] == '+' || s[pos] == '-') {
            bool negative = s[pos++] == '-';
            int oh = 0, om = 0;
            if (!Digits(s, pos, 2, oh)) return std::nullopt;
            // The colon is optional and so are the minutes: "+02:00", "+0200" and "+02" all give
            // two hours.
            if (pos < s.size() && s[pos] == ':') ++pos;
            if (pos < s.size() && !Digits(s, pos, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offset = (oh * 60 + om) * TimeSpan::TICKS_PER_MINUTE * (negative ? -1 : 1);
            hasOffset = true;
        }
    }
    // Anything left over after the zone makes the whole text invalid.
    if (pos != s.size()) return std::nullopt;
    auto made = TryCreate(year, month, day, hour, minute, second, fraction, kind);
    if (!made) return std::nullopt;
    if (hasOffset) {
        // An offset ahead of UTC is subtracted: 10:30+02:00 is 08:30 UTC. An instant pushed
        // outside the calendar is refused here, not clamped as in the Add methods.
        std::int64_t utc = made->ticks_ - offset;
        if (utc < 0 || utc > MAX_TICKS) return std::nullopt;
        return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    }
    return made;
}

std::string DateTime::ToIsoString() const {
    std::string out = ToString("yyyy-MM-dd'T'HH:mm:ss");
    std::int64_t fraction = ticks_ % TPS;
    if (fraction) {
        // Padding to seven digits keeps the leading zeros, which carry the place value: 500 ticks
        // becomes "0000500" and is written as ".00005".
        std::string digits = Pad(fraction, 7);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    if (kind_ == DateTimeKind::Utc) out += "Z";
    // LocalOffsetAtUtc expects a UTC instant, so the local time is converted first; this picks the
    // offset in force on that date, not today's.
    if (kind_ == DateTimeKind::Local) out += OffsetText(LocalOffsetAtUtc(ToUniversalTime().ticks_), true, true);
    return out;
}

std::string DateTime::ToRoundTripString() const { return ToString("yyyy-MM-dd'T'HH:mm:ss.fffffffK"); }

// Walks the format once; each case appends its text and sets `n` to the number of format
// characters it used up, by which the loop then advances.
std::string DateTime::ToString(std::string_view format) const {
    int year, month, day;
    Civil(year, month, day);
    std::string out;
    std::size_t i = 0;
    // Length of the run of `c` starting at the current position, at least 1.
    auto run = [&](char c) {
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        return static_cast<int>(n);
    };
    while (i < format.size()) {
        char c = format[i];
        int n = 1;
        switch (c) {
            case 'y':
                n = run(c);
                // One or two letters give the year within its century, so 2024 becomes "24";
                // longer runs pad the full year and never shorten it.
                out += n <= 2 ? Pad(year % 100, n) : Pad(year, n);
                break;
            case 'M':
                n = run(c);
                if (n <= 2)
                    out += Pad(month, n);
                else
                    out += n == 3 ? std::string(MONTH_NAMES[month - 1]).substr(0, 3) : MONTH_NAMES[month - 1];
                break;
            case 'd':
                n = run(c);
                if (n <= 2)
                    out += Pad(day, n);
                else {
                    std::string name = DAY_NAMES[static_cast<int>(DayOfWeek())];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H':
                // Only two letters are taken at a time, so a longer run is handled as further
                // fields by the next rounds.
                n = std::min(run(c), 2);
                out += Pad(Hour(), n);
                break;
            case 'h':
                n = std::min(run(c), 2);
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                out += Pad(Hour() % 12 == 0 ? 12 : Hour() % 12, n);
                break;
            case 'm':
                n = std::min(run(c), 2);
                out += Pad(Minute(), n);
                break;
            case 's':
                n = std::min(run(c), 2);
                out += Pad(Second(), n);
                break;
            case 'f':
            case 'F': {
                n = std::min(run(c), 7);
                // Cuts the seven-digit fraction to the wanted length without rounding, so .9999999
                // with "ff" gives "99" and cannot carry into the seconds already written.
                std::string digits = Pad(ticks_ % TPS, 7).substr(0, static_cast<std::size_t>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // When no digit is left, the point written just before goes as well, so
                    // "ss.FFF" on a whole second ends without a dangling point.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                n = run(c);
                out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
                break;
            case 'K':
                if (kind_ == DateTimeKind::Utc) out += "Z";
                if (kind_ == DateTimeKind::Local) out += OffsetText(LocalOffsetAtUtc(ToUniversalTime().ticks_), true, true);
                break;
            case 'z': {
                n = std::min(run(c), 3);
                std::int64_t offset = LocalOffsetAtUtc(ToUniversalTime().ticks_);
                std::string text = OffsetText(offset, true, n == 3);
                // A single z drops the leading zero of the hour: "+02" becomes "+2", while "+10"
                // stays.
                if (n == 1 && text.size() == 3 && text[1] == '0') text.erase(1, 1);
                out += text;
                break;
            }
            case '\'':
            case '"': {
                std::size_t end = format.find(c, i + 1);
                // An unclosed quote takes the rest of the format as literal text.
                if (end == std::string_view::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                // Covers both quotes as well as the text between them; for 'T' that is 3. The
                // limit matters when the closing quote is absent.
                n = static_cast<int>(std::min(end + 1, format.size()) - i);
                break;
            }
            case '\\':
                // A backslash at the very end has nothing to escape and writes nothing.
                if (i + 1 < format.size()) {
                    out.push_back(format[i + 1]);
                    n = 2;
                }
                break;
            // The percent sign is skipped without output, so "%d" gives the same text as "d".
            case '%':
                break;
            default:
                out.push_back(c);
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace Engine
