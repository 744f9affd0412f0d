#pragma once
// The holidays of the open working-hours module as the store records read them. The module's
// controller lives in a layer above the records and serves this through Engine::Service while
// it lives.
#include <memory>

#include "engine/core/Service.hpp"
#include "engine/json/DateTime.hpp"

namespace Orvalis::Database::Models {

class Holiday;

class WorkingHoursHolidays {
public:
    virtual ~WorkingHoursHolidays() = default;
    // The first holiday whose Date is exactly `date` (to the tick), or null.
    virtual std::shared_ptr<Holiday> GetHolidayByDate(Engine::DateTime date) const = 0;
};

}  // namespace Orvalis::Database::Models
