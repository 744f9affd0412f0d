#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

using UI::Views::Catalogs::CatalogCategory;

std::vector<CatalogCategory> CatalogsFavoritesManager::AllCategories() {
    std::vector<CatalogCategory> all;
    for (const auto& name : JsonEnumNames(CatalogCategory{})) all.push_back(name.value);
    return all;
}

bool CatalogsFavoritesManager::OnSaveUserSettings() {
    try {
        keys_.Save(FAVORITES_KEY, catalogFavorites);
        keys_.Save(SELECTED_CATEGORIES_KEY, SelectedCatalogCategories);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("CatalogsFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool CatalogsFavoritesManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        catalogFavorites = keys_.Load(FAVORITES_KEY, std::vector<int>{});
        SelectedCatalogCategories = keys_.Load(SELECTED_CATEGORIES_KEY, std::vector<CatalogCategory>{});
        if (SelectedCatalogCategories.empty()) SelectedCatalogCategories = AllCategories();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("CatalogsFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
