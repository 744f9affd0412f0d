/*
 * Holds the favourite retailer ids and the selected categories, and converts them to a query
 * fragment and to plain integers. Adding and removing search the list first, so AddToFavorite
 * never stores an id twice and an event follows only a real change. An empty selection has two
 * readings: SelectAllWhenNone fills it with every category, while GetSelected reports it as {-1}.
 */
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"

#include <algorithm>

namespace Orvalis::User {

using UI::Views::Catalogs::CatalogCategory;

std::vector<CatalogCategory> CatalogsFavoritesManager::AllCategories() {
    std::vector<CatalogCategory> all;
    // Reads the enum's JSON name table, so the result follows that table's entries and order.
    for (const auto& name : JsonEnumNames(CatalogCategory{})) all.push_back(name.value);
    return all;
}

void CatalogsFavoritesManager::SelectAllWhenNone() {
    if (SelectedCatalogCategories.empty()) SelectedCatalogCategories = AllCategories();
}

bool CatalogsFavoritesManager::Contains(int id) const {
    return std::find(catalogFavorites.begin(), catalogFavorites.end(), id) != catalogFavorites.end();
}

bool CatalogsFavoritesManager::AddToFavorite(int id) {
    if (Contains(id)) return false;
    catalogFavorites.push_back(id);
    OnAdded.Raise(id);
    return true;
}

bool CatalogsFavoritesManager::RemoveFromFavorite(int id) {
    auto at = std::find(catalogFavorites.begin(), catalogFavorites.end(), id);
    if (at == catalogFavorites.end()) return false;
    catalogFavorites.erase(at);
    OnRemoved.Raise(id);
    return true;
}

// Favourites 3 and 8 give "&retailers=3,8"; the leading "&" means the text is appended to a query
// that already has a parameter.
std::string CatalogsFavoritesManager::GetActiveSearchFiltersQuery() const {
    if (catalogFavorites.empty()) return "";
    std::string query = "&retailers=";
    for (std::size_t i = 0; i < catalogFavorites.size(); ++i) {
        if (i) query += ",";
        query += std::to_string(catalogFavorites[i]);
    }
    return query;
}

// An empty list clears the selection, which GetSelected then reports as {-1}.
void CatalogsFavoritesManager::AddToSelected(const std::vector<int>& values) {
    std::vector<CatalogCategory> selected;
    selected.reserve(values.size());
    for (int value : values) selected.push_back(static_cast<CatalogCategory>(value));
    SelectedCatalogCategories = std::move(selected);
}

std::vector<int> CatalogsFavoritesManager::GetSelected() const {
    if (SelectedCatalogCategories.empty()) return {-1};
    std::vector<int> values;
    values.reserve(SelectedCatalogCategories.size());
    for (CatalogCategory category : SelectedCatalogCategories) values.push_back(static_cast<int>(category));
    return values;
}

}  // namespace Orvalis::User
