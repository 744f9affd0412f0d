/*
 * Builds weekdays and picks their short name by asking for the current language on each call.
 */
#include "data/models/Day.hpp"

#include <utility>

#include "data/controller/ILocaleReader.hpp"

namespace Orvalis::Database::Models {

// The weekday stays at its default, Sunday, whatever id is given.
Day::Day(int /*id*/) {}

Day::Day(int /*id*/, Engine::DayOfWeek dayOfWeek, std::string /*nameHR*/, std::string shortNameHR,
         std::string /*nameEN*/, std::string shortNameEN)
    : dayOfWeek_(dayOfWeek), shortNameHr_(std::move(shortNameHR)), shortNameEn_(std::move(shortNameEN)) {}

const std::string& Day::ShortName() const {
    return Controller::ILocaleReader::EnglishNow() ? shortNameEn_ : shortNameHr_;
}

}  // namespace Orvalis::Database::Models
