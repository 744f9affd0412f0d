#include "modules/offers/screens/OffersScreens.hpp"

#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Offers {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::OffersFavoritesManager>(); });
}

void RegisterOffersScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "OffersModule",
                          .tag = "offers_module",
                          .appearance = {{0.98f, 0.55f, 0.0f, 1}, {0.80f, 0.33f, 0.0f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
}

}  // namespace Orvalis::Offers
