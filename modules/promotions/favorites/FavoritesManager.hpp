#pragma once
// The user's favourite products (their handles) in the settings file.
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User {

class FavoritesManager : public UserSaveable<FavoritesManager> {
public:
    static inline Engine::Ref<FavoritesManager> Instance;

    std::vector<std::string> favorites;  // product handles

    static auto SavedKeys() { return std::tuple{Saved("favorites", &FavoritesManager::favorites)}; }
};

}  // namespace Orvalis::User
