#pragma once
// The reply of "catalogs/get": one block per retailer with its catalogues, in the backend's
// order. A reply without "Groups" is an empty page.
#include <memory>
#include <tuple>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/Retailer.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::Catalogs {

class CatalogsData_ClientDTO {
public:
    // One retailer's catalogues; list rows pass it to CatalogGroupControl::Initialize as it is.
    struct Group {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::Catalog>> Catalogs;
        bool IsSponsored = false;

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Retailer", &Group::Retailer), Engine::Field("Catalogs", &Group::Catalogs),
                              Engine::Field("IsSponsored", &Group::IsSponsored)};
        }
    };

    std::vector<std::shared_ptr<Group>> Groups;

    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Groups", &CatalogsData_ClientDTO::Groups)}; }
};

}  // namespace Orvalis::UI::Views::Catalogs
