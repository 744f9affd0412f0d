#pragma once
// A permission request that asks the user as soon as it is made and is then polled, as the
// notification permission of the push platform is: Status() stays RequestPending until the
// answer arrives on the main thread, at the start of the next frame.
#include <memory>
#include <string>

namespace Engine {

enum class PermissionStatus { RequestPending, Allowed, Denied };

class PermissionRequest {
public:
    static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

    explicit PermissionRequest(std::string permission = POST_NOTIFICATIONS);
    PermissionStatus Status() const { return *status_; }
    const std::string& Permission() const { return permission_; }

private:
    std::string permission_;
    std::shared_ptr<PermissionStatus> status_;
};

}  // namespace Engine
