#pragma once
// The start-up data of the open promotions module as the records read it: product and store
// records take their retailer and product category from it when they are initialised. The
// module's controller lives in a layer above the records and serves this through
// Engine::Service while it exists.
#include <memory>
#include <vector>

#include "engine/core/Service.hpp"

namespace Orvalis::Database::Models {

class Retailer;
class ProductCategory;

class PromotionsStartUpData {
public:
    using Retailers = std::vector<std::shared_ptr<Retailer>>;
    using ProductCategories = std::vector<std::shared_ptr<ProductCategory>>;

    virtual ~PromotionsStartUpData() = default;
    // Null until the module's start-up answer has arrived.
    virtual const Retailers* StartUpRetailers() const = 0;
    virtual const ProductCategories* StartUpProductCategories() const = 0;
};

}  // namespace Orvalis::Database::Models
