#pragma once
// What happened to the signed-in user; the second argument of the account's user-changed event.
#include <cstdint>

namespace Orvalis::ApplicationManagement {

enum class ApplicationUserEvent : std::int32_t {
    WillLogIn = 0,
    LogIn = 1,
    WillLogOut = 2,
    LogOut = 3,
    Updated = 4,
    None = 5,
    Deleted = 6,
};

}  // namespace Orvalis::ApplicationManagement
