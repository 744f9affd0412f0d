#pragma once
// A marker on a map view: a picture standing on a position (its bottom centre is the point),
// a label, and a tap event. The view owns its markers; a removed marker is gone at once.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/location/LocationSource.hpp"
#include "engine/map/WebMercator.hpp"

namespace Engine {

class MapView;
class Texture;

class MapMarker {
public:
    MapMarker(std::uint64_t id, GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label);

    std::uint64_t Id() const { return id_; }
    GeoCoordinate Position() const { return position_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const std::string& Label() const { return label_; }

    // Raised with the marker when the user taps its picture.
    Event<MapMarker*> OnClick;

private:
    friend class MapView;

    std::uint64_t id_;
    GeoCoordinate position_;
    TilePoint unit_;  // the position on the zoom-0 world, kept for drawing
    std::shared_ptr<Texture> texture_;
    std::string label_;
};

}  // namespace Engine
