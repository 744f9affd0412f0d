/*
 * Projects the position once at construction, so drawing can use the stored unit point without
 * repeating the projection.
 */
#include "engine/map/MapMarker.hpp"

namespace Engine {

MapMarker::MapMarker(std::uint64_t id, GeoCoordinate position, std::shared_ptr<Texture> texture, std::string label)
    : id_(id), position_(position), unit_(WebMercator::ToUnit(position)), texture_(std::move(texture)), label_(std::move(label)) {}

}  // namespace Engine
