/*
 * Describes a JSON reply as a list of category and count pairs, with each type's JsonFields tying
 * a key to the member it fills.
 */
#pragma once
// The reply of "catalogs/get_count_per_category": how many catalogues each category holds.
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "data/models/CatalogCategory.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::Catalogs {

class CatalogsCountPerCategory_ClientDTO {
public:
    struct Group {
        CatalogCategory Category = CatalogCategory::GeneralGoods;
        std::int32_t Count = 0;

        // The strings are the keys of the reply: a member can be renamed freely, a string cannot.
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Category", &Group::Category), Engine::Field("Count", &Group::Count)};
        }
    };

    std::vector<std::shared_ptr<Group>> Groups;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Groups", &CatalogsCountPerCategory_ClientDTO::Groups)};
    }
};

}  // namespace Orvalis::UI::Views::Catalogs
