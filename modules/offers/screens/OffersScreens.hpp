#pragma once
// The offers module's part of the main scene (its saveable on the settings object) and its
// screen resources: the module, the group tile row of its list, the hidden location map of
// the radius filter, and the retailer's offer list and offer windows.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Offers {

inline constexpr const char* OFFER_GROUP_ROW = "Offers/OfferGroupRow";
inline constexpr const char* LOCATION_MAP = "Offers/LocationMap";

void AddToMainScene(MainSceneParts& parts);
// "Modules/OffersModule", its row and map, "Windows/ListOffersWindow" and "Windows/OfferWindow".
void RegisterOffersScreens();

}  // namespace Orvalis::Offers
