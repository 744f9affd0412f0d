#pragma once
// The user's catalogue data in the settings file: favourite retailers and the selected
// catalogue categories (all of them when the selection is empty).
#include <string>
#include <tuple>
#include <vector>

#include "data/models/CatalogCategory.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User {

class CatalogsFavoritesManager : public UserSaveable<CatalogsFavoritesManager> {
public:
    using CatalogCategory = UI::Views::Catalogs::CatalogCategory;

    static inline Engine::Ref<CatalogsFavoritesManager> Instance;

    std::vector<int> catalogFavorites;  // retailer ids, in the order they were added, each once
    Engine::Event<int> OnRemoved;       // after the id has left the favourites
    Engine::Event<int> OnAdded;         // after the id has joined them
    std::vector<CatalogCategory> SelectedCatalogCategories;

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<CatalogCategory> AllCategories();

    static auto SavedKeys() {
        using M = CatalogsFavoritesManager;
        return std::tuple{Saved("catalogFavorites", &M::catalogFavorites),
                          Saved("SelectedCatalogCategories", &M::SelectedCatalogCategories, {}, &M::SelectAllWhenNone)};
    }

    const std::vector<int>& Favorites() const { return catalogFavorites; }
    // Replaced whole (a restored settings file); raises nothing.
    void SetFavorites(std::vector<int> favorites) { catalogFavorites = std::move(favorites); }

    // False when nothing changed (already a favourite / not one); the event follows a change.
    bool AddToFavorite(int id);
    bool RemoveFromFavorite(int id);
    bool Contains(int id) const;
    // "&retailers=" and the favourite ids joined with commas; empty without favourites.
    std::string GetActiveSearchFiltersQuery() const;

    // Replaces the selection with these category values, in their order.
    void AddToSelected(const std::vector<int>& values);
    // The selected category values in order; {-1} when nothing is selected.
    std::vector<int> GetSelected() const;

private:
    void SelectAllWhenNone();
};

}  // namespace Orvalis::User
