#pragma once
// The favourite apps: a tile per favourite app, each with its favourite button.
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyFavoritesView_FavoriteApps : public LoyaltyCardsGridView {
public:
    LoyaltyFavoritesView_FavoriteApps() : LoyaltyCardsGridView({.apps = true, .favorites = true}) {}
};

}  // namespace Orvalis::UI::Views::Loyalty
