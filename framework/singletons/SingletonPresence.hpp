#pragma once
// The engine's object test for registered instances: a component counts as present while it
// lives and neither it nor any object above it waits for the end-of-frame destruction.
#include "engine/core/Component.hpp"

namespace Orvalis::Singletons {

bool IsPresent(const Engine::Component* component);

}  // namespace Orvalis::Singletons
