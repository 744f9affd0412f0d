/*
 * Walks from the component's own object up through every parent, since a doomed ancestor takes the
 * component with it.
 */
#include "framework/singletons/SingletonPresence.hpp"

namespace Orvalis::Singletons {

bool IsPresent(const Engine::Component* component) {
    if (!component || !component->IsAlive()) return false;
    for (const Engine::SceneObject* o = component->Object(); o; o = o->Parent())
        if (o->IsDestroyPending()) return false;
    return true;
}

}  // namespace Orvalis::Singletons
