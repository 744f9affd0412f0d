/*
 * Fills the tab's banners and closes the code view on both enabling and disabling, so that a
 * return to the tab starts at the cards. Closing the tab also clears its controls from the module
 * header.
 */
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"

#include "modules/loyalty/views/LoyaltyHomeView.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyHomeView_CardsView::Start() { LoyaltyHomeView::FillBanners(promotionControl.Get()); }

void LoyaltyHomeView_CardsView::OnEnable() {
    View::OnEnable();
    if (CodeView* view = codeView.Get()) view->Close(false);
}

void LoyaltyHomeView_CardsView::OnDisable() {
    // This close also takes the code view off the module's trail.
    if (CodeView* view = codeView.Get()) view->Close(false);
    View::OnDisable();
}

void LoyaltyHomeView_CardsView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
}

}  // namespace Orvalis::UI::Views::Loyalty
