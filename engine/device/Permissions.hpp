#pragma once
// Runtime permissions of the device, by their platform names ("android.permission.CAMERA").
// A healthy device has them granted; tests can make the user refuse any of them.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Permissions {
public:
    using Callback = std::function<void(const std::string& permission, bool granted)>;

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Asks the user; each answer arrives on the main thread at the start of the next frame.
    static void RequestUserPermission(const std::string& permission, Callback onAnswer = {});
    static void RequestUserPermissions(const std::vector<std::string>& permissions, Callback onAnswer = {});
    // Requests asked while the current player runs.
    static int RequestCount();

    // Tests, for the current player: the user refuses this permission / every permission.
    static void SetDenied(const std::string& permission, bool denied);
    static void SetAllDenied(bool denied);
};

}  // namespace Engine
