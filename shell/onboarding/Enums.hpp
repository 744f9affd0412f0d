#pragma once
// What a slide-gallery onboarding request asks for, and for which module.
#include <cstdint>

namespace Orvalis::PermissionOnboarding::Enums {

enum class SlideGalleryType : std::int32_t {
    General = 0,
    LocationPermission = 1,
    CameraPermission = 2,
    NotificationPermission = 3,
    NotificationOnboarding = 4,
    InitialOnboarding = 5,
    ModuleOnboarding = 6,
};

enum class SlideGalleryModuleType : std::int32_t {
    PromotionsModule = 0,
    WorkingHoursModule = 1,
    LoyaltyModule = 2,
    InvoicesModule = 3,
    OffersModule = 4,
    CatalogsModule = 5,
};

}  // namespace Orvalis::PermissionOnboarding::Enums
