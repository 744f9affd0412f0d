#pragma once
// The store map's screen resource ("WorkingHours/StoreMap"): the map view filling its
// rectangle, the device location service beside it, and the pictures of the place marker and
// of a store without a pin of its own.
namespace Orvalis::WorkingHours {

void RegisterWorkingHoursMapScreen();

}  // namespace Orvalis::WorkingHours
