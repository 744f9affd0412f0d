#pragma once
// Which source the location services of the current player use, in this order: a fixed
// position from the app's configuration, else GeoClue2 when the system bus offers it, else
// none. Tests put their own source in front of all of these. Like the other device stand-ins,
// the choice belongs to one run of the player.
#include <functional>
#include <memory>
#include <optional>

#include "engine/location/LocationSource.hpp"

namespace Engine {

class LocationSources {
public:
    using Factory = std::function<std::unique_ptr<LocationSource>()>;

    // The configured position; nothing clears it.
    static void SetFixedPosition(std::optional<GeoCoordinate> position);
    static std::optional<GeoCoordinate> FixedPosition();
    // Tests: every service made from now on takes its source from `factory` (empty: back to
    // the normal order).
    static void SetOverride(Factory factory);

    // A new source for one service, or null when the device offers none.
    static std::unique_ptr<LocationSource> Create();
};

}  // namespace Engine
