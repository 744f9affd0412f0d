// The store row's text: the type in bold and the name, then today's hours with the open-now
// mark, or in Sunday mode the coming Sunday's or an earlier holiday's hours without a mark;
// every dash with a blank on either side.
#include <gtest/gtest.h>

#include <memory>

#include "data/models/Holiday.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/core/Service.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Nimbrel::UI::Controls::WorkingHoursButtonTemplate;
using Orvalis::Database::Models::Holiday;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::Database::Models::RetailerStoreType;
using Orvalis::Database::Models::WorkingHoursHolidays;

// Checks the whole text of a store row for given moments, one expected string per case. The moment
// is handed to StoreText as an argument, so the outcome does not depend on the machine's clock.
// AllSaints offers itself as the holiday source and knows one date; the store's own holiday slot,
// set per case, decides whether that date brings special hours into the row.
Engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    // The result of TryCreate is dereferenced at once, so pass only dates and times that exist.
    return *Engine::DateTime::TryCreate(year, month, day, hour, minute);
}

// All Saints' Day 2026, a Sunday.
class AllSaints : public Engine::Component, public WorkingHoursHolidays {
public:
    std::shared_ptr<Holiday> GetHolidayByDate(Engine::DateTime date) const override {
        if (date != At(2026, 11, 1)) return nullptr;
        auto holiday = std::make_shared<Holiday>();
        holiday->Date = date;
        holiday->NameHr = "Svi sveti";
        holiday->NameEn = "All Saints' Day";
        return holiday;
    }
    void Awake() override { Engine::Service<WorkingHoursHolidays>::Provide(this); }
};

class WorkingHoursRowTest : public Testing::PlayerFixture {
protected:
    WorkingHoursRowTest() {
        MakeObject("Holidays")->AddComponent<AllSaints>();
        type->Name = "Supermarket";
        store.Name = "Kvart Centar";
        store.RetailerStoreType = type.get();
        // Monday to Saturday share one range and Sunday has another, so the hours in the text show
        // which kind of day was read.
        for (auto* day : {&store.OpenHoursMonday, &store.OpenHoursTuesday, &store.OpenHoursWednesday,
                          &store.OpenHoursThursday, &store.OpenHoursFriday, &store.OpenHoursSaturday})
            *day = "08:00-20:00";
        store.OpenHoursSunday = "09:00-13:00";
    }
    // The store keeps a raw pointer to this object; declared before the store, it is destroyed
    // after it.
    std::shared_ptr<RetailerStoreType> type = std::make_shared<RetailerStoreType>();
    RetailerStore store;
};

}  // namespace

TEST_F(WorkingHoursRowTest, TodaysHoursOrTheComingSundayOrHolidayHours) {
    struct Case {
        const char* name;
        Engine::DateTime now;
        bool holidaySlot;  // holiday hours on All Saints' Day
        bool sundayOnly;
        const char* hours;
    } cases[] = {
        {"a Friday", At(2026, 10, 30, 10), false, false, "08:00 - 20:00 <b><color=#32CD32>(Otvoreno)</color></b>"},
        {"Sunday mode on a Friday", At(2026, 10, 30, 10), false, true, "09:00 - 13:00"},
        {"a holiday on that Sunday", At(2026, 10, 30, 10), true, true,
         "10:00 - 12:00, <b><color=#ccad00>Svi sveti</color></b>"},
        {"Sunday mode on the Sunday itself", At(2026, 11, 8, 12), false, true,
         "09:00 - 13:00 <b><color=#32CD32>(Otvoreno)</color></b>"},
        {"Sunday mode the day after the holiday", At(2026, 11, 2, 10), true, true, "09:00 - 13:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is reused by every case, so both fields are written each time; otherwise the
        // slot of the third case would still be set in the fourth. In the last case the slot is
        // filled, but 1 November is past on the 2nd, so the row shows the ordinary hours of Sunday
        // the 8th.
        store.Holiday1Date = c.holidaySlot ? std::optional(At(2026, 11, 1)) : std::nullopt;
        store.Holiday1OpenHours = c.holidaySlot ? "10:00-12:00" : "";
        EXPECT_EQ(WorkingHoursButtonTemplate::StoreText(store, c.sundayOnly, c.now),
                  std::string("<b>Supermarket</b> Kvart Centar\n") + c.hours);
    }
}
