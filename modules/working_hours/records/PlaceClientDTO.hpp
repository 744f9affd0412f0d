#pragma once
// A place a store search found (a town, a square): where the map can centre.
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class PlaceClientDTO {
public:
    std::string Name;
    double Latitude = 0;
    double Longitude = 0;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Name", &PlaceClientDTO::Name), Engine::Field("Latitude", &PlaceClientDTO::Latitude),
                          Engine::Field("Longitude", &PlaceClientDTO::Longitude)};
    }
};

}  // namespace Orvalis::UI::Views::WorkingHours
