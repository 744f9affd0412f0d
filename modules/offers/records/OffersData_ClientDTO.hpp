#pragma once
// The reply of "offers/get": one group per retailer on the page. Only the group's own values
// are here so far; its offers and the decoding come with the offers module's own work.
#include <memory>
#include <string>
#include <vector>

#include "data/models/Retailer.hpp"

namespace Orvalis::Database::Models {
class Offer;
}

namespace Orvalis::UI::Views::Offers {

class OffersData_ClientDTO {
public:
    struct Group {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::Offer>> Offers;
        bool HasTopOffer = false;
        std::string MaxSalePercentageDescriptionHeader;
        int MaxSalePercentage = 0;
        bool HasSoonExpiringOffer = false;
        bool IsSponsored = false;
    };

    std::vector<std::shared_ptr<Group>> Groups;
};

}  // namespace Orvalis::UI::Views::Offers
