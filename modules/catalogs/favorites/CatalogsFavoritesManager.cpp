#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"

namespace Orvalis::User {

using UI::Views::Catalogs::CatalogCategory;

std::vector<CatalogCategory> CatalogsFavoritesManager::AllCategories() {
    std::vector<CatalogCategory> all;
    for (const auto& name : JsonEnumNames(CatalogCategory{})) all.push_back(name.value);
    return all;
}

void CatalogsFavoritesManager::SelectAllWhenNone() {
    if (SelectedCatalogCategories.empty()) SelectedCatalogCategories = AllCategories();
}

}  // namespace Orvalis::User
