#pragma once
// What framework code needs of the shell's module handling without depending on the shell:
// the module open now, the announcement of every module opened and a module's colours. The
// shell's application controller serves it (Engine::Service<IModuleHost>) while it lives.
#include "engine/core/Event.hpp"
#include "engine/core/Service.hpp"

namespace Orvalis::ApplicationManagement::Modules {
class Module;
struct Appearance;
}  // namespace Orvalis::ApplicationManagement::Modules

namespace Nimbrel::UI::Views {

class IModuleHost {
public:
    using Module = Orvalis::ApplicationManagement::Modules::Module;
    using Appearance = Orvalis::ApplicationManagement::Modules::Appearance;
    using ModuleOpenedEvent = Engine::Event<Module*>;

    virtual ~IModuleHost() = default;

    // The open module, or null on the main menu.
    virtual Module* CurrentModule() const = 0;
    virtual ModuleOpenedEvent& ModuleOpened() = 0;
    virtual const Appearance& AppearanceOf(const Module& module) const = 0;

    // The live host's open module; null without a host.
    static Module* Current() {
        IModuleHost* host = Engine::Service<IModuleHost>::Get();
        return host ? host->CurrentModule() : nullptr;
    }
};

}  // namespace Nimbrel::UI::Views
