#pragma once
// The store map's filter window ("Windows/WorkingHoursRetailersSearchFilterWindow") with its
// retailer toggle ("WorkingHours/RetailerToggle"), and the place and store search window
// ("Windows/WorkingHoursLocationsWindow").
namespace Orvalis::WorkingHours {

inline constexpr const char* RETAILER_TOGGLE = "WorkingHours/RetailerToggle";

void RegisterWorkingHoursFilterScreens();

}  // namespace Orvalis::WorkingHours
