#pragma once
// The user's favourite products (their handles) in the settings file. It raises no events:
// screens read it again when they need it.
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

    // Appends the handle unless present; true when it was added.
    bool AddToFavorite(const std::string& id);
    // Removes the handle when present; true when it was removed.
    bool RemoveFromFavorite(const std::string& id);
    bool Contains(const std::string& id) const;
    // "&handles=" and the handles joined by ",", each percent-encoded so that a handle cannot
    // add arguments of its own; empty when there are none.
    std::string GetActiveSearchFiltersQuery() const;

    static auto SavedKeys() { return std::tuple{Saved("favorites", &FavoritesManager::favorites)}; }
};

}  // namespace Orvalis::User
