#pragma once
// One entry of a store-map filter: a store-type or retailer id and whether it is shown.
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::WorkingHours {

struct WHSearchFilter {
    int Id = 0;
    bool Show = false;

    WHSearchFilter() = default;
    WHSearchFilter(int id, bool show) : Id(id), Show(show) {}

    bool operator==(const WHSearchFilter&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &WHSearchFilter::Id), Engine::Field("Show", &WHSearchFilter::Show)};
    }
};

}  // namespace Orvalis::WorkingHours
