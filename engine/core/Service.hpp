#pragma once
// The one way a lower layer reaches a component of a higher layer: the lower layer declares
// the interface I, and the component that implements it provides itself in its Awake. The
// slot reads null before that, once the component is destroyed, and after it withdraws.
// Prototypes of stored resources never wake, so they never provide.
#include <concepts>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {

template <class I>
class Service {
public:
    // The live provider of I, or null.
    static I* Get() { return provider_ ? service_ : nullptr; }

    // `component` serves I from now on, in place of any earlier provider.
    template <class C>
        requires(std::derived_from<C, Component> && std::derived_from<C, I>)
    static void Provide(C* component) {
        provider_ = component;
        service_ = component;
    }

    // Empties the slot when `component` is the one serving; another provider stays.
    static void Withdraw(const Component* component) {
        if (!component || provider_.Get() != component) return;
        provider_ = nullptr;
        service_ = nullptr;
    }

private:
    static inline Ref<Component> provider_;
    static inline I* service_ = nullptr;
};

}  // namespace Engine
