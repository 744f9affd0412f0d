#pragma once
// Keys and gallery names of the permission onboarding. The pass keys are local-preferences
// ints (1 = the step was passed); the push-message manager reads the notification one at start.
namespace Orvalis::PermissionOnboarding {

class Constants {
public:
    static constexpr const char* PP_KEY_USER_NOTIFICATION_PERMISSION_ONBOARDING_PASS =
        "PPKey_PermissionOnboarding_Pass_NotificationPermission";
    static constexpr const char* PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS =
        "PPKey_PermissionOnboarding_Pass_LocationPermission";
    static constexpr const char* PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS =
        "PPKey_PermissionOnboarding_Pass_CameraPermission";
    // Stored like a pass key, but never taken as passed.
    static constexpr const char* PERMISSION_ONBOARDING_NOTIFICATION_KEY = "PermissionOnboarding_Notification";

    static constexpr const char* BACKEND_SLIDE_GALLERY_DELIVERY_NOTIFICATION_PERMISSION_KEY =
        "NotificationPermissionGallery";
    static constexpr const char* BACKEND_SLIDE_GALLERY_DELIVERY_LOCATION_PERMISSION_KEY = "LocationPermissionGallery";
    static constexpr const char* BACKEND_SLIDE_GALLERY_DELIVERY_CAMERA_PERMISSION_KEY = "CameraPermissionGallery";
    static constexpr const char* BACKEND_SLIDE_GALLERY_DELIVERY_NOTIFICATION_KEY = "NotificationGallery";

    static constexpr float BACKEND_SLIDE_GALLERY_DELIVERY_TIMEOUT = 5;  // seconds
};

}  // namespace Orvalis::PermissionOnboarding
