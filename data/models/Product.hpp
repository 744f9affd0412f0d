#pragma once
// One product on promotion at one retailer. So far it carries only what the lists need to hold
// and tell products apart; prices, the promotion period, the picture and its retailer and
// category come with the promotions module's own work.
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Database::Models {

class Product : public Entry {
public:
    int Id = 0;
    std::string Handle;  // stable key of the product
    std::string Name;
    std::string Brand;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Product::Id), Engine::Field("Handle", &Product::Handle),
                          Engine::Field("Name", &Product::Name), Engine::Field("Brand", &Product::Brand)};
    }
};

}  // namespace Orvalis::Database::Models
