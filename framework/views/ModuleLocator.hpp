#pragma once
// How framework code finds the module open now, its colours and the announcement of every
// module opened, without depending on the shell: the shell's application controller installs
// them when it is created, and they read empty once it is destroyed.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Orvalis::ApplicationManagement::Modules {
class Module;
struct Appearance;
}  // namespace Orvalis::ApplicationManagement::Modules

namespace Nimbrel::UI::Views {

class ModuleLocator {
public:
    using Module = Orvalis::ApplicationManagement::Modules::Module;
    using Appearance = Orvalis::ApplicationManagement::Modules::Appearance;
    using Provider = std::function<Module*()>;
    using ModuleOpenedEvent = Engine::Event<Module*>;
    using AppearanceReader = std::function<const Appearance*(const Module*)>;

    // The open module, or null on the main menu (and before the shell has started).
    static Module* Current();
    static void SetProvider(Provider provider);

    // The application controller's module-opened event while that controller exists, else null.
    static ModuleOpenedEvent* ModuleOpened();
    static void SetModuleOpened(Engine::Component* owner, ModuleOpenedEvent* event);
    // A module's colours; null for no module or before the shell has installed the reader.
    static const Appearance* AppearanceOf(const Module* module);
    static void SetAppearanceReader(AppearanceReader reader);
};

}  // namespace Nimbrel::UI::Views
