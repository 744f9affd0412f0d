#pragma once
// The reply of "offers/get": one group per retailer on the requested page, in the server's
// order. A reply without "Groups" is an empty page.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Offer.hpp"
#include "data/models/Retailer.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::Offers {

class OffersData_ClientDTO {
public:
    // One retailer's offers; owned by whoever asked for the page.
    struct Group {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::Offer>> Offers;
        bool HasTopOffer = false;
        std::string MaxSalePercentageDescriptionHeader;  // the sale text the tile shows
        int MaxSalePercentage = 0;
        bool HasSoonExpiringOffer = false;
        bool IsSponsored = false;

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Retailer", &Group::Retailer),
                              Engine::Field("Offers", &Group::Offers),
                              Engine::Field("HasTopOffer", &Group::HasTopOffer),
                              Engine::Field("MaxSalePercentageDescriptionHeader",
                                            &Group::MaxSalePercentageDescriptionHeader),
                              Engine::Field("MaxSalePercentage", &Group::MaxSalePercentage),
                              Engine::Field("HasSoonExpiringOffer", &Group::HasSoonExpiringOffer),
                              Engine::Field("IsSponsored", &Group::IsSponsored)};
        }
    };

    std::vector<std::shared_ptr<Group>> Groups;

    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Groups", &OffersData_ClientDTO::Groups)}; }
};

}  // namespace Orvalis::UI::Views::Offers
