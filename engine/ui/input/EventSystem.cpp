/*
 * Turns injected input into UI events once per frame. The Inject methods only queue; Process(),
 * run from an early frame hook, replays the queue in order, hit-tests the pointer against the
 * graphics and delivers to handlers through EventRouting. One PointerEventData carries a gesture
 * from press through drag to release, so the order in which its fields are set matters. Key and
 * text events go to the selected object, and what happened in the frame is also kept for polling.
 * Only the system held in gInstance dispatches.
 */
#include "engine/ui/input/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "engine/ui/input/EventRouting.hpp"

namespace Engine {

namespace {
// The one system that takes input. Awake() and OnEnable() fill it, and OnDestroy() empties it if
// it still names the system being destroyed.
Ref<EventSystem> gInstance;

// The chain from `object` up to the scene root.
std::vector<SceneObject*> Ancestry(SceneObject* object) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = object; o; o = o->Parent()) chain.push_back(o);
    return chain;
}
}  // namespace

EventSystem* EventSystem::Current() { return gInstance.Get(); }

EventSystem* EventSystem::Ensure() {
    // Repeated calls return the existing system; an object is created only when there is none.
    if (EventSystem* current = Current()) return current;
    SceneObject* object = SceneObject::Create("EventSystem");
    auto* system = object->AddComponent<EventSystem>();
    // Inside a build scope Awake comes later; the system is current from now on anyway.
    if (!gInstance) gInstance = system;
    return system;
}

void EventSystem::Awake() {
    if (gInstance && gInstance.Get() != this) {
        // A later system returns before adding a frame hook, so the queue is not driven by two of
        // them.
        Log::Warning("There are 2 event systems in the scene; only the first takes input.", Object());
        return;
    }
    gInstance = this;
    if (Player* player = Player::Current()) {
        // The hook holds a Ref and not `this`, so a call after the component is gone finds null
        // and does nothing.
        Ref<EventSystem> self(this);
        hook_ = player->AddFrameHook(FramePhase::Early, [self] {
            if (EventSystem* system = self.Get()) system->Process();
        });
        hooked_ = true;
    }
}

void EventSystem::OnEnable() {
    // Fills an empty slot but does not displace a system that is already current.
    if (!gInstance) gInstance = this;
}

void EventSystem::OnDestroy() {
    if (hooked_)
        if (Player* player = Player::Current()) player->RemoveFrameHook(hook_);
    hooked_ = false;
    // Destroying a duplicate must not unseat the system in charge, hence the comparison.
    if (gInstance.Get() == this) gInstance = nullptr;
}

// Gates handler calls only. While it is false, Process() still drains the queue and tracks
// positions, held keys and touches, so the state is right when dispatching resumes.
bool EventSystem::Dispatching() const { return IsActiveAndEnabled() && gInstance.Get() == this; }

// ---- injection ---------------------------------------------------------------------------

void EventSystem::InjectPointerDown(Vector2 position) { queue_.push_back({Injected::Kind::Down, position, {}, Key::None, {}}); }
// Nothing is delivered here; the effect shows when Process() next runs.
void EventSystem::InjectPointerMove(Vector2 position) { queue_.push_back({Injected::Kind::Move, position, {}, Key::None, {}}); }
void EventSystem::InjectPointerUp(Vector2 position) { queue_.push_back({Injected::Kind::Up, position, {}, Key::None, {}}); }
void EventSystem::InjectScroll(Vector2 position, Vector2 scrollDelta) {
    queue_.push_back({Injected::Kind::Scroll, position, scrollDelta, Key::None, {}});
}
void EventSystem::InjectKeyDown(Key key) { queue_.push_back({Injected::Kind::KeyDown, {}, {}, key, {}}); }
void EventSystem::InjectKeyUp(Key key) { queue_.push_back({Injected::Kind::KeyUp, {}, {}, key, {}}); }
void EventSystem::InjectText(std::string text) {
    queue_.push_back({Injected::Kind::Text, {}, {}, Key::None, std::move(text)});
}

// Touches are kept in a list for polling and reach no handler; UI gestures come from the pointer
// events.
void EventSystem::InjectTouchDown(int fingerId, Vector2 position) {
    queue_.push_back({Injected::Kind::TouchDown, position, {}, Key::None, {}, fingerId});
}
void EventSystem::InjectTouchMove(int fingerId, Vector2 position) {
    queue_.push_back({Injected::Kind::TouchMove, position, {}, Key::None, {}, fingerId});
}
void EventSystem::InjectTouchUp(int fingerId) {
    queue_.push_back({Injected::Kind::TouchUp, {}, {}, Key::None, {}, fingerId});
}

// A held pointer counts as one touch, ahead of the fingers.
int EventSystem::TouchCount() const { return (pointerHeld_ ? 1 : 0) + static_cast<int>(touches_.size()); }

Vector2 EventSystem::TouchPosition(int index) const {
    // With the pointer held and two fingers down, index 0 is the pointer, 1 is touches_[0] and 2
    // is touches_[1]. An index out of range gives a zero vector.
    if (pointerHeld_) {
        if (index == 0) return pointer_.position;
        --index;
    }
    if (index < 0 || index >= static_cast<int>(touches_.size())) return {};
    return touches_[static_cast<std::size_t>(index)].position;
}

// ---- hit testing -------------------------------------------------------------------------

namespace {
RaycastResult HitOn(Graphic* graphic, Vector2 screenPosition, int depth) {
    RaycastResult hit;
    hit.object = graphic->Object();
    hit.screenPosition = screenPosition;
    if (Canvas* canvas = graphic->GetCanvas()) hit.sortingOrder = canvas->EffectiveSortingOrder();
    // The index in draw order, so a higher depth means drawn later and nearer the viewer.
    hit.depth = depth;
    return hit;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> graphics = Canvas::AllGraphicsInDrawOrder();
    // Walks the draw order backwards, so the hits come out topmost first.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i)
        if (graphics[static_cast<std::size_t>(i)]->Raycast(screenPosition))
            hits.push_back(HitOn(graphics[static_cast<std::size_t>(i)], screenPosition, i));
    return hits;
}

// Same walk as RaycastAll() but stops at the first hit. Without a hit the result's object is
// empty.
RaycastResult EventSystem::RaycastTop(Vector2 screenPosition) const {
    std::vector<Graphic*> graphics = Canvas::AllGraphicsInDrawOrder();
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i)
        if (graphics[static_cast<std::size_t>(i)]->Raycast(screenPosition))
            return HitOn(graphics[static_cast<std::size_t>(i)], screenPosition, i);
    return {};
}

bool EventSystem::IsPointerOverUI() const {
    // Answers from the last processed pointer event, not a new hit test. The activity check covers
    // an object switched off since then.
    SceneObject* over = pointer_.pointerCurrentRaycast.object.Get();
    return over && over->ActiveInHierarchy();
}

// ---- selection ---------------------------------------------------------------------------

void EventSystem::SetSelectedObject(SceneObject* object) {
    // Select and deselect handlers run inside this call; a nested change would be overwritten or
    // leave the pair of events out of step, so it is refused.
    if (selecting_) {
        Log::Error("Attempting to select " + (object ? object->Name() : std::string("nothing")) +
                       " while already selecting an object.",
                   Object());
        return;
    }
    if (selected_.Get() == object) return;
    selecting_ = true;
    BaseEventData data;
    // During OnDeselect the old object is still the selected one; during OnSelect the new one is.
    // An object without a select handler can be selected too, it just hears nothing.
    EventRouting::Execute<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = object;
    EventRouting::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

// Pressing a child of the selected object keeps the selection, since the search climbs to the same
// handler. Pressing elsewhere, or on nothing, clears it; selecting the new object is left to its
// own handlers.
void EventSystem::DeselectIfSelectionChanged(SceneObject* pressed) {
    SceneObject* handler = EventRouting::GetEventHandler<ISelectHandler>(pressed);
    if (handler != selected_.Get()) SetSelectedObject(nullptr);
}

// ---- frame processing --------------------------------------------------------------------

void EventSystem::Process() {
    // The per-frame records are cleared at the start, not the end, so they can be read until the
    // next Process().
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
    keysDown_.clear();
    keysUp_.clear();
    textThisFrame_.clear();

    std::vector<Injected> events;
    // Handlers may inject more input while the loop runs. The swap keeps that out of the vector
    // being walked and leaves it for the next frame.
    events.swap(queue_);
    for (const Injected& e : events) {
        switch (e.kind) {
            case Injected::Kind::Down:
                if (pointerHeld_) {
                    // A press without a release in between: end the old gesture first.
                    pointerHeld_ = false;
                    pointerUpThisFrame_ = true;
                    // Runs before the move below, so the old gesture ends at its last position and
                    // not at the new press.
                    ProcessRelease();
                }
                // Moves before pointerHeld_ is set: the press gets a fresh hit test, and the jump
                // to its position is not taken for a drag.
                ProcessMove(e.position);
                pointerHeld_ = true;
                pointerDownThisFrame_ = true;
                ProcessPress();
                break;
            case Injected::Kind::Move:
                ProcessMove(e.position);
                break;
            case Injected::Kind::Up:
                // Still held during this move, so the last stretch of a drag is delivered before
                // the release.
                ProcessMove(e.position);
                // An Up without a matching Down only moves the pointer.
                if (pointerHeld_) {
                    pointerHeld_ = false;
                    pointerUpThisFrame_ = true;
                    ProcessRelease();
                }
                break;
            case Injected::Kind::Scroll:
                ProcessMove(e.position);
                ProcessScroll(e.scrollDelta);
                break;
            case Injected::Kind::KeyDown:
                ProcessKeyDown(e.key);
                break;
            case Injected::Kind::KeyUp:
                keysHeld_.erase(e.key);
                keysUp_.insert(e.key);
                break;
            case Injected::Kind::Text:
                ProcessText(e.text);
                break;
            case Injected::Kind::TouchDown:
            case Injected::Kind::TouchMove: {
                auto at = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.fingerId; });
                // A second TouchDown for a finger already listed just moves it, so no finger
                // appears twice. A TouchMove for an unlisted finger is dropped.
                if (at != touches_.end())
                    at->position = e.position;
                else if (e.kind == Injected::Kind::TouchDown)
                    touches_.push_back({e.fingerId, e.position});
                break;
            }
            case Injected::Kind::TouchUp:
                std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.fingerId; });
                break;
        }
    }
}

void EventSystem::ProcessMove(Vector2 position) {
    // Measured from the previous event, not the previous frame: moves to x 10 and then 25 in one
    // frame give deltas of 10 and 15 from a start at 0.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.used = false;
    // The UI may have changed under a resting pointer, so every event hit-tests again.
    pointer_.pointerCurrentRaycast = Dispatching() ? RaycastTop(position) : RaycastResult{};
    // The raycast was emptied above, but hover is left alone because no exit events could be sent.
    if (!Dispatching()) return;
    UpdateHover(pointer_.pointerCurrentRaycast.object.Get());
    // Hover is updated first, so enter and exit handlers run before the drag handlers for the same
    // move.
    if (pointerHeld_ && pointer_.IsPointerMoving()) ProcessDrag();
}

void EventSystem::ProcessPress() {
    PointerEventData& d = pointer_;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset before any handler runs, so that OnInitializePotentialDrag can clear it to start
    // dragging without the threshold.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.used = false;
    if (!Dispatching()) return;

    // Held as a Ref because the deselect and press handlers below may destroy the object that was
    // hit.
    Ref<SceneObject> over = d.pointerCurrentRaycast.object;
    DeselectIfSelectionChanged(over.Get());
    SceneObject* pressed = EventRouting::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that takes clicks but not presses is still recorded as pressed; ProcessRelease()
    // needs it there to match the click.
    if (!pressed) pressed = EventRouting::GetEventHandler<IPointerClickHandler>(over.Get());


    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // Searched from the hit, not from the pressed object, so the two can differ: a button may take
    // the press while a scrolling parent takes the drag.
    d.pointerDrag = EventRouting::GetEventHandler<IDragHandler>(over.Get());
    if (SceneObject* drag = d.pointerDrag.Get())
        EventRouting::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag() {
    PointerEventData& d = pointer_;
    // Nothing under the press handles drags, so moving leaves the click possible.
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        float threshold = static_cast<float>(dragThreshold_);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag; (6, 7) gives 85 and does not.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            EventRouting::Execute<IBeginDragHandler>(d.pointerDrag.Get(),
                                                     [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the handlers, so OnBeginDrag still sees dragging as false.
            d.dragging = true;
            // A gesture that became a drag is not a click, even on an object that takes both.
            d.eligibleForClick = false;
        }
    }
    // A begin-drag handler may have handed the drag to another object: it is in pointerDrag now.
    if (d.dragging && d.pointerDrag) {
        // When the drag belongs to another object, the pressed one gets its OnPointerUp now and is
        // forgotten. A button inside a dragged list is thus let go at once, and ProcessRelease()
        // does not send it a second up.
        if (d.pointerPress.Get() != d.pointerDrag.Get()) {
            if (SceneObject* press = d.pointerPress.Get())
                EventRouting::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        EventRouting::Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

// Ends the gesture in the order up, click, end drag. The fields are cleared afterwards even when
// nothing was dispatched, so that a gesture cut short leaves no pressed or dragged object behind.
void EventSystem::ProcessRelease() {
    PointerEventData& d = pointer_;
    if (Dispatching()) {
        SceneObject* over = d.pointerCurrentRaycast.object.Get();
        if (SceneObject* press = d.pointerPress.Get())
            EventRouting::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        SceneObject* clickHandler = EventRouting::GetEventHandler<IPointerClickHandler>(over);
        // Read again because OnPointerUp may have destroyed or replaced the pressed object.
        SceneObject* press = d.pointerPress.Get();
        // A click needs the release to resolve to the same handler as the press; sliding off a
        // button before letting go gives only the up.
        if (press && press == clickHandler && d.eligibleForClick)
            EventRouting::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        if (d.dragging)
            if (SceneObject* drag = d.pointerDrag.Get())
                EventRouting::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::ProcessScroll(Vector2 scrollDelta) {
    PointerEventData& d = pointer_;
    d.scrollDelta = scrollDelta;
    if (Dispatching())
        EventRouting::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.object.Get(),
                                                       [&](IScrollHandler& h) { h.OnScroll(d); });
    // Cleared after delivery, because the same data object serves later move and press events.
    d.scrollDelta = {};
}

void EventSystem::ProcessKeyDown(Key key) {
    // Held state is recorded whether or not a handler uses the key; only keysDown_ below depends
    // on that.
    keysHeld_.insert(key);
    KeyEventData data;
    data.key = key;
    if (Dispatching())
        EventRouting::Execute<IKeyDownHandler>(selected_.Get(), [&](IKeyDownHandler& h) {
            // Once one component uses the key, the others on the same object do not get it.
            if (!data.used) h.OnKeyDown(data);
        });
    if (!data.used) keysDown_.insert(key);
}

void EventSystem::ProcessText(const std::string& text) {
    // Unlike a used key, text is recorded for polling even when the selected object takes it.
    textThisFrame_ += text;
    TextEventData data;
    data.text = text;
    if (Dispatching())
        EventRouting::Execute<ITextInputHandler>(selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(data); });
}

void EventSystem::UpdateHover(SceneObject* over) {
    PointerEventData& d = pointer_;
    SceneObject* old = d.pointerEnter.Get();
    // Most moves stay on one object, so the chains are built only when the target changes.
    if (old == over) return;
    // From child A to its sibling B under one panel, the chains share the panel and all above it:
    // A gets an exit, B an enter, the panel neither. Moving from nothing onto B enters its whole
    // chain, root first.
    std::vector<SceneObject*> oldChain = Ancestry(old);
    std::vector<SceneObject*> newChain = Ancestry(over);
    auto inChain = [](const std::vector<SceneObject*>& chain, SceneObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Exit from the old object up to the first object shared with the new chain, then enter
    // from that point down to the new object.
    std::vector<Ref<SceneObject>> exits, enters;
    for (SceneObject* o : oldChain) {
        if (inChain(newChain, o)) break;
        exits.emplace_back(o);
    }
    for (SceneObject* o : newChain) {
        if (inChain(oldChain, o)) break;
        enters.emplace_back(o);
    }
    // Stored before the calls, so handlers already see the new object in pointerEnter. The Refs
    // collected above let a handler destroy objects that are still waiting for their event.
    d.pointerEnter = over;
    for (auto& ref : exits)
        EventRouting::Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // The chain was gathered from the child upwards, so walking it in reverse enters parents
    // before children.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        EventRouting::Execute<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

}  // namespace Engine
