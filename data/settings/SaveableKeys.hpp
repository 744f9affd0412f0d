#pragma once
// The keys of one saveable that its last load pass read. The save pass writes only those, so a
// key whose stored value could not be read (and every key after it, which that pass did not
// reach) stays in the file as it was instead of being replaced by a default.
#include <set>
#include <string>

#include "data/settings/UserSettingsController.hpp"

namespace Orvalis::User {

class SaveableKeys {
public:
    // Call at the start of a load pass.
    void BeginLoad() { loaded_.clear(); }

    // UserSettingsController::Load, remembering the key once it has been read.
    template <class T>
    T Load(const std::string& key, T defaultValue) {
        T value = UserSettingsController::Load<T>(key, std::move(defaultValue));
        loaded_.insert(key);
        return value;
    }
    // UserSettingsController::Save for a key that was read; nothing for any other.
    template <class T>
    void Save(const std::string& key, const T& value) {
        if (loaded_.contains(key)) UserSettingsController::Save<T>(key, value);
    }

    bool WasLoaded(const std::string& key) const { return loaded_.contains(key); }

private:
    std::set<std::string> loaded_;
};

}  // namespace Orvalis::User
