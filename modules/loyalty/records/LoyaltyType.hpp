#pragma once
// The provider kind a "loyalty/get" query asks for.
#include <cstdint>

namespace Orvalis::UI::Views::Loyalty {

enum class LoyaltyType : std::int32_t { Card = 0, App = 1 };

}  // namespace Orvalis::UI::Views::Loyalty
