#pragma once
// The offers found by a search text: every submit asks afresh; a blank text only clears.
#include <string>

#include "modules/offers/views/OfferTilesView.hpp"

namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::Offers {

class OffersSearchView : public OfferTilesView {
public:
    // Set on the resource.
    Engine::Ref<Engine::SceneObject> _searchButtonGO;  // the anchor of the view's tutorial
    Engine::Ref<UI::Controls::SearchBarControl> searchBar;

    void OnSubmit(const std::string& text);

    // Component
    void Awake() override;

protected:
    void OnViewOpened() override;
};

}  // namespace Orvalis::UI::Views::Offers
