#include "modules/working_hours/map/WorkingHoursMap.hpp"

#include <cmath>

namespace Orvalis::UI::Views::WorkingHours {

double WorkingHoursMap::GetDistance(double lng1, double lat1, double lng2, double lat2) {
    const double f = DEGREES_TO_RADIANS;
    const double phi1 = lat1 * f;
    const double phi2 = lat2 * f;
    const double halfDeltaPhi = (phi2 - phi1) / 2;
    const double halfDeltaLambda = (lng2 * f - lng1 * f) / 2;
    const double a = std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
    // Rounding can lift a just above 1 for antipodes; asin would then give NaN.
    return std::asin(std::sqrt(std::fmin(a, 1.0))) * EARTH_DIAMETER_METERS;
}

}  // namespace Orvalis::UI::Views::WorkingHours
