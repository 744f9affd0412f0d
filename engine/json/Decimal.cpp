/*
 * Implements decimal arithmetic on a 128-bit integer mantissa and a scale, the value being
 * mantissa / 10^scale. Parse and FromParts bring input to a scale within MAX_SCALE, and the
 * operators align or combine the scales and then check that the result stays below 10^38. When it
 * does not, addition, multiplication and division give up decimal places before anything else, and
 * sums and products that still do not fit saturate at 38 nines. Trailing zeros are kept as part of
 * the scale and shown by ToString, but comparison ignores them.
 */
#include "engine/json/Decimal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {

using i128 = __int128;
// 10^38 is the largest power of ten that fits a signed 128-bit integer, so every 38-digit mantissa
// fits too.
constexpr int MAX_DIGITS = 38;

i128 Pow10(int n) {
    static const auto table = [] {
        std::array<i128, MAX_DIGITS + 1> t{};
        t[0] = 1;
        for (int i = 1; i <= MAX_DIGITS; ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    // An exponent out of range is clamped, not reported, so callers check it themselves or rely on
    // a later size check, as Rescale does.
    return table[static_cast<std::size_t>(std::clamp(n, 0, MAX_DIGITS))];
}

i128 Abs(i128 v) { return v < 0 ? -v : v; }

// mantissa / 10^drop, rounded.
i128 DropDigits(i128 mantissa, int drop, MidpointRounding mode) {
    if (drop <= 0) return mantissa;
    // Even the largest 128-bit value is below half of 10^39, so dropping 39 or more digits rounds
    // to zero.
    if (drop > MAX_DIGITS) return 0;
    i128 divisor = Pow10(drop);
    i128 q = mantissa / divisor;
    i128 r = Abs(mantissa % divisor);
    i128 half = divisor / 2;
    // The remainder is compared with half the divisor; on an exact tie, AwayFromZero goes up and
    // any other mode goes to the even neighbour. Dropping one digit of 25 gives 3 or 2
    // respectively, while 35 gives 4 in both.
    bool up = r > half || (r == half && (mode == MidpointRounding::AwayFromZero || (q % 2) != 0));
    if (up) q += mantissa < 0 ? -1 : 1;
    return q;
}

bool MulOverflows(i128 a, i128 b, i128& out) { return __builtin_mul_overflow(a, b, &out); }

// Brings (m, s) to scale `target` >= s; false on overflow.
bool Rescale(i128 m, int s, int target, i128& out) {
    if (target < s) return false;
    // A gap above 38 places gets the clamped power 10^38, but any nonzero mantissa then reaches
    // the digit limit and fails, while zero correctly stays zero.
    return !MulOverflows(m, Pow10(target - s), out) && Abs(out) < Pow10(MAX_DIGITS);
}

}  // namespace

// A negative scale means trailing zeros to write out: mantissa 5 with scale -2 becomes 500 with
// scale 0, or 38 nines if that does not fit. A scale above the limit is rounded half to even.
Decimal Decimal::FromParts(__int128 mantissa, int scale) {
    if (scale < 0) {
        i128 scaled = 0;
        if (!Rescale(mantissa, 0, -scale, scaled)) scaled = mantissa < 0 ? -(Pow10(MAX_DIGITS) - 1) : Pow10(MAX_DIGITS) - 1;
        return Decimal(scaled, 0, 0);
    }
    if (scale > MAX_SCALE) {
        mantissa = DropDigits(mantissa, scale - MAX_SCALE, MidpointRounding::ToEven);
        scale = MAX_SCALE;
    }
    return Decimal(mantissa, scale, 0);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    int fraction = 0;
    bool anyDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are not stored, so the length of `digits` is the number of significant
            // digits, but those after the point still count in `fraction`: "0.05" gives "5" with
            // fraction 2.
            if (!(digits.empty() && c == '0')) digits.push_back(c);
            if (seenPoint) ++fraction;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        bool anyExp = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            anyExp = true;
            // Stops growing after six digits, which prevents overflow; the remaining digits are
            // still consumed so that the text parses to its end.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!anyExp) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // value = digits * 10^-(scale)
    long scale = fraction - exponent;
    // Zero keeps the places it was written with, so "0.00" has scale 2.
    if (digits.empty()) return Decimal(static_cast<i128>(0), static_cast<int>(std::clamp(scale, 0L, static_cast<long>(MAX_SCALE))), 0);
    // Digits beyond what the scale limit keeps are rounded off first.
    long keep = static_cast<long>(digits.size());
    // Each place beyond the scale limit costs one digit at the end. If fewer than none would
    // remain, the value is below a tenth of the last place and becomes zero; with exactly none,
    // the first digit can still round it up to 1.
    if (scale > MAX_SCALE) keep -= scale - MAX_SCALE;
    keep = std::min(keep, static_cast<long>(MAX_DIGITS));
    if (keep < 0) return Decimal(static_cast<i128>(0), MAX_SCALE, 0);
    long dropped = static_cast<long>(digits.size()) - keep;
    i128 m = 0;
    for (long k = 0; k < keep; ++k) m = m * 10 + (digits[static_cast<std::size_t>(k)] - '0');
    if (dropped > 0) {
        // Round half to even on the first dropped digit and the rest.
        char first = digits[static_cast<std::size_t>(keep)];
        bool restNonZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
        bool up = first > '5' || (first == '5' && (restNonZero || (m % 2) != 0));
        if (up) ++m;
        // Each dropped digit takes one place off the scale. This can turn it negative for very
        // long whole numbers, which the next step then has to multiply back or refuse.
        scale -= dropped;
    }
    if (scale < 0) {
        i128 scaled = 0;
        if (!Rescale(m, 0, static_cast<int>(-scale), scaled) || -scale > MAX_DIGITS) return std::nullopt;
        m = scaled;
        scale = 0;
    }
    // Rounding up can carry 38 nines to 10^38, one digit too many.
    if (Abs(m) >= Pow10(MAX_DIGITS)) return std::nullopt;
    return Decimal(negative ? -m : m, static_cast<int>(scale), 0);
}

// Goes through text with 15 significant digits, which hides binary noise: the double nearest to
// 0.1 becomes exactly 0.1. Infinities, not-a-number and values too large for Parse give a default
// Decimal.
Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) return Decimal();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    auto parsed = Parse(buffer);
    return parsed ? parsed->Normalized() : Decimal();
}

std::string Decimal::ToString() const {
    i128 a = Abs(mantissa_);
    std::string digits;
    // Digits come out lowest first. The body runs at least once so that zero yields "0"; the
    // padding then guarantees a digit before the point, so mantissa 5 with scale 2 becomes "0.05".
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(a % 10)));
        a /= 10;
    } while (a > 0);
    while (static_cast<int>(digits.size()) <= scale_) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    std::string out;
    if (mantissa_ < 0) out.push_back('-');
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(scale_));
    if (scale_ > 0) {
        out.push_back('.');
        out += digits.substr(digits.size() - static_cast<std::size_t>(scale_));
    }
    return out;
}

// Rounds ties away from zero, then fills up with zeros: 1.005 at 2 places is "1.01" and 2.5 at 0
// places is "3". If the zeros would exceed 38 digits, the text has fewer places than asked for.
std::string Decimal::ToString(int places) const {
    places = std::clamp(places, 0, MAX_SCALE);
    Decimal r = Round(places, MidpointRounding::AwayFromZero);
    i128 m = 0;
    if (!Rescale(r.mantissa_, r.scale_, places, m)) return r.ToString();
    return Decimal(m, places, 0).ToString();
}

// Reading the exact text rounds once; converting mantissa and power to double separately could
// round several times.
double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

// Cuts the fraction off towards zero, so -2.7 gives -2, and clamps to the ends of the 64-bit
// range.
long long Decimal::ToInt64() const {
    i128 whole = mantissa_ / Pow10(scale_);
    if (whole > std::numeric_limits<long long>::max()) return std::numeric_limits<long long>::max();
    if (whole < std::numeric_limits<long long>::min()) return std::numeric_limits<long long>::min();
    return static_cast<long long>(whole);
}

// Only ever removes places; a value that already has fewer comes back unchanged, without added
// zeros.
Decimal Decimal::Round(int places, MidpointRounding mode) const {
    places = std::max(places, 0);
    if (places >= scale_) return *this;
    return Decimal(DropDigits(mantissa_, scale_ - places, mode), places, 0);
}

Decimal Decimal::Normalized() const {
    i128 m = mantissa_;
    int s = scale_;
    // Stops at scale 0, so zeros of the whole part stay: 1500 with scale 2 becomes 15, but 1500
    // with scale 0 is left alone.
    while (s > 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    return Decimal(m, s, 0);
}

Decimal Decimal::operator-() const { return Decimal(-mantissa_, scale_, 0); }

// Aligns both operands to the finer scale and adds: 1.5 + 2.25 is 150 + 225 at scale 2, or 3.75.
// Every retry lowers that scale by one, so the loop ends at scale 0 at the latest.
Decimal Decimal::operator+(const Decimal& o) const {
    Decimal a = *this, b = o;
    for (;;) {
        int s = std::max(a.scale_, b.scale_);
        i128 x = 0, y = 0, sum = 0;
        if (Rescale(a.mantissa_, a.scale_, s, x) && Rescale(b.mantissa_, b.scale_, s, y) &&
            !__builtin_add_overflow(x, y, &sum) && Abs(sum) < Pow10(MAX_DIGITS))
            return Decimal(sum, s, 0);
        // Too many digits: give up one place of the finer operand and try again.
        if (s == 0) return Decimal((x < 0) == (y < 0) && x < 0 ? -(Pow10(MAX_DIGITS) - 1) : Pow10(MAX_DIGITS) - 1, 0, 0);
        // Both tests use the `s` from before the rounding, so operands of equal scale each lose a
        // place.
        if (a.scale_ == s) a = a.Round(s - 1);
        if (b.scale_ == s) b = b.Round(s - 1);
    }
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

// Multiplies the mantissas and adds the scales, so 1.50 * 2.0 is 3000 at scale 3, "3.000". On
// overflow the operands are normalized once, then the one with more places is rounded by one place
// per round until the product fits.
Decimal Decimal::operator*(const Decimal& o) const {
    Decimal a = *this, b = o;
    for (bool normalized = false;; normalized = true) {
        i128 product = 0;
        if (!MulOverflows(a.mantissa_, b.mantissa_, product) && Abs(product) < Pow10(MAX_DIGITS))
            return FromParts(product, a.scale_ + b.scale_);
        if (!normalized) {
            // Trailing zeros go before any significant digit does.
            a = a.Normalized();
            b = b.Normalized();
            continue;
        }
        if (a.scale_ == 0 && b.scale_ == 0) {
            bool negative = (a.mantissa_ < 0) != (b.mantissa_ < 0);
            return Decimal(negative ? -(Pow10(MAX_DIGITS) - 1) : Pow10(MAX_DIGITS) - 1, 0, 0);
        }
        if (a.scale_ >= b.scale_)
            a = a.Round(a.scale_ - 1);
        else
            b = b.Round(b.scale_ - 1);
    }
}

Decimal Decimal::operator/(const Decimal& o) const {
    // Division by zero raises no error; the result is a default Decimal.
    if (o.mantissa_ == 0) return Decimal();
    Decimal a = Normalized(), b = o.Normalized();
    // Taken from the operands as given, before normalizing, so that 6.00 / 2 keeps two places and
    // prints as "3.00".
    int preferred = std::max(scale_ - o.scale_, 0);
    // q = a / b at scale S: a.m * 10^(S - a.s + b.s) / b.m
    for (int S = MAX_SCALE; S >= 0; --S) {
        int shift = S - a.scale_ + b.scale_;
        i128 numerator = a.mantissa_, denominator = b.mantissa_;
        if (shift >= 0) {
            if (shift > MAX_DIGITS || MulOverflows(numerator, Pow10(shift), numerator)) continue;
        } else {
            if (-shift > MAX_DIGITS || MulOverflows(denominator, Pow10(-shift), denominator)) continue;
        }
        i128 q = numerator / denominator;
        i128 r = Abs(numerator % denominator);
        i128 twice = 0;
        // If doubling the remainder overflows, it is certainly larger than the denominator, so
        // this counts as more than half. Exact ties go to the even quotient.
        bool up = MulOverflows(r, 2, twice) || twice > Abs(denominator) || (twice == Abs(denominator) && (q % 2) != 0);
        if (up) q += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
        if (Abs(q) >= Pow10(MAX_DIGITS)) continue;
        Decimal result(q, S, 0);
        // Removes the zeros that the fine scale added, but not below the preferred scale.
        while (result.scale_ > preferred && result.mantissa_ % 10 == 0) {
            result.mantissa_ /= 10;
            --result.scale_;
        }
        return result;
    }
    return Decimal();
}

bool Decimal::operator==(const Decimal& o) const { return (*this <=> o) == std::strong_ordering::equal; }

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    // After normalizing, equal values have the same scale and mantissa, so 1.50 and 1.5 compare
    // equal.
    Decimal a = Normalized(), b = o.Normalized();
    if (a.scale_ == b.scale_) return a.mantissa_ <=> b.mantissa_;
    int s = std::max(a.scale_, b.scale_);
    i128 x = 0, y = 0;
    bool xOk = Rescale(a.mantissa_, a.scale_, s, x);
    bool yOk = Rescale(b.mantissa_, b.scale_, s, y);
    if (xOk && yOk) return x <=> y;
    // The one that cannot be brought to the finer scale is the larger in magnitude.
    if (!xOk) return a.mantissa_ < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return b.mantissa_ < 0 ? std::strong_ordering::greater : std::strong_ordering::less;
}

}  // namespace Engine
