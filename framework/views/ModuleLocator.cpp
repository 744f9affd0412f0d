/*
 * Keeps one process-wide set of hooks through which callers reach the current module, the opened
 * event and a module's appearance. Each setter replaces the earlier hook, and the getters return
 * null while theirs is not installed.
 */
#include "framework/views/ModuleLocator.hpp"

#include "engine/core/Ref.hpp"

namespace Nimbrel::UI::Views {

namespace {
struct Installed {
    ModuleLocator::Provider provider;
    Engine::Ref<Engine::Component> openedOwner;
    // Not owned; handed out only while openedOwner still refers to a component.
    ModuleLocator::ModuleOpenedEvent* opened = nullptr;
    ModuleLocator::AppearanceReader appearanceReader;
};
Installed& Stored() {
    // Built on first use, so a hook can be set even during static initialisation.
    static Installed installed;
    return installed;
}
}  // namespace

ModuleLocator::Module* ModuleLocator::Current() {
    const Provider& provider = Stored().provider;
    return provider ? provider() : nullptr;
}

void ModuleLocator::SetProvider(Provider provider) { Stored().provider = std::move(provider); }

ModuleLocator::ModuleOpenedEvent* ModuleLocator::ModuleOpened() {
    Installed& installed = Stored();
    return installed.openedOwner ? installed.opened : nullptr;
}

void ModuleLocator::SetModuleOpened(Engine::Component* owner, ModuleOpenedEvent* event) {
    Installed& installed = Stored();
    installed.openedOwner = owner;
    installed.opened = owner ? event : nullptr;
}

const ModuleLocator::Appearance* ModuleLocator::AppearanceOf(const Module* module) {
    const AppearanceReader& reader = Stored().appearanceReader;
    // A null module is answered here, so the reader is never called with one.
    return module && reader ? reader(module) : nullptr;
}

void ModuleLocator::SetAppearanceReader(AppearanceReader reader) { Stored().appearanceReader = std::move(reader); }

}  // namespace Nimbrel::UI::Views
