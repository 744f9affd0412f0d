#pragma once
// The handlers that clip events reach by name. A subsystem registers, from its registration
// function, which member of which component type answers an event name; a clip event then
// calls it once on every component of the player's object that is of that type.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Component.hpp"

namespace Engine {

class ClipEventHandlers {
public:
    // Registering the same name for the same type again replaces the earlier handler.
    template <class T>
    static void Register(const std::string& name, void (T::*method)()) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent&) { return Call<T>(c, [&](T& t) { (t.*method)(); }); });
    }
    template <class T>
    static void Register(const std::string& name, void (T::*method)(float)) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.floatParameter); });
        });
    }
    template <class T>
    static void Register(const std::string& name, void (T::*method)(int)) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.intParameter); });
        });
    }
    template <class T>
    static void Register(const std::string& name, void (T::*method)(const std::string&)) {
        Add(name, typeid(T), [method](Component& c, const AnimationEvent& e) {
            return Call<T>(c, [&](T& t) { (t.*method)(e.stringParameter); });
        });
    }
    static void Unregister(const std::string& name);

    // Calls the event's handlers on the components of `target`; false when none answered.
    // A handler that destroys `target` at once ends the dispatch.
    static bool Dispatch(SceneObject& target, const AnimationEvent& event);

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
    struct Entry {
        std::type_index type;
        Invoker invoke;
    };

    template <class T, class F>
    static bool Call(Component& c, F&& f) {
        T* t = dynamic_cast<T*>(&c);
        if (!t) return false;
        f(*t);
        return true;
    }
    static void Add(const std::string& name, std::type_index type, Invoker invoke);
    static std::map<std::string, std::vector<Entry>>& Table();
};

}  // namespace Engine
