#pragma once
// The screen the canvases are laid out on. Screen points are pixels with the origin at the
// lower-left corner and y up; a root canvas covers the whole screen. The size belongs to the
// running player (a new player starts with a phone portrait, 1080 x 1920); the app sets it
// from its window and tests set whatever they need.
#include "engine/core/Math.hpp"

namespace Engine {

class UISpace {
public:
    static constexpr Vector2 DEFAULT_SCREEN_SIZE{1080, 1920};

    static Vector2 ScreenSize();
    static float ScreenWidth() { return ScreenSize().x; }
    static float ScreenHeight() { return ScreenSize().y; }
    // Resizes the screen; every root canvas is laid out again. Sizes below one pixel are refused.
    static void SetScreenSize(Vector2 size);
};

}  // namespace Engine
