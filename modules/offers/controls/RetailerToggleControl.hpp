#pragma once
// A retailer row of the offers retailer filter. So far it keeps the entry it is bound to; the
// check box, the single-retailer button and their events come with the offers filters' own
// work.
#include <memory>

#include "framework/controls/ToggleControl.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"

class RetailerToggleControl : public Nimbrel::UI::Controls::ToggleControl {
public:
    using RetailerData = Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData;

    // The row binds the very entry the window keeps.
    void Initialize(std::shared_ptr<RetailerData> retailerData);

    const std::shared_ptr<RetailerData>& Data() const { return data; }

private:
    std::shared_ptr<RetailerData> data;
};
