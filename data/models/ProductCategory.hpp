/*
 * Plain data record decoded from JSON by field name.
 */
#pragma once
// A product category of the promotions module's start-up data.
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::Database::Models {

// Products refer to a category by Id, and Product::Init takes the first entry that matches, so a
// duplicate Id would leave the later entry unreachable from there.
class ProductCategory : public Entry {
public:
    int Id = 0;
    std::string NameHr;
    std::string NameEn;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &ProductCategory::Id), Engine::Field("NameHr", &ProductCategory::NameHr),
                          Engine::Field("NameEn", &ProductCategory::NameEn)};
    }
};

}  // namespace Orvalis::Database::Models
