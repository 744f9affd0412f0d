#pragma once
// Base of a component of which at most one may live at a time, reached through the static
// Instance. The newest live one registers; one created while another still lives logs a
// warning and removes its own screen object. An instance whose object is destroyed, or is
// about to be at the end of this frame, counts as absent, so the controller of a module that
// was just closed never blocks the controller of the next one.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "framework/singletons/SingletonPresence.hpp"
#include "framework/singletons/TypeName.hpp"

namespace Orvalis::Singletons {

template <class T>
class SingletonImplementation : public Engine::Component {
public:
    static inline Engine::Ref<T> Instance;

    // Loads the screen resource at `resourcesPath` and instantiates it at the scene root; its
    // creation step registers it.
    static T* CreateSingletonInstance(const std::string& resourcesPath) {
        T* prototype = Engine::Resources::Load<T>(resourcesPath);
        if (!prototype) {
            Engine::Log::Error("No " + ShortTypeName(typeid(T)) + " resource at \"" + resourcesPath + "\".");
            return nullptr;
        }
        return Engine::Resources::Instantiate(prototype, nullptr);
    }

    static void DestroySingletonInstance() {
        T* instance = Instance.Get();
        if (!instance) return;
        std::string name = ShortTypeName(typeid(*instance));
        Engine::Destroy(instance->Object());
        Engine::Log::Info(name + " instance destroyed.");
        Instance = nullptr;
    }

    void Awake() override {
        T* existing = Instance.Get();
        if (IsPresent(existing) && existing != this) {
            Engine::Log::Warning(ShortTypeName(typeid(*this)) + " instance already exists.", existing->Object());
            Engine::Destroy(Object());
            return;
        }
        Instance = static_cast<T*>(this);
        Engine::Log::Info(ShortTypeName(typeid(*this)) + " instance awake.", Object());
        OnSingletonAwake();
    }

protected:
    virtual void OnSingletonAwake() = 0;
};

}  // namespace Orvalis::Singletons
