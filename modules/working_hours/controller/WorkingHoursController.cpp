#include "modules/working_hours/controller/WorkingHoursController.hpp"

#include <utility>

namespace Orvalis::UI::Views::WorkingHours {

using Database::Models::Holiday;
using Database::Models::WorkingHoursHolidays;

std::shared_ptr<Holiday> WorkingHoursController::InitializationData::GetHolidayByDate(Engine::DateTime date) const {
    for (const auto& holiday : Holidays)
        if (holiday && holiday->Date == date) return holiday;
    return nullptr;
}

void WorkingHoursController::OnSingletonAwake() { WorkingHoursHolidays::SetCurrent(this, Data.get()); }

void WorkingHoursController::SetData(std::shared_ptr<InitializationData> data) {
    WorkingHoursHolidays::ClearIf(Data.get());
    Data = data ? std::move(data) : std::make_shared<InitializationData>();
    if (Instance.Get() == this) WorkingHoursHolidays::SetCurrent(this, Data.get());
}

void WorkingHoursController::OnDestroy() {
    if (Data) WorkingHoursHolidays::ClearIf(Data.get());
}

}  // namespace Orvalis::UI::Views::WorkingHours
