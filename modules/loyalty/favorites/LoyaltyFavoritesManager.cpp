#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"

#include <exception>

#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Log.hpp"

namespace Orvalis::User {

using Database::Models::LoyaltyProviderCategory;

std::vector<LoyaltyProviderCategory> LoyaltyFavoritesManager::AllCategories() {
    std::vector<LoyaltyProviderCategory> all;
    for (const auto& name : JsonEnumNames(LoyaltyProviderCategory{})) all.push_back(name.value);
    return all;
}

bool LoyaltyFavoritesManager::OnSaveUserSettings() {
    try {
        // A key that would not load is left as it is in the file, never replaced by a default.
        if (!categoriesUnreadable_) UserSettingsController::Save(SELECTED_CATEGORIES_KEY, SelectedLoyaltyProviderCategories);
        if (!cardsUnreadable_) UserSettingsController::Save(SAVED_CARDS_KEY, allSavedCards);
        if (!appsUnreadable_) UserSettingsController::Save(APP_DATA_KEY, loyaltyAppDataCollection);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("LoyaltyFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool LoyaltyFavoritesManager::OnLoadUserSettings() {
    try {
        categoriesUnreadable_ = cardsUnreadable_ = appsUnreadable_ = true;
        SelectedLoyaltyProviderCategories =
            UserSettingsController::Load(SELECTED_CATEGORIES_KEY, std::vector<LoyaltyProviderCategory>{});
        if (SelectedLoyaltyProviderCategories.empty()) SelectedLoyaltyProviderCategories = AllCategories();
        categoriesUnreadable_ = false;
        allSavedCards = UserSettingsController::Load(SAVED_CARDS_KEY, std::map<std::string, LoyaltyCardData>{});
        cardsUnreadable_ = false;
        loyaltyAppDataCollection = UserSettingsController::Load(APP_DATA_KEY, std::map<std::string, LoyaltyAppData>{});
        appsUnreadable_ = false;
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("LoyaltyFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
