#pragma once
// The favourites tab: the favourite stores and places lists, and its one-step tutorial.
#include "framework/views/View.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursFavoritesView : public Nimbrel::UI::Views::View {
public:
    // Component
    void Start() override;

protected:
    void OnViewOpened() override;
};

}  // namespace Orvalis::UI::Views::WorkingHours
