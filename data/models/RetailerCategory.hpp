/*
 * Where a name also occurs in OfferCategory the number is the same, for example Health = 12 in
 * both.
 */
#pragma once
// The backend's retailer categories.
#include <cstdint>

namespace Orvalis::Database::Models {

enum class RetailerCategory : std::int32_t {
    GeneralGoods = 0,
    Home = 1,
    Cosmetics = 2,
    Clothing = 3,
    Outdoors = 4,
    Sport = 5,
    Footwear = 6,
    Tech = 7,
    Kids = 8,
    Pets = 9,
    Garden = 10,
    Office = 11,
    Health = 12,
};

}  // namespace Orvalis::Database::Models
