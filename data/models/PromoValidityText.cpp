/*
 * Chooses one of four validity texts by testing each date against a window of months around the
 * given time.
 */
#include "data/models/PromoValidityText.hpp"

namespace Orvalis::Database::Models {

namespace {

std::string Date(const Engine::DateTime& date) {
    return std::to_string(date.Day()) + "." + std::to_string(date.Month()) + "." + std::to_string(date.Year()) + ".";
}

}  // namespace

std::string PromoValidityText::Format(Engine::DateTime start, Engine::DateTime end, int windowMonths,
                                      std::string_view neitherText, Engine::DateTime now) {
    // Both tests are strict. With now at 15.6.2024 and a 10-month window, a start counts after
    // 15.8.2023 and an end before 15.4.2025, at the same time of day.
    bool startCounts = start > now.AddMonths(-windowMonths);
    bool endCounts = end < now.AddMonths(windowMonths);
    if (startCounts && endCounts) return Date(start) + " - " + Date(end);
    if (endCounts) return "Do " + Date(end);
    if (startCounts) return "Od " + Date(start);
    return std::string(neitherText);
}

}  // namespace Orvalis::Database::Models
