#pragma once
// Base of every widget of the app. A control can ask to be told the colour theme of each
// module that opens, so that its graphics take the module's colours; controls that take
// colours override OnAppearanceChangedEventHandler.
#include "engine/core/Component.hpp"
#include "framework/controls/Appearance.hpp"
#include "framework/views/IModuleHost.hpp"

namespace Nimbrel::UI::Controls {

class Control : public Engine::Component {
public:
    using Appearance = Orvalis::ApplicationManagement::Modules::Appearance;
    using Module = Views::IModuleHost::Module;

    // Puts the keyboard focus into the control's input, for controls that have one.
    virtual void Focus() {}
    virtual void OnAppearanceChangedEventHandler(const Appearance& /*appearance*/) {}

    // Subscribes to module openings (once) and takes the open module's colours at once. Without
    // an application controller nothing happens: the control then never takes module colours.
    void RegisterOnAppearanceChangedCallback();
    void OnModuleChangedEventHandler(Module* module);
    // The module open now, or null on the main menu.
    Module* GetModule() const { return Views::IModuleHost::Current(); }

    // Component
    void Awake() override {}
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace Nimbrel::UI::Controls
