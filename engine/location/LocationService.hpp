#pragma once
// The device location service of a screen object: when it starts it takes a source from
// LocationSources and polls it once a frame; the first position makes it initialised and
// raises OnInitialized once. While updates are allowed, later positions of the source replace
// the current one. Without a source (or without the location permission) it never
// initialises.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/location/LocationSource.hpp"

namespace Engine {

class LocationService : public Component {
public:
    static constexpr const char* PERMISSION = "android.permission.ACCESS_FINE_LOCATION";

    Event<> OnInitialized;
    // A later position replaced the current one (only while updates are allowed).
    Event<> OnPositionChanged;

    bool IsInitialized() const { return initialized_; }
    // Lets later positions of the device replace the current one.
    void SetUpdatePosition(bool enabled) { updatePosition_ = enabled; }
    bool UpdatesPosition() const { return updatePosition_; }
    // (0, 0) until initialised.
    GeoCoordinate CurrentPosition() const { return position_; }
    bool HasSource() const { return source_ != nullptr; }

    // Component
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<LocationSource> source_;
    GeoCoordinate position_;
    bool initialized_ = false;
    bool updatePosition_ = false;
};

}  // namespace Engine
