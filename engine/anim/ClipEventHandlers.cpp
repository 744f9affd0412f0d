#include "engine/anim/ClipEventHandlers.hpp"

#include <algorithm>

namespace Engine {

std::map<std::string, std::vector<ClipEventHandlers::Entry>>& ClipEventHandlers::Table() {
    static std::map<std::string, std::vector<Entry>> table;
    return table;
}

void ClipEventHandlers::Add(const std::string& name, std::type_index type, Invoker invoke) {
    auto& entries = Table()[name];
    for (Entry& entry : entries) {
        if (entry.type == type) {
            entry.invoke = std::move(invoke);
            return;
        }
    }
    entries.push_back(Entry{type, std::move(invoke)});
}

void ClipEventHandlers::Unregister(const std::string& name) { Table().erase(name); }

bool ClipEventHandlers::Dispatch(SceneObject& target, const AnimationEvent& event) {
    auto found = Table().find(event.functionName);
    if (found == Table().end()) return false;
    // Handlers may add components, register handlers or destroy the object: walk snapshots
    // and re-check the object and each component before every call.
    std::vector<Entry> entries = found->second;
    std::vector<Ref<Component>> components;
    for (const auto& c : target.Components()) components.emplace_back(c.get());

    Ref<SceneObject> alive(&target);
    bool answered = false;
    for (const Ref<Component>& component : components) {
        if (!alive) return answered;
        Component* c = component.Get();
        if (!c) continue;
        // Each component answers once: through the handler of its own type if there is one,
        // else through the first registered for a type it derives from.
        auto exact = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& e) { return e.type == std::type_index(typeid(*c)); });
        if (exact != entries.end()) {
            answered = exact->invoke(*c, event) || answered;
            continue;
        }
        for (const Entry& entry : entries)
            if (entry.invoke(*c, event)) {
                answered = true;
                break;
            }
    }
    return answered;
}

}  // namespace Engine
