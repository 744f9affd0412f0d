#pragma once
// Base of every behaviour on a screen object. The player calls the hooks in the engine's
// order: Awake once when the object is first active in the hierarchy, OnEnable, Start before
// the first Update, Update and LateUpdate every frame, OnDisable, OnDestroy; pause and quit
// reach every awoken component.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"

namespace Engine {

class Component;
void Destroy(Component* component);

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    SceneObject* Object() const { return object_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }

    template <class T>
    T* GetComponent() const {
        return object_ ? object_->GetComponent<T>() : nullptr;
    }

    // Cooperative routines owned by this component. They stop when the component is
    // destroyed or its object leaves the active hierarchy. Starting one on an inactive
    // object is refused with a logged error; the returned handle is then empty.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The object's parent changed / its list of children changed.
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}

private:
    friend class SceneObject;
    friend class Player;
    friend class RoutineScheduler;
    friend void Destroy(Component*);

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run and OnDisable has not
    bool destroyed_ = false;
    bool destroyPending_ = false;
    std::uint64_t creationIndex_ = 0;
    std::size_t updateSlot_ = SIZE_MAX;
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

// Destruction is deferred to the end of the frame; a second request is ignored.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Destroys at once (tests and teardown). Asked for from a hook of a teardown under way, it
// waits until that teardown has finished; an object already being torn down is left to it.
void DestroyImmediate(SceneObject* object);

}  // namespace Engine
