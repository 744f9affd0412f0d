// The map's distance rule, which the store filter shares: known great-circle distances to the
// metre, symmetry, and antipodes without a NaN.
#include <gtest/gtest.h>

#include <cmath>

#include "modules/working_hours/map/WorkingHoursMap.hpp"

namespace {

using Orvalis::UI::Views::WorkingHours::WorkingHoursMap;

TEST(WorkingHoursMapDistance, KnownDistancesToTheMetre) {
    struct Case {
        const char* name;
        double lng1, lat1, lng2, lat2;
        double metres;
    } cases[] = {
        {"one degree of latitude", 15.98, 45.0, 15.98, 46.0, 111195},
        {"ninety degrees of longitude on the equator", 0, 0, 90, 0, 10007535},
        {"the same place", 15.98, 45.81, 15.98, 45.81, 0},
        {"half way round the equator", 0, 0, 180, 0, 20015070},
    };
    for (const Case& c : cases) {
        double d = WorkingHoursMap::GetDistance(c.lng1, c.lat1, c.lng2, c.lat2);
        EXPECT_NEAR(d, c.metres, 1.0) << c.name;
        EXPECT_DOUBLE_EQ(d, WorkingHoursMap::GetDistance(c.lng2, c.lat2, c.lng1, c.lat1)) << c.name;
    }
    // Longitude comes first: swapping the arguments of a purely east-west pair changes the result.
    EXPECT_GT(std::abs(WorkingHoursMap::GetDistance(0, 60, 10, 60) - WorkingHoursMap::GetDistance(60, 0, 60, 10)), 1000);
    EXPECT_FALSE(std::isnan(WorkingHoursMap::GetDistance(0, 0, 180, 0)));
}

}  // namespace
