#pragma once
// Amounts as the app shows them: fixed-point with a set number of places, written from the
// exact decimal and with the decimal character the caller names (a comma in Croatian, a point
// in English). The process locale is never consulted, so a shown price cannot change with the
// machine's settings and a comma locale cannot leak into anything sent to the backend.
#include <string>

#include "engine/json/Decimal.hpp"

namespace Orvalis::Utility {

class AmountFormatter {
public:
    static constexpr char CROATIAN_DECIMAL_CHARACTER = ',';
    static constexpr char ENGLISH_DECIMAL_CHARACTER = '.';

    // The decimal character of the app language: a point for English, a comma otherwise.
    static char DecimalCharacterFor(bool english) {
        return english ? ENGLISH_DECIMAL_CHARACTER : CROATIAN_DECIMAL_CHARACTER;
    }

    // Exactly `places` decimals, midpoints away from zero, no digit grouping: 12.5 with two
    // places and a comma gives "12,50"; 1234567.891 gives "1234567,89".
    static std::string Format(const Engine::Decimal& amount, int places, char decimalCharacter);

    // The whole units and the hundredths of an amount, split from its exact value after
    // rounding to two places (midpoints to the even neighbour): 131072.01 gives "131072" and
    // "01", 0.5 gives "0" and "50", 0.999 gives "1" and "00". A negative amount keeps its sign
    // on the whole part ("-0" and "50" for -0.5).
    struct WholeAndHundredths {
        std::string whole;
        std::string hundredths;
    };
    static WholeAndHundredths Split(const Engine::Decimal& amount);
};

}  // namespace Orvalis::Utility
