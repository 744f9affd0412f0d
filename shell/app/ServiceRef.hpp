#pragma once
// A weak handle to a component seen through one of its interfaces: the shell calls services
// of subsystems built on top of it (the code scanner, the push-message manager, the inbox
// state) through interfaces it declares, and the component behind one may be destroyed.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::ApplicationManagement {

template <class I>
class ServiceRef {
public:
    ServiceRef() = default;
    ServiceRef(std::nullptr_t) {}
    template <class C>
        requires(std::is_base_of_v<Engine::Component, C> && std::is_base_of_v<I, C>)
    ServiceRef(C* component) : component_(component), service_(component) {}

    I* Get() const { return component_ ? service_ : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Engine::Component* Component() const { return component_.Get(); }

private:
    Engine::Ref<Engine::Component> component_;
    I* service_ = nullptr;
};

}  // namespace Orvalis::ApplicationManagement
