#pragma once
// The desktop's location service, GeoClue2 on the system bus. Create() gives a source only
// when the bus is there and offers the service; the position is asked for once, without
// blocking: the source runs the pending bus work of this thread each time it is polled.
#include <memory>
#include <optional>
#include <string>

#include "engine/location/LocationSource.hpp"

namespace Engine {

class GeoClueLocationSource : public LocationSource {
public:
    static constexpr const char* SERVICE_NAME = "org.freedesktop.GeoClue2";

    // Null when there is no system bus or no GeoClue2 service on it.
    static std::unique_ptr<GeoClueLocationSource> Create(const std::string& desktopId);
    ~GeoClueLocationSource() override;

    std::string Name() const override { return "geoclue"; }
    std::optional<GeoCoordinate> Poll() override;

    // What the pending bus calls share with the source.
    struct State;

private:
    GeoClueLocationSource();
    std::shared_ptr<State> state_;
};

}  // namespace Engine
