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

std::shared_ptr<Holiday> WorkingHoursController::GetHolidayByDate(Engine::DateTime date) const {
    return Data ? Data->GetHolidayByDate(date) : nullptr;
}

void WorkingHoursController::OnSingletonAwake() { Engine::Service<WorkingHoursHolidays>::Provide(this); }

void WorkingHoursController::SetData(std::shared_ptr<InitializationData> data) {
    Data = data ? std::move(data) : std::make_shared<InitializationData>();
}

}  // namespace Orvalis::UI::Views::WorkingHours
