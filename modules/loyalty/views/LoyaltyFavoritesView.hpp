#pragma once
// The favourites tab of the loyalty module: the favourite cards and apps as its sub-views.
#include "framework/views/View.hpp"

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyFavoritesView : public Nimbrel::UI::Views::View {
public:
    // Component
    void OnEnable() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
