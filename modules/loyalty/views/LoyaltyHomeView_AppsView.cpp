/*
 * Fills the tab's banners through the home view's helper and, after the base close, has the module
 * remove this view's controls from its header.
 */
#include "modules/loyalty/views/LoyaltyHomeView_AppsView.hpp"

#include "modules/loyalty/views/LoyaltyHomeView.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyHomeView_AppsView::Start() { LoyaltyHomeView::FillBanners(promotionControl.Get()); }

void LoyaltyHomeView_AppsView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
}

}  // namespace Orvalis::UI::Views::Loyalty
