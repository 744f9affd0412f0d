#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"

namespace Orvalis::User {

using Database::Models::LoyaltyProviderCategory;

std::vector<LoyaltyProviderCategory> LoyaltyFavoritesManager::AllCategories() {
    std::vector<LoyaltyProviderCategory> all;
    for (const auto& name : JsonEnumNames(LoyaltyProviderCategory{})) all.push_back(name.value);
    return all;
}

void LoyaltyFavoritesManager::SelectAllWhenNone() {
    if (SelectedLoyaltyProviderCategories.empty()) SelectedLoyaltyProviderCategories = AllCategories();
}

}  // namespace Orvalis::User
