#include "modules/catalogs/screens/CatalogsScreens.hpp"

#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Catalogs {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::CatalogsFavoritesManager>(); });
}

void RegisterCatalogsScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "CatalogsModule",
                          .tag = "catalogs_module",
                          .appearance = {{0.26f, 0.63f, 0.28f, 1}, {0.11f, 0.40f, 0.15f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
}

}  // namespace Orvalis::Catalogs
