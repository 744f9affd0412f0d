#pragma once
// One step of a tutorial: the entry of its text in the table "Onboarding", the object the
// bubble points at (none: centred, no arrow) and how far the bubble is raised above it.
#include <string>
#include <utility>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace Orvalis::ApplicationManagement {

struct Tutorial {
    std::string MessageText;
    Engine::Ref<Engine::SceneObject> ContextObject;
    float ContextHeightAdjust = 0;

    explicit Tutorial(std::string messageText) : MessageText(std::move(messageText)) {}
    Tutorial(std::string messageText, Engine::SceneObject* contextObject, float contextHeightAdjust)
        : MessageText(std::move(messageText)), ContextObject(contextObject), ContextHeightAdjust(contextHeightAdjust) {}
};

}  // namespace Orvalis::ApplicationManagement
