#pragma once
// A module resource as the app's modules are built: a header with the exit button and two
// containers, three views behind a bottom menu of three tabs, a detail view that is no tab and
// puts a button of its own into the header, the initializer screen with its loading
// indicator, and a controller that reports its start-up data after a delay.
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TabGroup.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/views/View.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "shell/modules/Module.hpp"
#include "shell/modules/ModuleMenuButton.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace ModuleTesting {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::TabGroup;
using Nimbrel::UI::Views::View;
using Orvalis::ApplicationManagement::Modules::ModuleMenuButton;
using Orvalis::ApplicationManagement::Modules::Module;

class HomeView : public View {};
class ListView : public View {};
class SpecialListView : public ListView {};
class MapView : public View {};

// A view that lends the header a button of its own while it is open.
class DetailView : public View {
public:
    Engine::Ref<ButtonControl> shareButton;

protected:
    void OnViewOpened() override {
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
        co_await Engine::WaitSeconds(delay);
        if (Module* module = Object()->GetComponent<Module>()) module->OnInitializationComplete();
    }
};

inline constexpr Engine::Color MAIN{0.9f, 0.3f, 0.1f, 1};
inline constexpr Engine::Color SECOND{0.1f, 0.2f, 0.7f, 0.5f};
inline constexpr float FADE = 0.25f;

inline Engine::RectTransform* Stretched(const std::string& name, Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

template <class T>
T* AddView(Engine::SceneObject* parent, const std::string& name) {
    Engine::SceneObject* object = Stretched(name, parent)->Object();
    object->AddComponent<Engine::CanvasGroup>();
    T* view = object->AddComponent<T>();
    view->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(FADE);
    return view;
}

template <class T = ButtonControl>
T* AddButton(Engine::SceneObject* parent, const std::string& name) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetSizeDelta({200, 150});
    Engine::SceneObject* object = rect->Object();
    auto* image = object->AddComponent<Engine::Image>();
    T* control = object->AddComponent<T>();
    control->rect = rect;
    control->image = image;
    control->button = object->AddComponent<Engine::Button>();
    control->button->SetTargetGraphic(image);
    return control;
}

struct ModuleSpec {
    bool showExitButton = true;
    float startUpDelay = 1;
};

inline Engine::SceneObject* BuildTestModule(Engine::SceneObject* parent, const ModuleSpec& spec) {
    Engine::BuildScope scope;
    Engine::SceneObject* root = Stretched("ThemedModule", parent)->Object();
    auto* module = root->AddComponent<Module>();
    module->moduleTag = "themed_module";
    module->appearance = {MAIN, SECOND};
    module->showExitToMainMenuButton = spec.showExitButton;
    root->AddComponent<TimedStartUp>()->delay = spec.startUpDelay;

    Engine::RectTransform* header = Engine::RectTransform::Create("Header", root);
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, 160});
    header->Object()->AddComponent<Engine::Image>();
    module->headerGradientComponent = header->Object()->AddComponent<Engine::UIGradient>();
    module->exitToMainMenuButton = AddButton(header->Object(), "ExitButton");
    module->leftHeaderContainer =
        Engine::RectTransform::Create("Left", header->Object())->Object()->AddComponent<Engine::HorizontalLayoutGroup>();
    module->rightHeaderContainer =
        Engine::RectTransform::Create("Right", header->Object())->Object()->AddComponent<Engine::HorizontalLayoutGroup>();

    // The initializer screen shows the module colour and the loading indicator until the
    // content in front of it fades in.
    Engine::RectTransform* initializer = Stretched("Initializer", root);
    module->initializerScreenImage = initializer->Object()->AddComponent<Engine::Image>();
    Engine::SceneObject* loading = Engine::RectTransform::Create("Loading", initializer->Object())->Object();
    module->loadingIndicator = loading->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
    Engine::RectTransform* content = Stretched("Content", root);
    module->initializerScreenCanvasGroup = content->Object()->AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject* views = Stretched("Views", content->Object())->Object();
    auto* home = AddView<HomeView>(views, "Home");
    auto* list = AddView<SpecialListView>(views, "List");
    auto* map = AddView<MapView>(views, "Map");
    auto* detail = AddView<DetailView>(views, "Detail");
    detail->shareButton = AddButton(detail->Object(), "ShareButton");
    detail->Object()->SetActive(false);

    Engine::RectTransform* menu = Engine::RectTransform::Create("BottomMenu", content->Object());
    menu->SetAnchors({0, 0}, {1, 0});
    menu->SetPivot({0.5f, 0});
    menu->SetSizeDelta({0, 200});
    menu->Object()->AddComponent<Engine::Image>();
    menu->Object()->AddComponent<Engine::HorizontalLayoutGroup>();
    module->bottomMenuRootRect = menu;
    module->menuGradientComponent = menu->Object()->AddComponent<Engine::UIGradient>();
    auto* tabs = menu->Object()->AddComponent<TabGroup>();
    module->tabGroup = tabs;
    const char* names[] = {"HomeButton", "ListButton", "MapButton"};
    View* contents[] = {home, list, map};
    for (int i = 0; i < 3; ++i) {
        auto* button = AddButton<ModuleMenuButton>(menu->Object(), names[i]);
        button->toggleableObject = Engine::RectTransform::Create("Unselected", button->Object())->Object();
        tabs->tabs.push_back({button, contents[i]});
    }

    return root;
}

class ModuleFixture : public ShellTesting::ShellFixture {
public:
    void StartWithModule(ModuleSpec spec = {}) {
        Engine::Resources::RegisterScreen("Modules/ThemedModule",
                                          [spec](Engine::SceneObject* parent) { return BuildTestModule(parent, spec); });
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

    Module* module = nullptr;
    View* home = nullptr;
    View* list = nullptr;
    View* map = nullptr;
    DetailView* detail = nullptr;
};

}  // namespace ModuleTesting
