#pragma once
// One filter entry of the promotions and offers lists: an id (day position, retailer,
// category or assortment) and whether things with it are shown.
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::Promotions {

struct SearchFilter {
    int Id = 0;
    bool Show = false;

    SearchFilter() = default;
    SearchFilter(int id, bool show) : Id(id), Show(show) {}

    bool operator==(const SearchFilter&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &SearchFilter::Id), Engine::Field("Show", &SearchFilter::Show)};
    }
};

}  // namespace Orvalis::UI::Views::Promotions
