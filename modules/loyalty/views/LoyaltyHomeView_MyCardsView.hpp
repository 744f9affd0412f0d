#pragma once
// The user's saved cards that have a code: one tile per card with a code; the add button opens the catalogue of all cards.
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"

namespace Orvalis::UI::Views::Loyalty {

}  // namespace Orvalis::UI::Views::Loyalty
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TabGroup;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::UI::Views::Loyalty {

class LoyaltyHomeView_MyCardsView : public LoyaltyCardsGridView {
public:
    LoyaltyHomeView_MyCardsView() : LoyaltyCardsGridView({.apps = false, .favorites = false}) {}

    // Set on the screen resource: the tab group whose tab 1 is the catalogue of all cards.
    Engine::Ref<Nimbrel::UI::Controls::TabGroup> tabGroup;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> addButton;

    // Component
    void Awake() override;

protected:
    void OnGridEnabled() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
