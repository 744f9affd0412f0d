/*
 * Converts positions to and from fractional tile coordinates by way of the unit square: ToTile
 * scales ToUnit's result by 2^zoom, and FromTile divides by the same factor before FromUnit.
 * Destination works on the sphere in radians and does not use the projection.
 */
#include "engine/map/WebMercator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr double RADIANS = std::numbers::pi / 180.0;
}

TilePoint WebMercator::ToUnit(GeoCoordinate position) {
    // Toward a pole y grows without bound, hence the clamp. Longitude is not limited: 190 gives x
    // = 1.03.
    double lat = std::clamp(position.latitude, -MAX_LATITUDE, MAX_LATITUDE) * RADIANS;
    double x = (position.longitude + 180.0) / 360.0;
    // At latitude 0 the logarithm is 0 and y is 0.5; at MAX_LATITUDE it is about pi and y is about
    // 0.
    double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0;
    return {x, y};
}

GeoCoordinate WebMercator::FromUnit(TilePoint unit) {
    double lon = unit.x * 360.0 - 180.0;
    double n = std::numbers::pi * (1.0 - 2.0 * unit.y);
    double lat = std::atan(std::sinh(n)) / RADIANS;
    return {lat, lon};
}

TilePoint WebMercator::ToTile(GeoCoordinate position, double zoom) {
    TilePoint unit = ToUnit(position);
    double scale = std::exp2(zoom);
    return {unit.x * scale, unit.y * scale};
}

GeoCoordinate WebMercator::FromTile(TilePoint tile, double zoom) {
    double scale = std::exp2(zoom);
    return FromUnit({tile.x / scale, tile.y / scale});
}

GeoCoordinate WebMercator::Destination(GeoCoordinate from, double distanceKm, double bearingDegrees) {
    double delta = distanceKm / EARTH_RADIUS_KM;
    double theta = bearingDegrees * RADIANS;
    double phi1 = from.latitude * RADIANS;
    double lambda1 = from.longitude * RADIANS;
    double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    // Brings a longitude past the date line back into -180 to 180: 181 becomes -179.
    double lon = std::remainder(lambda2 / RADIANS, 360.0);
    return {phi2 / RADIANS, lon};
}

double WebMercator::TileDistance(TilePoint a, TilePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace Engine
