#pragma once
// The user's favourite stores, fetched by their handles each time the list is enabled; a tap
// focuses the all-stores map on the store with its details. A store un-favourited while the
// list is open leaves it at once. Without any favourite nothing is asked and the no-results
// note shows; only the answer to the latest request builds the list.
#include <memory>
#include <string>
#include <vector>

#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"
#include "modules/working_hours/views/WorkingHoursFavoriteListViewBase.hpp"

namespace Orvalis::UI::Views::Loyalty {

class WorkingHoursHomeView_FavoriteStores : public WorkingHoursFavoriteListViewBase {
public:
    void Refresh() override;
    void Clear();
    void Instance_OnRemoved(std::string handle);

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    void ShowStores(std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> groups);

    int generation_ = 0;
    // The answer shown: its rows' stores find their retailers and types in it.
    std::vector<std::shared_ptr<Views::WorkingHours::WorkingHoursData_ClientDTO::Group>> shown_;
};

}  // namespace Orvalis::UI::Views::Loyalty
