#include "modules/promotions/screens/PromotionsScreens.hpp"

#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Promotions {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back([](MainSceneContext& context) {
        context.settingsObject->AddComponent<User::FavoritesManager>();
        context.settingsObject->AddComponent<UI::Views::Promotions::PromotionsFavoritesManager>();
        context.settingsObject->AddComponent<User::TagsManager>();
    });
}

void RegisterPromotionsScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "PromotionsModule",
                          .tag = "promotions_module",
                          .appearance = {{0.90f, 0.22f, 0.21f, 1}, {0.62f, 0.10f, 0.12f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
}

}  // namespace Orvalis::Promotions
