#pragma once
// The offers module's windows: "Windows/ListOffersWindow" (a retailer's offers, one row each)
// and "Windows/OfferWindow" (one offer).
namespace Orvalis::Offers {

void RegisterOffersWindowScreens();

}  // namespace Orvalis::Offers
