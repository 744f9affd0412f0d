/*
 * Holds the stateless arithmetic behind the cost calculator. A monthly limit is turned into daily,
 * weekly and annual ones, and a slider value into a timeline that SpendingsRange expands to dates
 * and a limit. Spent adds up the invoices the caller has already picked for that range, and
 * GaugeFill sets the sum against the limit to give the fill that GaugeColor colours. Limits are
 * floats, while the sum stays decimal until the gauge ratio is taken.
 */
#include "modules/invoices/calculator/CostCalculator.hpp"

#include <algorithm>
#include <cmath>

#include "framework/utilities/AmountFormatter.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

float RoundTwo(float value) {
    return static_cast<float>(
        Engine::Decimal::FromDouble(value).Round(2, Engine::MidpointRounding::AwayFromZero).ToDouble());
}

// Parts that form no valid date give a default DateTime instead of an error.
Engine::DateTime Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return Engine::DateTime::TryCreate(year, month, day, hour, minute, second).value_or(Engine::DateTime());
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Engine::Color LerpColor(const Engine::Color& a, const Engine::Color& b, float t) {
    // The clamp keeps each channel between its two end colours even when the fill passed to
    // GaugeColor is above 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return Engine::Color(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}

}  // namespace

CostCalculator::Limits CostCalculator::DerivedLimits(float monthlyLimit, Engine::DateTime now) {
    // Written as a negation so that a value that is no number also ends here. For 3100 in a month
    // of 31 days the limits are 100 a day, 700 a week and 37,200 a year.
    if (!(monthlyLimit > 0)) return {};
    const float days = static_cast<float>(Engine::DateTime::DaysInMonth(now.Year(), now.Month()));
    return {RoundTwo(monthlyLimit / days), RoundTwo(monthlyLimit / (days / 7.0f)), RoundTwo(monthlyLimit),
            RoundTwo(monthlyLimit * 12.0f)};
}

CostCalculator::Range CostCalculator::SpendingsRange(float monthlyLimit, int timeline, Engine::DateTime now) {
    Range range;
    const Engine::DateTime today = now.Date();
    if (timeline <= WEEK) {
        // Days since Monday; Sunday is the week's last day.
        const int sinceMonday = (static_cast<int>(today.DayOfWeek()) + 6) % 7;
        // The sum before the remainder turns Sunday, 0, into 6 and Monday, 1, into 0, so Sunday
        // belongs to the week that began six days earlier.
        const Engine::DateTime monday = today.AddDays(-sinceMonday);
        const Engine::DateTime sunday = monday.AddDays(6);
        range.start = monday;
        range.end = Day(sunday.Year(), sunday.Month(), sunday.Day(), 23, 59, 59);
        // A week from 29 January to 4 February is measured by February's length.
        const float days = static_cast<float>(Engine::DateTime::DaysInMonth(sunday.Year(), sunday.Month()));
        range.limit = monthlyLimit / (days / 7.0f);
    } else if (timeline == MONTH) {
        range.start = Day(now.Year(), now.Month(), 1);
        range.end = Day(now.Year(), now.Month(), Engine::DateTime::DaysInMonth(now.Year(), now.Month()), 23, 59, 59);
        range.limit = monthlyLimit;
    } else {
        range.start = Day(now.Year() - (timeline - YEAR), 1, 1);
        range.end = Day(now.Year(), 12, 31, 23, 59, 59);
        // The months covered are 12 * timeline - 12: 12 for the value 2, 24 for 3. This matches
        // the start year above, which goes back one more year for each step.
        range.limit = monthlyLimit * (12.0f * static_cast<float>(timeline) - 12.0f);
    }
    return range;
}

int CostCalculator::TimelineForSliderValue(float value) {
    if (value <= 0.25f) return WEEK;
    if (value <= 0.75f) return MONTH;
    // The comparison looks redundant, but a value that is no number fails all three tests and
    // reaches the last return.
    if (value > 0.75f) return YEAR;
    return WEEK;  // not a number
}

Engine::Decimal CostCalculator::Spent(const std::vector<Invoice>& invoicesInRange) {
    Engine::Decimal sum;
    for (const Invoice& invoice : invoicesInRange) {
        // Guarantees are left out even when they carry a price; an invoice without a price adds
        // nothing.
        if (invoice.ContentType == InvoiceContentType::Guarantee) continue;
        if (auto price = invoice.Price()) sum = sum + *price;
    }
    return sum;
}

float CostCalculator::GaugeFill(const Engine::Decimal& spent, float limit) {
    // The order matters: with nothing spent the gauge is empty even without a limit, while any
    // spending against a missing limit fills it.
    if (!(spent > Engine::Decimal(0))) return 0;
    if (!(limit > 0)) return 1;
    const float ratio = static_cast<float>(spent.ToDouble() / static_cast<double>(limit));
    if (ratio < 0.001f) return 0.001f;
    return std::min(ratio, 1.0f);
}

// Green holds up to 0.5, then blends to yellow at 0.8 and to red at 1. A fill of 0.65 is halfway
// from green to yellow, 0.9 halfway from yellow to red.
Engine::Color CostCalculator::GaugeColor(float fill, const Engine::Color& green, const Engine::Color& yellow,
                                         const Engine::Color& red) {
    if (fill < 0.5f) return green;
    if (fill < 0.8f) return LerpColor(green, yellow, (fill - 0.5f) / 0.3f);
    return LerpColor(yellow, red, (fill - 0.8f) / 0.2f);
}

std::string CostCalculator::FormatAmount(const Engine::Decimal& amount) {
    std::string text = Utility::AmountFormatter::Format(amount, 2, ',');
    const std::size_t comma = text.find(',');
    // Zeros are stripped only behind a comma, or "3600" would shrink to "36". "12,50" becomes
    // "12,5", and "3600,00" loses its comma as well.
    if (comma != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == ',') text.pop_back();
    }
    // A tiny negative amount can round to zero and keep its sign.
    if (text == "-0") text = "0";
    return text;
}

std::string CostCalculator::FormatAmount(float amount) {
    // Infinity and values that are no number have no decimal form, so they are caught before the
    // conversion.
    if (!std::isfinite(amount)) return "0";
    return FormatAmount(Engine::Decimal::FromDouble(amount));
}

std::string CostCalculator::FormatRange(const Range& range) {
    return range.start.ToString("dd.MM.yyyy.") + " - " + range.end.ToString("dd.MM.yyyy.");
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
