#include "modules/converter/screens/ConverterScreens.hpp"

#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Converter {

void RegisterConverterScreens() {
    using namespace ApplicationManagement::Modules;
    // The converter needs no start-up data: its content shows at once.
    RegisterModuleScreen({.name = "ConverterModule",
                          .tag = "converter_module",
                          .appearance = {{0.47f, 0.56f, 0.61f, 1}, {0.27f, 0.35f, 0.40f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
}

}  // namespace Orvalis::Converter
