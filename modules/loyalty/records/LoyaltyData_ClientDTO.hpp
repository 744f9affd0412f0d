#pragma once
// The reply of "loyalty/get": the providers of one query, in the backend's order. A reply
// without "LoyaltyProviders" has none.
#include <memory>
#include <tuple>
#include <vector>

#include "data/models/LoyaltyProvider.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyData_ClientDTO {
public:
    std::vector<std::shared_ptr<Database::Models::LoyaltyProvider>> LoyaltyProviders;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("LoyaltyProviders", &LoyaltyData_ClientDTO::LoyaltyProviders)};
    }
};

}  // namespace Orvalis::UI::Views::Loyalty
