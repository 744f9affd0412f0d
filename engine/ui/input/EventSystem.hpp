#pragma once
// The UI event system of a player: takes the pointer, key and text events that the window
// front end (or a test's InputInjector) injects, and at the start of the next frame turns
// them into UI events: hit-tests the canvases top first, delivers pointer down, up, click,
// drag and scroll to the handler interfaces, keeps the selected object, and keeps the
// per-frame input state that Input reads.
//
// One lives in the scene (Ensure makes it). UI events come from a single pointer, the primary
// one; further touches (a second finger) only count in the touch state that Input reads.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/Key.hpp"
#include "engine/ui/input/PointerEventData.hpp"

namespace Engine {

class EventSystem : public Component {
public:
    static constexpr int DEFAULT_DRAG_THRESHOLD = 10;  // pixels

    // The event system of the running scene, or null.
    static EventSystem* Current();
    // The current one, made on an object "EventSystem" at the scene root when there is none.
    static EventSystem* Ensure();

    // Injected input, handled in order at the start of the next frame. Screen pixels, origin
    // at the lower-left corner.
    void InjectPointerDown(Vector2 position);
    void InjectPointerMove(Vector2 position);
    void InjectPointerUp(Vector2 position);
    void InjectScroll(Vector2 position, Vector2 scrollDelta);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectText(std::string text);
    // A touch beside the primary pointer, by finger id: down, moved, lifted.
    void InjectTouchDown(int fingerId, Vector2 position);
    void InjectTouchMove(int fingerId, Vector2 position);
    void InjectTouchUp(int fingerId);

    // Every UI object hit at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    RaycastResult RaycastTop(Vector2 screenPosition) const;
    // Whether the primary pointer is over a UI object that takes hits.
    bool IsPointerOverUI() const;

    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Selection (keyboard focus): deselect goes to the old object, select to the new one.
    SceneObject* CurrentSelectedObject() const { return selected_.Get(); }
    void SetSelectedObject(SceneObject* object);
    bool AlreadySelecting() const { return selecting_; }

    // Frame state of the primary pointer and the keys, as of this frame's input.
    bool PointerDownThisFrame() const { return pointerDownThisFrame_; }
    bool PointerUpThisFrame() const { return pointerUpThisFrame_; }
    bool PointerHeld() const { return pointerHeld_; }
    Vector2 PointerPosition() const { return pointer_.position; }
    bool KeyDownThisFrame(Key key) const { return keysDown_.count(key) > 0; }
    bool KeyUpThisFrame(Key key) const { return keysUp_.count(key) > 0; }
    bool KeyHeld(Key key) const { return keysHeld_.count(key) > 0; }
    const std::string& TextThisFrame() const { return textThisFrame_; }
    // Touches down as of this frame: the primary pointer while held, then the further
    // touches in the order they went down.
    int TouchCount() const;
    Vector2 TouchPosition(int index) const;
    // The primary pointer's event data (press, drag target, object under it).
    const PointerEventData& Pointer() const { return pointer_; }

    // Component hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Injected {
        enum class Kind { Down, Move, Up, Scroll, KeyDown, KeyUp, Text, TouchDown, TouchMove, TouchUp };
        Kind kind;
        Vector2 position;
        Vector2 scrollDelta;
        Key key = Key::None;
        std::string text;
        int fingerId = 0;
    };
    struct Touch {
        int fingerId = 0;
        Vector2 position;
    };

    void Process();
    void ProcessMove(Vector2 position);
    void ProcessPress();
    void ProcessDrag();
    void ProcessRelease();
    void ProcessScroll(Vector2 scrollDelta);
    void ProcessKeyDown(Key key);
    void ProcessText(const std::string& text);
    void UpdateHover(SceneObject* over);
    void DeselectIfSelectionChanged(SceneObject* pressed);
    bool Dispatching() const;

    std::vector<Injected> queue_;
    PointerEventData pointer_;
    bool pointerHeld_ = false;
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
    std::set<Key> keysDown_, keysUp_, keysHeld_;
    std::string textThisFrame_;
    std::vector<Touch> touches_;  // beside the primary pointer

    Ref<SceneObject> selected_;
    bool selecting_ = false;
    int dragThreshold_ = DEFAULT_DRAG_THRESHOLD;
    Connection hook_ = 0;
    bool hooked_ = false;
};

}  // namespace Engine
