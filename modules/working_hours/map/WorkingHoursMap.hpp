#pragma once
// The store map of the working-hours module, a component of its stored screen resource that
// the controller instantiates on demand. Its distance rule is shared with the store filter,
// which must judge "within the radius" exactly as the map draws it.
#include "engine/core/Component.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursMap : public Engine::Component {
public:
    // Degrees to radians as the backend's own distances were computed (3.14159 / 180, not
    // pi / 180), so that a store at the edge of a radius is judged the same on both sides.
    static constexpr double DEGREES_TO_RADIANS = 0.017453277777777776;
    static constexpr double EARTH_DIAMETER_METERS = 12742000;

    // Set by the controller for the view that takes the map: only stores open at the time
    // checked get markers.
    bool ShowOnlyCurrentlyOpenStores = false;

    // The great-circle distance in metres between two positions given longitude first.
    static double GetDistance(double lng1, double lat1, double lng2, double lat2);
};

}  // namespace Orvalis::UI::Views::WorkingHours
