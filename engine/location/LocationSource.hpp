#pragma once
// Where the device's position comes from. The location service polls its source once a frame
// until the source has a position; a source may never have one (no permission, no fix).
#include <optional>
#include <string>

namespace Engine {

struct GeoCoordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoCoordinate&) const = default;
};

class LocationSource {
public:
    virtual ~LocationSource() = default;
    // For the log: "fixed", "geoclue", "test", ...
    virtual std::string Name() const = 0;
    // The position once known; later calls may give a newer one.
    virtual std::optional<GeoCoordinate> Poll() = 0;
};

// A position given by configuration, known at once.
class FixedLocationSource : public LocationSource {
public:
    explicit FixedLocationSource(GeoCoordinate position) : position_(position) {}
    std::string Name() const override { return "fixed"; }
    std::optional<GeoCoordinate> Poll() override { return position_; }

private:
    GeoCoordinate position_;
};

}  // namespace Engine
