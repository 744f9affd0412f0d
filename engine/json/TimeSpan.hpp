/*
 * Keeps a duration as one signed 64-bit tick count, so arithmetic and comparison are plain integer
 * operations on it. The factories scale a number in some unit to ticks, and the accessors turn
 * ticks back into whole components or fractional totals. Results are not range-checked, so callers
 * keep them within 64 bits.
 */
#pragma once
// A signed length of time in ticks of 100 nanoseconds.
#include <compare>
#include <cstdint>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Parts are summed without limits on each: (0, 90, 0) equals (1, 30, 0), and a negative part
    // subtracts.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE + seconds * TICKS_PER_SECOND) {}

    // The cast drops any fraction of a tick, toward zero: 0.00019 milliseconds is 1.9 ticks and
    // becomes 1.
    static constexpr TimeSpan FromDays(double d) { return TimeSpan(static_cast<std::int64_t>(d * TICKS_PER_DAY)); }
    static constexpr TimeSpan FromHours(double h) { return TimeSpan(static_cast<std::int64_t>(h * TICKS_PER_HOUR)); }
    static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(static_cast<std::int64_t>(m * TICKS_PER_MINUTE)); }
    static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<std::int64_t>(s * TICKS_PER_SECOND)); }
    static constexpr TimeSpan FromMilliseconds(double ms) {
        return TimeSpan(static_cast<std::int64_t>(ms * TICKS_PER_MILLISECOND));
    }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Whole components (toward zero) and totals.
    constexpr int Days() const { return static_cast<int>(ticks_ / TICKS_PER_DAY); }
    // Whole hours less full days: 25 hours gives Days() 1 and Hours() 1. Division and remainder
    // both keep the sign, so -90 seconds gives Minutes() -1 and Seconds() -30.
    constexpr int Hours() const { return static_cast<int>(ticks_ / TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TICKS_PER_MILLISECOND % 1000); }
    // Totals keep the fraction: 90 seconds is TotalMinutes() 1.5 but Minutes() 1.
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TICKS_PER_DAY; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TICKS_PER_HOUR; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TICKS_PER_MINUTE; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TICKS_PER_SECOND; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TICKS_PER_MILLISECOND; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    // Also supplies ==; negative spans sort before zero.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace Engine
