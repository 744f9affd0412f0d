/*
 * Builds a themed module for the tests and drives the app up to the point where it is open.
 * StartWithModule registers the screen and starts the app; Open must come after it, since it opens
 * the module, takes one step and only then looks up the views that the tests compare against.
 * Meanwhile TimedStartUp runs on the module's own object and ends the loading state after the
 * chosen delay. A long delay therefore lets a test report completion or an error itself.
 * DetailView shows the header exchange: it lends its button when opened and takes it back when
 * closed.
 */
#pragma once
// A module resource built as the app's modules are: three views behind a bottom menu of three
// tabs, a detail view that is no tab and puts a button of its own into the header, and a
// controller that reports its start-up data after a delay.
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/views/View.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "shell/modules/Module.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "shell/modules/ModuleMenuButton.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace ModuleTesting {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::TabGroup;
using Nimbrel::UI::Views::View;
using Orvalis::ApplicationManagement::Modules::ModuleMenuButton;
using Orvalis::ApplicationManagement::Modules::BuildModuleRoot;
using Orvalis::ApplicationManagement::Modules::Module;

class HomeView : public View {};
class ListView : public View {};
// The list tab holds this subclass, so a lookup by ListView can show whether it matches the exact
// type.
class SpecialListView : public ListView {};
class MapView : public View {};

// A view that lends the header a button of its own while it is open.
class DetailView : public View {
public:
    Engine::Ref<ButtonControl> shareButton;

protected:
    void OnViewOpened() override {
        // False puts the button into the right header container; true would choose the left one.
        // The view itself is the key under which OnViewClosed takes the button out again.
        if (Module* module = GetModule()) module->AddControlsToHeader(this, false, {shareButton.Get()});
    }
    void OnViewClosed() override {
        if (Module* module = GetModule()) module->RemoveControlsFromHeader(this);
    }
};

// Reports the module's start-up data `delay` seconds after it starts.
class TimedStartUp : public Engine::Component {
public:
    float delay = 1;
    void Start() override { StartRoutine(Report(), "StartUp"); }

private:
    Engine::Routine Report() {
        // The delay is read when the routine runs, so BuildTestModule can still set it after
        // adding the component.
        co_await Engine::WaitSeconds(delay);
        if (Module* module = Object()->GetComponent<Module>()) module->OnInitializationComplete();
    }
};

inline constexpr Engine::Color MAIN{0.9f, 0.3f, 0.1f, 1};
// Differs from MAIN in each channel, alpha included, so swapped colours cannot pass a comparison.
inline constexpr Engine::Color SECOND{0.1f, 0.2f, 0.7f, 0.5f};

template <class T>
T* AddView(Engine::SceneObject* parent, const std::string& name) {
    return Orvalis::ApplicationManagement::Modules::AddModuleView<T>(parent, name);
}

template <class T = ButtonControl>
T* AddButton(Engine::SceneObject* parent, const std::string& name) {
    return Nimbrel::UI::Screens::ScreenKit::Button<T>(
        parent, name, {.place = Nimbrel::UI::Screens::Placement::Sized({200, 150}), .label = std::nullopt});
}

struct ModuleOptions {
    bool showExitButton = true;
    float startUpDelay = 1;
};

inline Engine::SceneObject* BuildTestModule(Engine::SceneObject* parent, const ModuleOptions& options) {
    // Lasts until the function returns, so the start-up component and its delay are still set
    // inside the scope.
    Engine::BuildScope scope;
    Module* module = BuildModuleRoot(
        parent, {.name = "ThemedModule",
                 .tag = "themed_module",
                 .appearance = {MAIN, SECOND},
                 .showExitButton = options.showExitButton,
                 .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddView<HomeView>(views, "Home"); }},
                          {"ListButton", [](Engine::SceneObject* views) { return AddView<SpecialListView>(views, "List"); }},
                          {"MapButton", [](Engine::SceneObject* views) { return AddView<MapView>(views, "Map"); }}},
                 .views = {[](Engine::SceneObject* views) {
                     auto* detail = AddView<DetailView>(views, "Detail");
                     // Built under the detail view's own object, which is the parent it returns to
                     // when it leaves the header.
                     detail->shareButton = AddButton(detail->Object(), "ShareButton");
                     // The detail view belongs to no tab and starts inactive; GetView finds it all
                     // the same.
                     detail->Object()->SetActive(false);
                     return detail;
                 }}});
    module->Object()->AddComponent<TimedStartUp>()->delay = options.startUpDelay;
    return module->Object();
}

class ModuleFixture : public ShellTesting::ShellFixture {
public:
    void StartWithModule(ModuleOptions options = {}) {
        // The options are captured by value because the screen is built when the module opens,
        // after this function has returned.
        Engine::Resources::RegisterScreen("Modules/ThemedModule",
                                          [options](Engine::SceneObject* parent) { return BuildTestModule(parent, options); });
        StartApp();
        driver->Step();
    }
    // Opens the module and lets its tab group start.
    Module* Open() {
        app->OpenModule("ThemedModule");
        module = app->CurrentModule();
        driver->Step();
        home = module->GetView<HomeView>();
        list = module->GetView<SpecialListView>();
        map = module->GetView<MapView>();
        detail = module->GetView<DetailView>();
        return module;
    }
    std::vector<View*> Trail() const { return module->Trail(); }
    ButtonControl* TabButton(int i) const { return module->tabGroup->Tabs()[static_cast<std::size_t>(i)].Button.Get(); }

    // Null until Open fills them. They are plain pointers into the module's objects, which are
    // destroyed after it closes, so do not follow them from then on.
    Module* module = nullptr;
    View* home = nullptr;
    View* list = nullptr;
    View* map = nullptr;
    DetailView* detail = nullptr;
};

}  // namespace ModuleTesting
