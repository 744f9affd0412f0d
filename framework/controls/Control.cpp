/*
 * Links a control to the module host: registering subscribes it to module openings, each opening
 * fetches that module's appearance, and destruction unsubscribes.
 */
#include "framework/controls/Control.hpp"

namespace Nimbrel::UI::Controls {

void Control::RegisterOnAppearanceChangedCallback() {
    Views::IModuleHost* host = Engine::Service<Views::IModuleHost>::Get();
    if (!host || registered_) return;
    registered_ = true;
    host->ModuleOpened().Subscribe(this, &Control::OnModuleChangedEventHandler);
    // The event only reports later openings, so a module that is already open is applied here.
    if (Module* module = host->CurrentModule()) OnModuleChangedEventHandler(module);
}

void Control::OnModuleChangedEventHandler(Module* module) {
    Views::IModuleHost* host = Engine::Service<Views::IModuleHost>::Get();
    if (host && module) OnAppearanceChangedEventHandler(host->AppearanceOf(*module));
}

void Control::OnDestroy() {
    if (!registered_) return;
    // Looked up afresh, as the host may be gone by now.
    if (Views::IModuleHost* host = Engine::Service<Views::IModuleHost>::Get())
        host->ModuleOpened().Unsubscribe(this, &Control::OnModuleChangedEventHandler);
}

}  // namespace Nimbrel::UI::Controls
