#pragma once
// The category of a retailer catalogue; the numbers are the backend's category ids (with gaps).
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::UI::Views::Catalogs {

enum class CatalogCategory : std::int32_t {
    GeneralGoods = 0,
    Home = 1,
    Cosmetics = 2,
    Sport = 5,
    Tech = 7,
    Kids = 8,
    Pets = 9,
    Health = 12,
    Fashion = 20,
};

// In ascending order: lists of every category take them so.
constexpr auto JsonEnumNames(CatalogCategory) {
    using T = CatalogCategory;
    return std::array{Engine::EnumName<T>{T::GeneralGoods, "GeneralGoods"}, Engine::EnumName<T>{T::Home, "Home"},
                      Engine::EnumName<T>{T::Cosmetics, "Cosmetics"},       Engine::EnumName<T>{T::Sport, "Sport"},
                      Engine::EnumName<T>{T::Tech, "Tech"},                 Engine::EnumName<T>{T::Kids, "Kids"},
                      Engine::EnumName<T>{T::Pets, "Pets"},                 Engine::EnumName<T>{T::Health, "Health"},
                      Engine::EnumName<T>{T::Fashion, "Fashion"}};
}

}  // namespace Orvalis::UI::Views::Catalogs
