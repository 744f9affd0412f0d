/*
 * Keeps handles in the order they were added, without duplicates as long as they come in through
 * AddToFavorite, and turns them into a query fragment.
 */
#include "modules/promotions/favorites/FavoritesManager.hpp"

#include <algorithm>

#include "engine/net/UrlEncoding.hpp"

namespace Orvalis::User {

bool FavoritesManager::AddToFavorite(const std::string& id) {
    if (Contains(id)) return false;
    favorites.push_back(id);
    return true;
}

bool FavoritesManager::RemoveFromFavorite(const std::string& id) {
    auto it = std::find(favorites.begin(), favorites.end(), id);
    if (it == favorites.end()) return false;
    favorites.erase(it);
    return true;
}

bool FavoritesManager::Contains(const std::string& id) const {
    return std::find(favorites.begin(), favorites.end(), id) != favorites.end();
}

std::string FavoritesManager::GetActiveSearchFiltersQuery() const {
    if (favorites.empty()) return "";
    std::string query = "&handles=";
    for (std::size_t i = 0; i < favorites.size(); ++i) {
        if (i > 0) query += ",";
        // Encoding each handle separately leaves the joining commas as they are: handles a and b
        // give "&handles=a,b".
        query += Engine::UrlEncoding::EscapeQueryValue(favorites[i]);
    }
    return query;
}

}  // namespace Orvalis::User
