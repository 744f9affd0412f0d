#include "engine/device/PermissionRequest.hpp"

#include "engine/device/Permissions.hpp"

namespace Engine {

PermissionRequest::PermissionRequest(std::string permission)
    : permission_(std::move(permission)), status_(std::make_shared<PermissionStatus>(PermissionStatus::RequestPending)) {
    // The answer may come after the request is gone; it then lands nowhere.
    std::weak_ptr<PermissionStatus> status = status_;
    Permissions::RequestUserPermission(permission_, [status](const std::string&, bool granted) {
        if (auto s = status.lock()) *s = granted ? PermissionStatus::Allowed : PermissionStatus::Denied;
    });
}

}  // namespace Engine
