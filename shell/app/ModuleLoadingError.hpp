#pragma once
// How a module whose start-up failed leaves: the module closes and the message window tells the
// user why, as an error. Each controller keeps its own once-only flag.
#include <string>

namespace Orvalis::ApplicationManagement {

void CloseModuleWithLoadingError(const std::string& errorMessage);

}  // namespace Orvalis::ApplicationManagement
