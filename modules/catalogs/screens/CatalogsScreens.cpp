#include "modules/catalogs/screens/CatalogsScreens.hpp"

#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"

namespace Orvalis::Catalogs {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::CatalogsFavoritesManager>(); });
}

}  // namespace Orvalis::Catalogs
