/*
 * Turns gestures into queued events plus driver steps. The event system handles its queue at the
 * start of a frame, so an injected event has no effect until the driver steps. Tap, drag, long
 * press and key press are built from the single-event methods, which inject and then step once.
 * Pinch injects directly, because both fingers must change within the same frame.
 */
#include "engine/ui/input/InputInjector.hpp"

#include <algorithm>
#include <utility>
#include <cmath>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventSystem.hpp"

namespace Engine {

// Making the system up front means it already exists before the first event; System() ensures it
// again on each use.
InputInjector::InputInjector(TestDriver& driver) : driver_(driver) { EventSystem::Ensure(); }

EventSystem* InputInjector::System() const { return EventSystem::Ensure(); }

Vector2 InputInjector::CentreOf(SceneObject* object) {
    RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {};
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are taken as diagonal opposites, so their midpoint is the centre even when
    // the rectangle is rotated.
    return (corners[0] + corners[2]) * 0.5f;
}

void InputInjector::Tap(Vector2 position) {
    PointerDown(position);
    PointerUp(position);
}

void InputInjector::Tap(SceneObject* object) { Tap(CentreOf(object)); }

void InputInjector::LongPress(Vector2 position, double seconds) {
    PointerDown(position);
    // No event is injected while these frames run, so the pointer stays down at the same point.
    driver_.RunFor(seconds);
    PointerUp(position);
}

void InputInjector::DragWithoutRelease(Vector2 from, Vector2 to, int frames) {
    // With zero or fewer frames the loop would never reach `to`; clamping to 1 gives a single move
    // straight there.
    frames = std::max(frames, 1);
    PointerDown(from);
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1 because the press already covers `from`. With 4 frames t is 0.25, 0.5, 0.75
        // and 1, so the last move lands on `to`.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(from + (to - from) * t);
    }
}

void InputInjector::Drag(Vector2 from, Vector2 to, int frames) {
    DragWithoutRelease(from, to, frames);
    PointerUp(to);
}

void InputInjector::PointerDown(Vector2 position) {
    System()->InjectPointerDown(position);
    driver_.Step(1);
}

void InputInjector::PointerMove(Vector2 position) {
    System()->InjectPointerMove(position);
    driver_.Step(1);
}

void InputInjector::PointerUp(Vector2 position) {
    System()->InjectPointerUp(position);
    driver_.Step(1);
}

void InputInjector::Scroll(Vector2 position, Vector2 scrollDelta) {
    System()->InjectScroll(position, scrollDelta);
    driver_.Step(1);
}

void InputInjector::Wheel(Vector2 position, float steps) { Scroll(position, {0, steps}); }

void InputInjector::Pinch(Vector2 centre, float fromDistance, float toDistance, int frames) {
    constexpr int SECOND_FINGER = 1;
    frames = std::max(frames, 1);
    auto fingers = [&](float distance) {
        Vector2 half{distance / 2, 0};
        // Centre x 100 and distance 40 put the fingers at x 80 and 120, both at the centre's y.
        return std::pair{centre - half, centre + half};
    };
    auto [first, second] = fingers(fromDistance);
    System()->InjectPointerDown(first);
    System()->InjectTouchDown(SECOND_FINGER, second);
    // One step for both presses; the whole gesture takes frames + 2 steps, 12 by default.
    driver_.Step(1);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        auto [a, b] = fingers(fromDistance + (toDistance - fromDistance) * t);
        System()->InjectPointerMove(a);
        System()->InjectTouchMove(SECOND_FINGER, b);
        driver_.Step(1);
    }
    auto [a, b] = fingers(toDistance);
    System()->InjectTouchUp(SECOND_FINGER);
    System()->InjectPointerUp(a);
    driver_.Step(1);
}

void InputInjector::PressKey(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void InputInjector::KeyDown(Key key) {
    System()->InjectKeyDown(key);
    driver_.Step(1);
}

void InputInjector::KeyUp(Key key) {
    System()->InjectKeyUp(key);
    driver_.Step(1);
}

void InputInjector::Type(const std::string& text) {
    System()->InjectText(text);
    driver_.Step(1);
}

}  // namespace Engine
