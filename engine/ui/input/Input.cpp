/*
 * Each query looks up the current event system anew and reads its frame state, so nothing is
 * cached here and a replaced system is picked up by the next call. The lookup uses Current, not
 * Ensure, so polling never adds an object to the scene. Without a system, positions fall back to a
 * default Vector2, the touch count to 0 and the text to an empty string.
 */
#include "engine/ui/input/Input.hpp"

#include "engine/ui/input/EventSystem.hpp"

namespace Engine {

bool Input::GetMouseButtonDown(int button) {
    EventSystem* es = EventSystem::Current();
    return button == 0 && es && es->PointerDownThisFrame();
}

bool Input::GetMouseButton(int button) {
    EventSystem* es = EventSystem::Current();
    return button == 0 && es && es->PointerHeld();
}

bool Input::GetMouseButtonUp(int button) {
    EventSystem* es = EventSystem::Current();
    return button == 0 && es && es->PointerUpThisFrame();
}

Vector2 Input::MousePosition() {
    EventSystem* es = EventSystem::Current();
    return es ? es->PointerPosition() : Vector2();
}

int Input::TouchCount() {
    EventSystem* es = EventSystem::Current();
    return es ? es->TouchCount() : 0;
}

Vector2 Input::GetTouchPosition(int index) {
    EventSystem* es = EventSystem::Current();
    return es ? es->TouchPosition(index) : Vector2();
}

bool Input::GetKeyDown(Key key) {
    EventSystem* es = EventSystem::Current();
    return es && es->KeyDownThisFrame(key);
}

bool Input::GetKey(Key key) {
    EventSystem* es = EventSystem::Current();
    return es && es->KeyHeld(key);
}

bool Input::GetKeyUp(Key key) {
    EventSystem* es = EventSystem::Current();
    return es && es->KeyUpThisFrame(key);
}

std::string Input::InputString() {
    EventSystem* es = EventSystem::Current();
    // TextThisFrame hands out a reference to the event system's own string; returning by value
    // lets the caller keep the text.
    return es ? es->TextThisFrame() : std::string();
}

}  // namespace Engine
