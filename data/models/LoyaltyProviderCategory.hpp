/*
 * Gives provider assortments explicit numbers and pairs each number with its name in a table for
 * the JSON layer.
 */
#pragma once
// The category of a loyalty provider, as the module's category filter uses it (with gaps).
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::Database::Models {

// Each number is written out, so reordering the lines changes nothing, whereas renumbering one
// changes what an already written number means. Zero is GeneralGoods, the value a new
// LoyaltyProvider starts with.
enum class LoyaltyProviderCategory : std::int32_t {
    GeneralGoods = 0,
    Home = 1,
    Cosmetics = 2,
    Sport = 5,
    Kids = 8,
    Pets = 9,
    Health = 12,
    Hospitality = 13,
    Bakeries = 14,
    GasStations = 15,
    AutoMoto = 16,
    Fashion = 20,
    Optics = 30,
    Other = 99,
};

// The unnamed argument is never read; its type alone selects this overload.
constexpr auto JsonEnumNames(LoyaltyProviderCategory) {
    using T = LoyaltyProviderCategory;
    // The array length is deduced from the rows, now 14, so an enumerator added without its row
    // still compiles.
    return std::array{Engine::EnumName<T>{T::GeneralGoods, "GeneralGoods"}, Engine::EnumName<T>{T::Home, "Home"},
                      Engine::EnumName<T>{T::Cosmetics, "Cosmetics"},       Engine::EnumName<T>{T::Sport, "Sport"},
                      Engine::EnumName<T>{T::Kids, "Kids"},                 Engine::EnumName<T>{T::Pets, "Pets"},
                      Engine::EnumName<T>{T::Health, "Health"},             Engine::EnumName<T>{T::Hospitality, "Hospitality"},
                      Engine::EnumName<T>{T::Bakeries, "Bakeries"},         Engine::EnumName<T>{T::GasStations, "GasStations"},
                      Engine::EnumName<T>{T::AutoMoto, "AutoMoto"},         Engine::EnumName<T>{T::Fashion, "Fashion"},
                      Engine::EnumName<T>{T::Optics, "Optics"},             Engine::EnumName<T>{T::Other, "Other"}};
}

}  // namespace Orvalis::Database::Models
