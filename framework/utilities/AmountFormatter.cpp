/*
 * Edits the text that the decimal type writes with a point: one method swaps the point for the
 * caller's character, the other cuts there.
 */
#include "framework/utilities/AmountFormatter.hpp"

namespace Orvalis::Utility {

std::string AmountFormatter::Format(const Engine::Decimal& amount, int places, char decimalCharacter) {
    std::string text = amount.ToString(places);
    if (std::string::size_type point = text.find('.'); point != std::string::npos) text[point] = decimalCharacter;
    return text;
}

AmountFormatter::WholeAndHundredths AmountFormatter::Split(const Engine::Decimal& amount) {
    // Rounding before the split keeps the hundredths below 100 whatever the amount's places.
    std::string text = amount.Round(2, Engine::MidpointRounding::ToEven).ToString(2);
    std::string::size_type point = text.find('.');
    WholeAndHundredths parts;
    parts.whole = text.substr(0, point);
    // The two-place text must contain a point: without one, npos + 1 wraps to 0 and this repeats
    // the whole text.
    parts.hundredths = text.substr(point + 1);
    return parts;
}

}  // namespace Orvalis::Utility
