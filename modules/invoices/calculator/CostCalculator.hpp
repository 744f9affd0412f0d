#pragma once
// The arithmetic of the cost calculator views: the limits derived from a monthly limit, the
// date range of this week, month or year with its limit, the amount spent in it and the gauge.
// Every amount the views show is written by FormatAmount, so the limits and the spent sum read
// alike; the spent sum is added up exactly from the typed prices.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class CostCalculator {
public:
    static constexpr int WEEK = 0;
    static constexpr int MONTH = 1;
    static constexpr int YEAR = 2;

    struct Limits {
        float daily = 0;
        float weekly = 0;
        float monthly = 0;
        float annual = 0;
    };
    // Each rounded to two decimals, halves away from zero; all zero for a limit of 0 or less.
    static Limits DerivedLimits(float monthlyLimit, Engine::DateTime now);

    struct Range {
        Engine::DateTime start;  // 00:00:00 of the first day
        Engine::DateTime end;    // 23:59:59 of the last day
        float limit = 0;
    };
    // Week: Monday to Sunday around `now`, its limit from the days of the month of its last
    // day; month: this month; year: this year. A value above 2 reaches back that many years
    // less two.
    static Range SpendingsRange(float monthlyLimit, int timeline, Engine::DateTime now);

    // 0 week for v <= 0.25 (and for a value that is no number), 1 month up to 0.75, 2 year above.
    static int TimelineForSliderValue(float value);

    // The exact sum of the prices of the invoices (guarantees alone add nothing).
    static Engine::Decimal Spent(const std::vector<Invoice>& invoicesInRange);

    // The gauge's fill: 0 with nothing spent, at least 0.001 with anything, at most 1.
    static float GaugeFill(const Engine::Decimal& spent, float limit);
    static Engine::Color GaugeColor(float fill, const Engine::Color& green, const Engine::Color& yellow,
                                    const Engine::Color& red);

    // "12,5", "67,74", "3600", "0": at most two decimals (halves away from zero), trailing
    // zeros dropped, a decimal comma, no grouping and never an exponent.
    static std::string FormatAmount(const Engine::Decimal& amount);
    static std::string FormatAmount(float amount);

    // "dd.MM.yyyy. - dd.MM.yyyy."
    static std::string FormatRange(const Range& range);
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
