#pragma once
// The catalogues module's home: the alphabetical list and the category grid as two tabs. It
// asks for the module's introduction gallery and gives the tutorial its anchors.
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"

namespace Engine {
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Views::Catalogs {

class CatalogsHomeView_Alphabetically;
class CatalogsHomeView_Category;

class CatalogsHomeView : public Nimbrel::UI::Views::View, public PermissionOnboarding::ICatalogsHomeTutorialTargets {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::SceneObject> sideMenuToggleButton;
    Engine::Ref<Engine::SceneObject> categoryTab;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> alphabeticalTabButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> categoryTabButton;
    Engine::Ref<CatalogsHomeView_Alphabetically> alphabeticalView;
    Engine::Ref<CatalogsHomeView_Category> categoryView;

    Engine::SceneObject* SideMenuToggleButtonGO() const override { return sideMenuToggleButton.Get(); }
    Engine::SceneObject* CategoryTabGO() const override { return categoryTab.Get(); }

    // Shows one tab and closes the other.
    void ShowAlphabetical();
    void ShowCategories();

    void Close(bool fade) override;

    // Component
    void Awake() override;

protected:
    void OnViewOpened() override;
};

}  // namespace Orvalis::UI::Views::Catalogs
