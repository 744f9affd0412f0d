#pragma once
// The frame of one module screen resource under "Modules/": its tag (also the analytics module
// name) and colours, its bottom menu of tabs with the trail of visited views and the back step,
// the header's two containers that views lend their own buttons to, and the initializer screen
// that hides the module's content until its start-up data is ready.
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Appearance.hpp"
#include "framework/controls/TabGroup.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class UIGradient;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class Control;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

namespace Orvalis::ApplicationManagement::Modules {

class Module : public Engine::Component {
public:
    using View = Nimbrel::UI::Views::View;
    using Control = Nimbrel::UI::Controls::Control;

    // The seconds a module controller waits for its start-up data.
    static constexpr float TIMEOUT = 9.0f;
    static constexpr float REVEAL_DURATION = 0.25f;  // seconds of unscaled time

    // The controls one view put into the header, and the view they go back under.
    class HeaderControl {
    public:
        HeaderControl(View* idView, View* parentView) : IdView(idView), ParentView(parentView) {}
        Engine::Ref<View> IdView;
        Engine::Ref<View> ParentView;
        std::vector<Engine::Ref<Control>> Controls;
    };

    // Set on the resource.
    std::string moduleTag;  // "promotions_module", "offers_module", ...
    Modules::Appearance appearance;
    Engine::Ref<Engine::RectTransform> bottomMenuRootRect;
    Engine::Ref<Engine::RectTransform> viewMenuRootRect;
    Engine::Ref<Nimbrel::UI::Controls::TabGroup> tabGroup;
    bool showExitToMainMenuButton = true;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> exitToMainMenuButton;
    Engine::Ref<Engine::UIGradient> headerGradientComponent;
    Engine::Ref<Engine::UIGradient> menuGradientComponent;
    Engine::Ref<Engine::HorizontalLayoutGroup> leftHeaderContainer;
    Engine::Ref<Engine::HorizontalLayoutGroup> rightHeaderContainer;
    Engine::Ref<Engine::Image> initializerScreenImage;
    Engine::Ref<Engine::CanvasGroup> initializerScreenCanvasGroup;
    Engine::Ref<UI::Misc::LoadingIndicator> loadingIndicator;

    std::vector<HeaderControl> headerControls;
    // The trail of visited views; last entry = the view on top.
    std::vector<Engine::Ref<View>> viewTrail;

    const std::string& ModuleTag() const { return moduleTag; }
    const Modules::Appearance& Appearance() const { return appearance; }
    bool ShowExitToMainMenuButton() const { return showExitToMainMenuButton; }
    bool OpenedFromOverride() const { return _openedFromOverride; }
    void SetOpenedFromOverride(bool value) { _openedFromOverride = value; }

    // Trail operations.
    void OpenView(View* view);
    void CloseView(View* view);
    void AddToTrail(View* view);
    void RemoveFromTrail(View* view);
    // The trail's live views, bottom first.
    std::vector<View*> Trail() const;

    // The back step: one view back along the trail, or out of the module.
    void OnExitButtonClickEventHandler(bool forceModuleExit);

    // The module's controller reports its start-up data; either reveals the content.
    void OnInitializationComplete();
    void OnInitializationError(const std::string& errorMessage);

    // Called only by the application controller.
    void OnModuleOpened();
    void OnModuleClosed();

    void AddControlsToHeader(View* view, bool left, const std::vector<Control*>& controls);
    void AddControlsToHeader(View* view, View* parentView, bool left, const std::vector<Control*>& controls);
    void RemoveControlsFromHeader(View* view);

    void ToggleBottomMenu(bool toggle);

    // The content of the first tab whose content is exactly a T (not a subtype), or null.
    template <class T>
    T* GetMenuView() const;
    // The first T on the module's object or below it, inactive objects included, or null.
    template <class T>
    T* GetView() const {
        return Object()->GetComponentInChildren<T>(true);
    }
    // Shows the first tab whose content is exactly a T.
    template <class T>
    bool TryGotoMenuView(View*& openedView);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsHomeView(const View* view) const;
    int TabIndexOf(const View* view) const;
    // Rules 2 and 3 of the trail: swap a view already on it with the last entry, else append.
    void SwapOrAppend(View* view);
    void PruneTrail();
    template <class T>
    int MenuIndexOf() const;
    Engine::Routine RevealRoutine();

    bool _openedFromOverride = false;
    Engine::Ref<Nimbrel::UI::Controls::TabGroup> subscribedTabGroup_;
};

template <class T>
int Module::MenuIndexOf() const {
    if (!tabGroup) return -1;
    const auto& tabs = tabGroup->Tabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const View* content = tabs[i].Content.Get();
        if (content && typeid(*content) == typeid(T)) return static_cast<int>(i);
    }
    return -1;
}

template <class T>
T* Module::GetMenuView() const {
    int index = MenuIndexOf<T>();
    return index < 0 ? nullptr : static_cast<T*>(tabGroup->Tabs()[static_cast<std::size_t>(index)].Content.Get());
}

template <class T>
bool Module::TryGotoMenuView(View*& openedView) {
    int index = MenuIndexOf<T>();
    if (index < 0) {
        openedView = nullptr;
        return false;
    }
    tabGroup->ShowTab(index);
    openedView = tabGroup->Tabs()[static_cast<std::size_t>(index)].Content.Get();
    return true;
}

}  // namespace Orvalis::ApplicationManagement::Modules
