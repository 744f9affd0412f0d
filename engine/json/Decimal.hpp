#pragma once
// An exact decimal number (prices, the kuna ratio): an integer mantissa and a count of
// decimal places, read from and written to text without binary floating point, so "0.1"
// is exactly one tenth and "7.53450" keeps its five places. Up to 38 significant digits.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class MidpointRounding { ToEven, AwayFromZero };

class Decimal {
public:
    static constexpr int MAX_SCALE = 28;

    constexpr Decimal() = default;
    constexpr Decimal(int value) : mantissa_(value) {}
    constexpr Decimal(long long value) : mantissa_(value) {}
    // mantissa / 10^scale.
    static Decimal FromParts(__int128 mantissa, int scale);
    // Invariant text: optional sign, digits, optional '.' and digits, optional exponent.
    // Nothing for anything else (blank, a comma separator, trailing characters, overflow).
    static std::optional<Decimal> Parse(std::string_view text);
    // The nearest decimal of at most 15 significant digits (how a double prints shortest).
    static Decimal FromDouble(double value);

    // Places kept as read: "7.53450" writes back as "7.53450".
    std::string ToString() const;
    // Rounded to `places` (half away from zero) and written with exactly that many places.
    std::string ToString(int places) const;
    double ToDouble() const;
    // Whole part, toward zero; saturates at the 64-bit limits.
    long long ToInt64() const;

    int Scale() const { return scale_; }
    __int128 Mantissa() const { return mantissa_; }
    bool IsZero() const { return mantissa_ == 0; }
    bool IsNegative() const { return mantissa_ < 0; }

    Decimal Round(int places, MidpointRounding mode = MidpointRounding::ToEven) const;
    // Drops trailing zero places ("1.500" -> "1.5").
    Decimal Normalized() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    // Division to 28 places at most; division by zero yields zero (callers check IsZero first).
    Decimal operator/(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    // Compares values: 1.50 == 1.5.
    bool operator==(const Decimal& o) const;
    std::strong_ordering operator<=>(const Decimal& o) const;

private:
    constexpr Decimal(__int128 mantissa, int scale, int) : mantissa_(mantissa), scale_(scale) {}
    __int128 mantissa_ = 0;
    int scale_ = 0;
};

}  // namespace Engine
