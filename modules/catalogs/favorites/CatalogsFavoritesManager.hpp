#pragma once
// The user's catalogue data in the settings file: favourite retailers and the selected
// catalogue categories. So far it loads its keys and writes them back as they came; the
// favourite operations and their events come with the catalogues module's own work.
#include <vector>

#include "data/models/CatalogCategory.hpp"
#include "data/settings/IUserSaveable.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User {

class CatalogsFavoritesManager : public Engine::Component, public IUserSaveable {
public:
    static inline Engine::Ref<CatalogsFavoritesManager> Instance;

    static constexpr const char* FAVORITES_KEY = "catalogFavorites";
    static constexpr const char* SELECTED_CATEGORIES_KEY = "SelectedCatalogCategories";

    std::vector<int> catalogFavorites;  // retailer ids
    std::vector<UI::Views::Catalogs::CatalogCategory> SelectedCatalogCategories;

    // Every category, ascending: what an empty selection becomes after loading.
    static std::vector<UI::Views::Catalogs::CatalogCategory> AllCategories();

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
