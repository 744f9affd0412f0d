#pragma once
// The map of all stores, checked against the present moment, with the retailer filter and the
// place and store search.
#include "modules/working_hours/views/WorkingHoursMapViewBase.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursHomeView_AllView : public WorkingHoursMapViewBase {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> locationsFilterButton;

    using WorkingHoursMapViewBase::ForceStartMap;
    // Focuses the store with its details once the map is ready.
    void ForceStartMap(StorePointer store);
    // Shows the banner when it has never been filled; a filled one keeps its state.
    void ForceStartBanner();

protected:
    bool ShowSundayOnly() const override { return false; }
    Engine::DateTime MomentToCheck() override { return Engine::DateTime::Now(); }
    Nimbrel::UI::Controls::ButtonControl* SearchButton() const override { return locationsFilterButton.Get(); }
};

}  // namespace Orvalis::UI::Views::WorkingHours
