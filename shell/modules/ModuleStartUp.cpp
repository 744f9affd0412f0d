/*
 * Sends a start-up's first failure to the fallback or, without one, closes the module.
 */
#include "shell/modules/ModuleStartUp.hpp"

#include "shell/app/ModuleLoadingError.hpp"

namespace Orvalis::ApplicationManagement::Modules {

void ModuleStartUp::StartUpFailed(const std::string& message) {
    if (hasError) return;
    // Set before either call, so a nested failure returns at once.
    hasError = true;
    if (fallback_)
        fallback_(message);
    else
        ApplicationManagement::CloseModuleWithLoadingError(message);
}

}  // namespace Orvalis::ApplicationManagement::Modules
