#pragma once
// The catalogue blocks of the user's favourite retailers, asked afresh each time the view is
// shown; a favourite removed anywhere takes its tile away at once.
#include "modules/catalogs/views/CatalogGroupTilesView.hpp"

namespace Orvalis::UI::Views::Catalogs {

class CatalogsFavoritesView : public CatalogGroupTilesView {
public:
    void Instance_OnRemoved(int retailerId) { RemoveTilesOf(retailerId); }

    // Component
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvalis::UI::Views::Catalogs
