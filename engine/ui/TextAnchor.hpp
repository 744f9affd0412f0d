#pragma once
// Where content sits inside a rectangle: text alignment and the child alignment of layout groups.
namespace Engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 from the left edge.
inline float HorizontalFraction(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
// 0, 0.5 or 1 from the top edge.
inline float VerticalFraction(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

}  // namespace Engine
