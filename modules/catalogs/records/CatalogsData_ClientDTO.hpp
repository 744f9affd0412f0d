#pragma once
// The catalogues reply: one block per retailer with its catalogues.
#include <memory>
#include <vector>

#include "data/models/Retailer.hpp"

namespace Orvalis::Database::Models {
class Catalog;
}

namespace Orvalis::UI::Views::Catalogs {

class CatalogsData_ClientDTO {
public:
    // One retailer's catalogues; list rows pass it to CatalogGroupControl::Initialize as it is.
    struct Group {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::Catalog>> Catalogs;
        bool IsSponsored = false;
    };
};

}  // namespace Orvalis::UI::Views::Catalogs
