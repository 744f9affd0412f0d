/*
 * Checks the conversion between geographic positions and fractional tile coordinates, and the
 * helpers for distance and bearing. Forward results are compared with fixed values, backward ones
 * by a round trip, and destinations with a separate great-circle formula, so the class is not
 * measured by its own arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/map/WebMercator.hpp"

using Engine::GeoCoordinate;
using Engine::TilePoint;
using Engine::WebMercator;

namespace {

// Takes degrees and returns metres along the great circle; the unit is that of the radius in the
// last line.
double HaversineMetres(GeoCoordinate a, GeoCoordinate b) {
    const double r = M_PI / 180;
    double dLat = (b.latitude - a.latitude) * r, dLon = (b.longitude - a.longitude) * r;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(a.latitude * r) * std::cos(b.latitude * r) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

}  // namespace

TEST(WebMercatorTest, KnownPointsLandOnTheirTiles) {
    struct Case {
        GeoCoordinate position;
        double zoom;
        TilePoint tile;
    } cases[] = {
        {{0, 0}, 0, {0.5, 0.5}},
        {{0, -180}, 3, {0, 4}},
        {{WebMercator::MAX_LATITUDE, 0}, 2, {2, 0}},
        {{-WebMercator::MAX_LATITUDE, 180}, 1, {2, 2}},
        // The tile that shows central Zagreb at zoom 15.
        {{45.815, 15.9819}, 15, {17838.708, 11681.802}},
    };
    // At zoom z the world is 2^z tiles wide. For longitude -180 on the equator at zoom 3 that is 8
    // tiles, so x is 0 and y is half of 8, which is 4.
    for (const Case& c : cases) {
        TilePoint tile = WebMercator::ToTile(c.position, c.zoom);
        EXPECT_NEAR(tile.x, c.tile.x, 0.01) << c.position.latitude << "," << c.position.longitude;
        EXPECT_NEAR(tile.y, c.tile.y, 0.01) << c.position.latitude << "," << c.position.longitude;
    }
}

TEST(WebMercatorTest, TileCoordinatesGoBackToThePosition) {
    // Zoom need not be whole: 7.5 gives a world about 181 tiles wide.
    for (double zoom : {0.0, 7.5, 15.25, 20.0}) {
        GeoCoordinate split{43.5081, 16.4402};
        GeoCoordinate back = WebMercator::FromTile(WebMercator::ToTile(split, zoom), zoom);
        EXPECT_NEAR(back.latitude, split.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, split.longitude, 1e-9);
    }
    // Beyond the square world a point is drawn on its edge.
    EXPECT_NEAR(WebMercator::ToUnit({89.9, 0}).y, 0, 1e-9);
}

TEST(WebMercatorTest, DestinationLiesAtTheDistanceAndBearing) {
    GeoCoordinate zagreb{45.815, 15.9819};
    // Destination takes kilometres, the check metres: 1 becomes 1000. Bearing 90 is east and 0 is
    // north.
    GeoCoordinate east = WebMercator::Destination(zagreb, 1, 90);
    EXPECT_NEAR(HaversineMetres(zagreb, east), 1000, 0.5);
    EXPECT_GT(east.longitude, zagreb.longitude);
    // A great circle that starts due east bends slightly towards the equator, so the latitude is
    // only nearly kept.
    EXPECT_NEAR(east.latitude, zagreb.latitude, 1e-4);
    GeoCoordinate north = WebMercator::Destination(zagreb, 30, 0);
    EXPECT_NEAR(HaversineMetres(zagreb, north), 30000, 1);
    EXPECT_NEAR(north.longitude, zagreb.longitude, 1e-9);
    // Across the date line the longitude wraps.
    EXPECT_LT(WebMercator::Destination({0, 179.99}, 10, 90).longitude, -179);
}

TEST(WebMercatorTest, TileDistanceIsTheStraightLine) {
    EXPECT_DOUBLE_EQ(WebMercator::TileDistance({1, 1}, {4, 5}), 5);
}
