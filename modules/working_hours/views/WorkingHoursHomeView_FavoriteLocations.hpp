#pragma once
// The user's favourite places; a tap moves the all-stores map to the place. A place removed
// from the favourites while the list is open leaves it at once.
#include <string>

#include "modules/working_hours/views/WorkingHoursFavoriteListViewBase.hpp"

namespace Orvalis::UI::Views::Loyalty {

class WorkingHoursHomeView_FavoriteLocations : public WorkingHoursFavoriteListViewBase {
public:
    void Refresh() override;
    void Clear();
    void Instance_OnRemoved(std::string location);

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
