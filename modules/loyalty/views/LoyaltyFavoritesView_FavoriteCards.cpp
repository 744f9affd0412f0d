/*
 * Closes the code view before the grid refreshes on enabling and before it unsubscribes on
 * disabling, so no card's code stays open between visits.
 */
#include "modules/loyalty/views/LoyaltyFavoritesView_FavoriteCards.hpp"

#include "modules/loyalty/views/CodeView.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyFavoritesView_FavoriteCards::OnEnable() {
    if (CodeView* view = codeView.Get()) view->Close(false);
    LoyaltyCardsGridView::OnEnable();
}

void LoyaltyFavoritesView_FavoriteCards::OnDisable() {
    if (CodeView* view = codeView.Get()) view->Close(false);
    LoyaltyCardsGridView::OnDisable();
}

}  // namespace Orvalis::UI::Views::Loyalty
