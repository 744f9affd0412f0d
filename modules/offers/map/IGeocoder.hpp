#pragma once
// Looks an address up: calls back once with whether a place was found, its formatted address
// and its location (x longitude, y latitude).
#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace Orvalis::UI::Views::Offers {

class IGeocoder {
public:
    using Callback = std::function<void(bool found, const std::string& formattedAddress, Engine::Vector2 location)>;
    virtual ~IGeocoder() = default;
    virtual void Geocode(const std::string& address, const std::string& apiKey, Callback callback) = 0;
};

}  // namespace Orvalis::UI::Views::Offers
