#pragma once
// The assortment an offer belongs to; the offers list's assortment filter uses the same
// numbers. The values have gaps and travel as numbers.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::Database::Models {

enum class OfferCategory : std::int32_t {
    GeneralGoods = 0,
    Home = 1,
    Cosmetics = 2,
    Sport = 5,
    Tech = 7,
    Kids = 8,
    Pets = 9,
    Health = 12,
    Fashion = 20,
    Optics = 30,
    Other = 99,
};

// Every value in ascending numeric order.
inline constexpr std::array<OfferCategory, 11> ALL_OFFER_CATEGORIES{
    OfferCategory::GeneralGoods, OfferCategory::Home,   OfferCategory::Cosmetics, OfferCategory::Sport,
    OfferCategory::Tech,         OfferCategory::Kids,   OfferCategory::Pets,      OfferCategory::Health,
    OfferCategory::Fashion,      OfferCategory::Optics, OfferCategory::Other};

constexpr auto JsonEnumNames(OfferCategory) {
    using T = OfferCategory;
    using N = Engine::EnumName<T>;
    return std::array{N{T::GeneralGoods, "GeneralGoods"}, N{T::Home, "Home"},     N{T::Cosmetics, "Cosmetics"},
                      N{T::Sport, "Sport"},               N{T::Tech, "Tech"},     N{T::Kids, "Kids"},
                      N{T::Pets, "Pets"},                 N{T::Health, "Health"}, N{T::Fashion, "Fashion"},
                      N{T::Optics, "Optics"},             N{T::Other, "Other"}};
}

}  // namespace Orvalis::Database::Models
