#include "modules/promotions/favorites/FavoritesManager.hpp"

#include <algorithm>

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

}  // namespace Orvalis::User
