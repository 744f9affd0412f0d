#include "modules/promotions/screens/PromotionsScreens.hpp"

#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/tags/TagsManager.hpp"

namespace Orvalis::Promotions {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back([](MainSceneContext& context) {
        context.settingsObject->AddComponent<User::FavoritesManager>();
        context.settingsObject->AddComponent<UI::Views::Promotions::PromotionsFavoritesManager>();
        context.settingsObject->AddComponent<User::TagsManager>();
    });
}

}  // namespace Orvalis::Promotions
