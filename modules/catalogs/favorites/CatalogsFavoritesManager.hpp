#pragma once
// The user's catalogue data in the settings file: favourite retailers and the selected
// catalogue categories (all of them when the selection is empty).
#include <tuple>
#include <vector>

#include "data/models/CatalogCategory.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User {

class CatalogsFavoritesManager : public UserSaveable<CatalogsFavoritesManager> {
public:
    static inline Engine::Ref<CatalogsFavoritesManager> Instance;

    std::vector<int> catalogFavorites;  // retailer ids
    std::vector<UI::Views::Catalogs::CatalogCategory> SelectedCatalogCategories;

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<UI::Views::Catalogs::CatalogCategory> AllCategories();

    static auto SavedKeys() {
        using M = CatalogsFavoritesManager;
        return std::tuple{Saved("catalogFavorites", &M::catalogFavorites),
                          Saved("SelectedCatalogCategories", &M::SelectedCatalogCategories, {}, &M::SelectAllWhenNone)};
    }

private:
    void SelectAllWhenNone();
};

}  // namespace Orvalis::User
