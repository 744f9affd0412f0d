#pragma once
// A saved map location: its position (longitude, latitude), which is also its key among the
// saved locations, and a name. Renaming a location announces its position.
#include <string>
#include <tuple>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::WorkingHours {

struct MapLocation {
    Engine::Vector2 position{0, 0};
    std::string name;

    // Raised with the position of a location whose name was written.
    static inline Engine::Event<Engine::Vector2> OnUpdated;

    MapLocation() = default;
    MapLocation(Engine::Vector2 position, std::string name) : position(position), name(std::move(name)) {}

    Engine::Vector2 Position() const { return position; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) {
        name = std::move(value);
        OnUpdated.Raise(position);
    }

    bool operator==(const MapLocation& other) const { return position == other.position && name == other.name; }

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("position", &MapLocation::position), Engine::Field("name", &MapLocation::name)};
    }
};

}  // namespace Orvalis::WorkingHours
