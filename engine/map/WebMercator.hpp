#pragma once
// The Web Mercator projection of slippy maps: the world at zoom z is 2^z tiles of 256 pixels a
// side, x growing east from longitude -180 and y growing south from latitude 85.0511. Tile
// coordinates are fractional, so a point's pixel inside its tile is (x - floor(x)) * 256.
#include "engine/location/LocationSource.hpp"

namespace Engine {

struct TilePoint {
    double x = 0;
    double y = 0;
    bool operator==(const TilePoint&) const = default;
};

class WebMercator {
public:
    static constexpr int TILE_SIZE = 256;
    // The latitude where the square world ends; points beyond are drawn at its edge.
    static constexpr double MAX_LATITUDE = 85.05112878;
    static constexpr double EARTH_RADIUS_KM = 6371.0088;

    // Tile coordinates of a position at a (possibly fractional) zoom.
    static TilePoint ToTile(GeoCoordinate position, double zoom);
    static GeoCoordinate FromTile(TilePoint tile, double zoom);
    // The position in the unit square (the world at zoom 0, one tile of size 1).
    static TilePoint ToUnit(GeoCoordinate position);
    static GeoCoordinate FromUnit(TilePoint unit);

    // The position `distanceKm` away from `from` along the great circle that leaves it at
    // `bearingDegrees` (0 north, 90 east).
    static GeoCoordinate Destination(GeoCoordinate from, double distanceKm, double bearingDegrees);
    // Straight-line length between two tile positions, in tiles.
    static double TileDistance(TilePoint a, TilePoint b);
};

}  // namespace Engine
