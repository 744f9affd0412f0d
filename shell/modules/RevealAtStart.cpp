/*
 * Reveals the Module on its own object at start, or does nothing without one.
 */
#include "shell/modules/RevealAtStart.hpp"

#include "shell/modules/Module.hpp"

namespace Orvalis::ApplicationManagement::Modules {

void RevealAtStart::Start() {
    if (Module* module = Object()->GetComponent<Module>()) module->OnInitializationComplete();
}

}  // namespace Orvalis::ApplicationManagement::Modules
