#pragma once
// The start-up data of the open promotions module as the records read it: product and store
// records take their retailer and product category from it when they are initialised. The
// module's controller lives in a layer above the records, so it puts itself here while it
// exists; a slot whose owner has gone reads empty.
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"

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

    // The open module's data, or null while no promotions module is open.
    static PromotionsStartUpData* Current() { return owner_ ? current_ : nullptr; }
    // `owner` is the component that carries `data`; the slot empties when it is destroyed.
    static void SetCurrent(Engine::Lifetime* owner, PromotionsStartUpData* data) {
        owner_ = owner;
        current_ = data;
    }
    static void ClearIf(PromotionsStartUpData* data) {
        if (current_ == data) SetCurrent(nullptr, nullptr);
    }

private:
    static inline Engine::Ref<Engine::Lifetime> owner_;
    static inline PromotionsStartUpData* current_ = nullptr;
};

}  // namespace Orvalis::Database::Models
