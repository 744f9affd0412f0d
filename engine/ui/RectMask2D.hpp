#pragma once
// Clips the drawing and the pointer hits of everything below it to its own rectangle (the
// viewport of a scroll view). Masks nest: the clip is the overlap of every enabled mask above.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class RectMask2D : public Component {
public:
    // The clip, in world (screen) space, that applies to `object`: the overlap of the world
    // bounds of every active and enabled mask on it or above it; none when nothing clips.
    static std::optional<Rect> ClipRectFor(const SceneObject* object);
    // Whether `screenPoint` lies inside that clip (true when nothing clips).
    static bool IsVisibleAt(const SceneObject* object, Vector2 screenPoint);
};

}  // namespace Engine
