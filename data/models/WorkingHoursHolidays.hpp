#pragma once
// The holidays of the open working-hours module as the store records read them. The module's
// controller lives in a layer above the records, so it puts its start-up data here while it
// exists; a slot whose owner has gone reads empty.
#include <memory>

#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"

namespace Orvalis::Database::Models {

class Holiday;

class WorkingHoursHolidays {
public:
    virtual ~WorkingHoursHolidays() = default;
    // The first holiday whose Date is exactly `date` (to the tick), or null.
    virtual std::shared_ptr<Holiday> GetHolidayByDate(Engine::DateTime date) const = 0;

    // The open module's holidays, or null while no working-hours data is there.
    static const WorkingHoursHolidays* Current() { return owner_ ? current_ : nullptr; }
    // `owner` is the component that carries `holidays`; the slot empties when it is destroyed.
    static void SetCurrent(Engine::Lifetime* owner, const WorkingHoursHolidays* holidays) {
        owner_ = owner;
        current_ = holidays;
    }
    static void ClearIf(const WorkingHoursHolidays* holidays) {
        if (current_ == holidays) SetCurrent(nullptr, nullptr);
    }

private:
    static inline Engine::Ref<Engine::Lifetime> owner_;
    static inline const WorkingHoursHolidays* current_ = nullptr;
};

}  // namespace Orvalis::Database::Models
