#pragma once
// The validity text of a promotion: its start and end dates where they count (a start later
// than `now` minus the window, an end earlier than `now` plus the window), Croatian in both
// app languages, day, month and year without leading zeros. A date the reply left out stays
// at the minimum date-time, so a missing start never counts and a missing end always does.
#include <string>
#include <string_view>

#include "engine/json/DateTime.hpp"

namespace Orvalis::Database::Models {

class PromoValidityText {
public:
    // "d.M.yyyy. - d.M.yyyy.", "Do d.M.yyyy.", "Od d.M.yyyy." or `neitherText`.
    static std::string Format(Engine::DateTime start, Engine::DateTime end, int windowMonths,
                              std::string_view neitherText, Engine::DateTime now);
};

}  // namespace Orvalis::Database::Models
