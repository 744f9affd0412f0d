#pragma once
// Test helper: feeds pointer, key and text events to the event system and steps the test
// driver so that each event is handled, one frame per step. Makes an event system when the
// scene has none.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/TestDriver.hpp"
#include "engine/ui/input/Key.hpp"

namespace Engine {

class EventSystem;
class SceneObject;

class InputInjector {
public:
    explicit InputInjector(TestDriver& driver);

    EventSystem* System() const;

    // Press and release at a point (or the centre of an object's rectangle): two frames.
    void Tap(Vector2 position);
    void Tap(SceneObject* object);
    // Press, hold for `seconds` of frames, release.
    void LongPress(Vector2 position, double seconds);
    // Press at `from`, move to `to` in `frames` equal steps (one frame each), release at `to`.
    void Drag(Vector2 from, Vector2 to, int frames = 10);
    // The same gesture without the release, for tests that look in the middle of a drag.
    void DragWithoutRelease(Vector2 from, Vector2 to, int frames = 10);

    // Single events, each followed by one frame.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void Scroll(Vector2 position, Vector2 scrollDelta);
    // One wheel step up (steps > 0) or down at a point: one frame.
    void Wheel(Vector2 position, float steps);
    // Two fingers about `centre` on a horizontal line, `fromDistance` apart, moving to
    // `toDistance` apart in `frames` equal steps (one frame each), then both lifted. The first
    // finger is the primary pointer.
    void Pinch(Vector2 centre, float fromDistance, float toDistance, int frames = 10);
    // Key down and up in two frames.
    void PressKey(Key key);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Type(const std::string& text);

    // The centre of an object's rectangle in screen pixels ((0, 0) without a rect transform).
    static Vector2 CentreOf(SceneObject* object);

private:
    TestDriver& driver_;
};

}  // namespace Engine
