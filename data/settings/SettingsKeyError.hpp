#pragma once
// A settings key that could not be read or written as asked; thrown by the typed access of
// UserSettingsController and caught by the pass that runs the component's keys.
#include <stdexcept>
#include <string>

namespace Orvalis::User {

class SettingsKeyError : public std::runtime_error {
public:
    explicit SettingsKeyError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Orvalis::User
