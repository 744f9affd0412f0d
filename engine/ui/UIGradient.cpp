#include "engine/ui/UIGradient.hpp"

#include <cmath>

namespace Engine {

Color UIGradient::ColorAt(const Rect& rect, Vector2 point) const {
    float radians = m_angle * DEG_TO_RAD;
    Vector2 dir{std::cos(radians), std::sin(radians)};
    // Work in a space where the rectangle is centred; with m_ignoreRatio it is a unit square.
    Vector2 half = rect.Size() / 2;
    Vector2 p = point - rect.Center();
    if (m_ignoreRatio) {
        p = {half.x > 0 ? p.x / half.x : 0, half.y > 0 ? p.y / half.y : 0};
        half = {1, 1};
    }
    // The projection of the corners onto the direction gives the blend's extent.
    float extent = std::fabs(dir.x) * half.x + std::fabs(dir.y) * half.y;
    float along = p.x * dir.x + p.y * dir.y;
    float t = extent > 0 ? (along / extent + 1) / 2 : 0.5f;
    return Color::Lerp(m_color1, m_color2, t);
}

}  // namespace Engine
