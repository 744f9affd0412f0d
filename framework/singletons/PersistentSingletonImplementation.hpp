#pragma once
// The singleton base whose kept instance is meant to outlive scene changes. This player runs
// one scene for the app's whole life, so every object already does; the base differs from
// SingletonImplementation only in its own Instance and its log texts.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "framework/singletons/SingletonPresence.hpp"
#include "framework/singletons/TypeName.hpp"

namespace Orvalis::Singletons {

template <class T>
class PersistentSingletonImplementation : public Engine::Component {
public:
    static inline Engine::Ref<T> Instance;

    static T* CreatePersistentSingletonInstance(const std::string& resourcesPath) {
        T* prototype = Engine::Resources::Load<T>(resourcesPath);
        if (!prototype) {
            Engine::Log::Error("No " + ShortTypeName(typeid(T)) + " resource at \"" + resourcesPath + "\".");
            return nullptr;
        }
        return Engine::Resources::Instantiate(prototype, nullptr);
    }

    static void DestroyPersistentSingletonInstance() {
        T* instance = Instance.Get();
        if (!instance) return;
        std::string name = ShortTypeName(typeid(*instance));
        Engine::Destroy(instance->Object());
        Engine::Log::Info(name + " instance destroyed (persistent).");
        Instance = nullptr;
    }

    void Awake() override {
        T* existing = Instance.Get();
        if (IsPresent(existing) && existing != this) {
            Engine::Log::Warning(ShortTypeName(typeid(*this)) + " instance already exists (persistent).",
                                 existing->Object());
            Engine::Destroy(Object());
            return;
        }
        Instance = static_cast<T*>(this);
        Engine::Log::Info(ShortTypeName(typeid(*this)) + " instance awake (persistent).", Object());
        OnSingletonAwake();
    }

protected:
    virtual void OnSingletonAwake() = 0;
};

}  // namespace Orvalis::Singletons
