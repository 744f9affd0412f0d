#pragma once
// What the onboarding's module tutorials point at in views of modules built on top of the
// shell. A view implements the matching interface; the onboarding finds it in the open
// module and shows the tutorial only while that view is open.
namespace Engine {
class SceneObject;
}

namespace Orvalis::PermissionOnboarding {

// The offers module's home view.
class IOffersHomeTutorialTargets {
public:
    virtual ~IOffersHomeTutorialTargets() = default;
    virtual Engine::SceneObject* TopOffersButtonGO() const = 0;
    virtual Engine::SceneObject* ShoppingCentersButtonGO() const = 0;
    virtual Engine::SceneObject* StoresButtonGO() const = 0;
    virtual Engine::SceneObject* OnlineStoresButtonGO() const = 0;
};

// The offers module's list view: the radius button of its filter bar, or null while the view
// has no filter bar.
class IOffersListTutorialTargets {
public:
    virtual ~IOffersListTutorialTargets() = default;
    virtual Engine::SceneObject* RadiusFilterButtonObject() const = 0;
};

// The catalogues module's home view.
class ICatalogsHomeTutorialTargets {
public:
    virtual ~ICatalogsHomeTutorialTargets() = default;
    virtual Engine::SceneObject* SideMenuToggleButtonGO() const = 0;
    virtual Engine::SceneObject* CategoryTabGO() const = 0;
};

}  // namespace Orvalis::PermissionOnboarding
