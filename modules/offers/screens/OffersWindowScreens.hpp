#pragma once
// The offers module's windows: "Windows/ListOffersWindow" (a retailer's offers, one row each),
// "Windows/OfferWindow" (one offer) and the offer list's two filter windows,
// "Windows/AssortmentFilterWindow" and "Windows/OffersRetailersFilterWindow", with the rows
// they are built from.
namespace Orvalis::Offers {

inline constexpr const char* ASSORTMENT_TOGGLE = "Offers/AssortmentToggle";
inline constexpr const char* RETAILER_TOGGLE_ROW = "Offers/RetailerToggleRow";

void RegisterOffersWindowScreens();

}  // namespace Orvalis::Offers
