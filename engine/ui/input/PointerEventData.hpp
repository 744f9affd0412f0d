#pragma once
// What a UI handler is told about an input event. Pointer positions are screen pixels with
// the origin at the bottom-left corner, y up.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/input/Key.hpp"

namespace Engine {

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler that consumes the event marks it used; routing stops offering it further.
    void Use() { used = true; }
    bool used = false;
};

// The topmost UI object under a screen point.
struct RaycastResult {
    Ref<SceneObject> object;
    Vector2 screenPosition;
    int sortingOrder = 0;  // of the canvas that drew the object
    int depth = 0;         // drawing order inside that canvas, later is on top
    bool IsValid() const { return object.Get() != nullptr; }
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    int button = 0;  // 0 = primary
    Vector2 position;
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;    // wheel steps; y > 0 scrolls up
    bool dragging = false;
    bool useDragThreshold = true;
    bool eligibleForClick = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;     // object the pointer is over
    Ref<SceneObject> pointerPress;     // object that took the press
    Ref<SceneObject> rawPointerPress;  // object hit by the press, handler or not
    // The object receiving this gesture's drag events. A handler may point it at another
    // object mid-gesture; the rest of the drag then goes there.
    Ref<SceneObject> pointerDrag;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class KeyEventData : public BaseEventData {
public:
    Key key = Key::None;
};

class TextEventData : public BaseEventData {
public:
    std::string text;  // UTF-8
};

}  // namespace Engine
