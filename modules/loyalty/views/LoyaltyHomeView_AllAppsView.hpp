#pragma once
// The catalogue of all loyalty apps, page by page, with search and category filter.
#include "modules/loyalty/views/LoyaltyProvidersListView.hpp"

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyHomeView_AllAppsView : public LoyaltyProvidersListView {
public:
    LoyaltyHomeView_AllAppsView() : LoyaltyProvidersListView(true) {}
};

}  // namespace Orvalis::UI::Views::Loyalty
