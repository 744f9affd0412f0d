/*
 * Asks the windows controller for the favourites onboarding at each enabling of the view, and
 * skips it when there is no such controller.
 */
#include "modules/loyalty/views/LoyaltyFavoritesView.hpp"

#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyFavoritesView::OnEnable() {
    View::OnEnable();
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("LoyaltyFavorites", {ApplicationManagement::Tutorial("Loyalty.Favorites")}, false, {});
}

}  // namespace Orvalis::UI::Views::Loyalty
