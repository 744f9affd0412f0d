#include "modules/promotions/favorites/FavoritesManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

bool FavoritesManager::OnSaveUserSettings() {
    try {
        keys_.Save(FAVORITES_KEY, favorites);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("FavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool FavoritesManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        favorites = keys_.Load(FAVORITES_KEY, std::vector<std::string>{});
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("FavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
