#include "framework/controls/Control.hpp"

namespace Nimbrel::UI::Controls {

void Control::RegisterOnAppearanceChangedCallback() {
    Views::ModuleLocator::ModuleOpenedEvent* opened = Views::ModuleLocator::ModuleOpened();
    if (!opened || registered_) return;
    registered_ = true;
    opened->Subscribe(this, &Control::OnModuleChangedEventHandler);
    if (Module* module = GetModule()) OnModuleChangedEventHandler(module);
}

void Control::OnModuleChangedEventHandler(Module* module) {
    if (const Appearance* appearance = Views::ModuleLocator::AppearanceOf(module))
        OnAppearanceChangedEventHandler(*appearance);
}

void Control::OnDestroy() {
    if (!registered_) return;
    if (Views::ModuleLocator::ModuleOpenedEvent* opened = Views::ModuleLocator::ModuleOpened())
        opened->Unsubscribe(this, &Control::OnModuleChangedEventHandler);
}

}  // namespace Nimbrel::UI::Controls
