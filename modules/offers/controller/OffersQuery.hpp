#pragma once
// The arguments of one "offers/get" request, as the screens hand them over. The offer list
// takes one at each reload and sends it for every page of that reload.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace Orvalis::UI::Views::Offers {

struct OffersQuery {
    std::optional<std::vector<int>> ids = std::nullopt;  // retailers
    std::optional<bool> isTopOffer = std::nullopt;
    std::optional<bool> isShoppingCenter = std::nullopt;
    std::optional<bool> isStore = std::nullopt;
    std::optional<bool> isOnlineStore = std::nullopt;
    std::optional<bool> isCoupon = std::nullopt;
    std::optional<bool> isSeason = std::nullopt;
    std::optional<std::vector<int>> categories = std::nullopt;  // assortment ids
    std::optional<std::string> searchText = std::nullopt;       // as typed; an empty text is still sent
    std::optional<int> pageNumber = std::nullopt;
    std::optional<bool> sortBySalePercentage = std::nullopt;
    std::optional<bool> showOnlyExpiresSoon = std::nullopt;
    std::optional<bool> userRadiusFilter = std::nullopt;
    std::optional<Engine::Vector2> userGeolocation = std::nullopt;  // x longitude, y latitude

    // The argument string in the backend's order, each piece only under its condition.
    std::string ToArguments() const;

    // The pieces of "offers/get-retailers": assortments and the first four kinds.
    static std::string RetailersArguments(const std::optional<std::vector<int>>& assortmentIds,
                                          std::optional<bool> isTopOffer, std::optional<bool> isShoppingCenter,
                                          std::optional<bool> isStore, std::optional<bool> isOnlineStore);
};

}  // namespace Orvalis::UI::Views::Offers
