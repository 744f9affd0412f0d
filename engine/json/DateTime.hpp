#pragma once
// A calendar date and time of day in ticks of 100 nanoseconds since 0001-01-01 00:00, with a
// kind telling whether it is UTC, the device's local time or unspecified. Comparisons look at
// the ticks only, as a clock on the wall would (kinds are not converted).
// ISO 8601 text: "2024-03-01T08:30:00" (unspecified), "...Z" (UTC), "...+02:00" (an offset:
// read as that instant in local time); up to seven fraction digits.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/TimeSpan.hpp"

namespace Engine {

enum class DateTimeKind { Unspecified, Utc, Local };
// As the platform numbers them: Sunday 0 ... Saturday 6.
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    // Out-of-range parts give MinValue (0001-01-01); use TryCreate to tell.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, std::int64_t fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(0); }
    static DateTime MaxValue() { return DateTime(MAX_TICKS); }
    // The system clock; tests that need a fixed "now" pass dates in instead.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // ISO 8601 (see above); nothing for text that is not a valid date and time.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // ISO 8601 as the backend writes it: fraction digits only as needed, "Z" for UTC, the
    // local offset for local times.
    std::string ToIsoString() const;
    // ISO 8601 with all seven fraction digits, as stored files keep dates:
    // "2024-01-02T03:04:05.0000000Z" (UTC), no suffix (unspecified), the offset (local).
    std::string ToRoundTripString() const;
    // Custom format, invariant culture: yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff
    // F..FFFFFFF tt ddd dddd MMM MMMM K, '...' or "..." literals, \x escapes one character.
    std::string ToString(std::string_view format) const;
    std::string ToString() const { return ToString("yyyy-MM-dd HH:mm:ss"); }

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TICKS_PER_DAY); }

    // Results are clamped to the representable range; an amount that is not a number adds nothing.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Conversions through the device's time zone; an unspecified time counts as the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    // Seconds since 1970-01-01 UTC (of the universal time).
    std::int64_t ToUnixSeconds() const;
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return AddTicks(s.Ticks()); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    static std::int64_t DaysFromCivil(int year, int month, int day);
    void Civil(int& year, int& month, int& day) const;
    // The device's offset from UTC at a given UTC instant, in ticks.
    static std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
