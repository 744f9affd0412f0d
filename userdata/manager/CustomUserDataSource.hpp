#pragma once
// A favourites list that feeds one custom-user-data key: the user-data manager attaches to its
// change events, and rebuilds the key's value from the whole list whenever one fires. The
// favourites managers live in the modules above this layer, so the app wires each one in as a
// source (UserDataManagerSingleton::AddSource) rather than this layer reaching up to them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace Orvalis::UserData {

struct CustomUserDataSource {
    std::string key;
    // Whether the favourites manager exists now.
    std::function<bool()> exists;
    // The manager's whole list, joined by the join rule (UserDataManagerSingleton::IntListToString
    // or StringListToString with ";").
    std::function<std::string()> read;
    // Attaches `changed` to the manager's added and removed events; the connections to detach.
    std::function<std::vector<Engine::Connection>(std::function<void()> changed)> attach;
    std::function<void(const std::vector<Engine::Connection>& connections)> detach;
};

}  // namespace Orvalis::UserData
