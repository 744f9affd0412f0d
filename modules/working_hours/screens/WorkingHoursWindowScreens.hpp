#pragma once
// The working-hours module's windows: "Windows/WorkingHoursRetailerStoreDetailsWindow" and the
// loading window the store map shows while its stores load ("Windows/LoadingWindow").
namespace Orvalis::WorkingHours {

void RegisterWorkingHoursWindowScreens();

}  // namespace Orvalis::WorkingHours
