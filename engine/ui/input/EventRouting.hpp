#pragma once
// Delivery of UI events to handler interfaces: to one object (every enabled component there
// that implements the handler) or to the nearest object at or above a start that has one.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace Engine {

class EventRouting {
public:
    // Whether `object` has an active and enabled component implementing H.
    template <class H>
    static bool CanHandle(const SceneObject* object) {
        if (!object || !object->ActiveInHierarchy()) return false;
        for (const auto& c : object->Components())
            if (c->Enabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // Calls fn(handler) on every active and enabled H of `object`; true when there was one.
    template <class H, class F>
    static bool Execute(SceneObject* object, F&& fn) {
        if (!CanHandle<H>(object)) return false;
        // Handlers may add or remove components; work on handles taken before the first call.
        std::vector<Ref<Component>> targets;
        for (const auto& c : object->Components())
            if (c->Enabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            fn(*dynamic_cast<H*>(c));
        }
        return true;
    }

    // The nearest object at or above `start` that handles H, or null.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* start) {
        for (SceneObject* o = start; o; o = o->Parent())
            if (CanHandle<H>(o)) return o;
        return nullptr;
    }

    // Delivers to the nearest handler at or above `start`; returns the object that took it.
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn) {
        SceneObject* handler = GetEventHandler<H>(start);
        if (handler) Execute<H>(handler, fn);
        return handler;
    }
};

}  // namespace Engine
