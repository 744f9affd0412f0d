#pragma once
// The offers of the user's favourite retailers, asked afresh each time the view is shown; a
// favourite removed anywhere takes its tiles away at once.
#include "modules/offers/views/OfferTilesView.hpp"

namespace Orvalis::UI::Views::Offers {

class OffersFavoritesView : public OfferTilesView {
public:
    // Set on the resource: the anchor of the view's tutorial.
    Engine::Ref<Engine::SceneObject> _favoritesButtonGO;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRemoved(int retailerId) { RemoveTilesOf(retailerId); }
};

}  // namespace Orvalis::UI::Views::Offers
