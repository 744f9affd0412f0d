#include "modules/offers/screens/OffersScreens.hpp"

#include "modules/offers/favorites/OffersFavoritesManager.hpp"

namespace Orvalis::Offers {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::OffersFavoritesManager>(); });
}

}  // namespace Orvalis::Offers
