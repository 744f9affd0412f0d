#include "modules/offers/controls/RetailerToggleControl.hpp"

void RetailerToggleControl::Initialize(std::shared_ptr<RetailerData> retailerData) { data = std::move(retailerData); }
