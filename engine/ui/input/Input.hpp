#pragma once
// Low-level input of this frame, as gameplay-style code reads it (the 3D menu's tap, the back
// key). Reads the current event system; without one nothing is pressed.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/input/Key.hpp"

namespace Engine {

class Input {
public:
    // Button 0 is the primary pointer (the left mouse button, the first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's last screen position in pixels (origin lower left).
    static Vector2 MousePosition();

    // Fingers on the screen: the primary pointer while pressed, then further touches in the
    // order they went down. A position past the count is (0, 0).
    static int TouchCount();
    static Vector2 GetTouchPosition(int index);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // Text typed this frame (UTF-8).
    static std::string InputString();
};

}  // namespace Engine
