/*
 * Publishes the converter's controller as Instance when it awakes, then tells the Module on the
 * same object, if there is one, that initialization is complete.
 */
#include "modules/converter/controller/ConverterController.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/Resources.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Converter {

void ConverterController::Awake() {
    Instance = this;
    isInitialized = true;
    if (auto* module = GetComponent<ApplicationManagement::Modules::Module>()) module->OnInitializationComplete();
}

void ConverterController::Start() { EventLogging::AnalyticsEvent::Log(MODULE_NAME, "converter_module_started", ""); }

void ConverterController::OnDestroy() {
    // Awake overwrites Instance, so an older controller destroyed after a newer one awoke must
    // leave it alone.
    if (Instance.Get() == this) Instance = nullptr;
    Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Orvalis::UI::Views::Converter
