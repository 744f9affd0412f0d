#pragma once
// The catalogue blocks found for a search text: every submit asks afresh; a blank text only
// clears.
#include <string>

#include "modules/catalogs/views/CatalogGroupTilesView.hpp"

namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::Catalogs {

class CatalogsSearchView : public CatalogGroupTilesView {
public:
    // Set on the screen resource.
    Engine::Ref<UI::Controls::SearchBarControl> searchBar;

    void SearchBar_OnSubmitEventHandler(const std::string& searchText);

    // Component
    void Awake() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;
};

}  // namespace Orvalis::UI::Views::Catalogs
