#pragma once
// One day's hours row of a store, as the store details window and the store rows show it: the
// day's short name, its hours (a holiday's hours on the holiday's own date) with "Closed" in
// red, "23:59" shown as "24:00", and on today's row the open-now mark.
#include <string>

#include "engine/json/DateTime.hpp"
#include "shell/localization/Locale.hpp"

namespace Orvalis::Database::Models {
class RetailerStore;
}

namespace Orvalis::UI::Windows {

class StoreHoursText {
public:
    struct Row {
        std::string label;
        bool isSundayOrHoliday = false;
    };

    // The row of the day `daysToAdd` (0 to 6) after the date of `currentDateTime`.
    static Row DayRow(const Database::Models::RetailerStore& store, Engine::DateTime currentDateTime, int daysToAdd,
                      bool addDayLabel, ApplicationManagement::Locale locale);

    // A row's hours text: blank gives "", "Closed" in red, the open-now mark on today's row
    // (judged at `now`), "23:59" as "24:00" and white space runs as one blank.
    static std::string FormatOpenHours(const std::string& hours, bool today, Engine::DateTime now,
                                       ApplicationManagement::Locale locale);
    // The open-now mark of today's hours text: " (Open)", " (Currently closed)" or " (Closed)"
    // in their colours. A range that ends at or before its start runs into the next day.
    static std::string OpenNowMark(const std::string& hours, Engine::DateTime now, ApplicationManagement::Locale locale);
};

}  // namespace Orvalis::UI::Windows
