#pragma once
// The catalogue of all loyalty cards, page by page, with search and category filter.
#include "modules/loyalty/views/LoyaltyProvidersListView.hpp"

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyHomeView_AllCardsView : public LoyaltyProvidersListView {
public:
    LoyaltyHomeView_AllCardsView() : LoyaltyProvidersListView(false) {}
};

}  // namespace Orvalis::UI::Views::Loyalty
