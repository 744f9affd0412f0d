#pragma once
// A saved map location: its position (longitude, latitude), which is also its key among the
// saved locations, and a name.
#include <string>
#include <tuple>

#include "engine/core/Math.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::WorkingHours {

struct MapLocation {
    Engine::Vector2 position{0, 0};
    std::string name;

    MapLocation() = default;
    MapLocation(Engine::Vector2 position, std::string name) : position(position), name(std::move(name)) {}

    bool operator==(const MapLocation&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("position", &MapLocation::position), Engine::Field("name", &MapLocation::name)};
    }
};

}  // namespace Orvalis::WorkingHours
