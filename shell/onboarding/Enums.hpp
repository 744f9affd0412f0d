/*
 * Gives two enums fixed 32-bit numbers and, through one JsonEnumNames overload each, a table that
 * pairs every value with its name as text.
 */
#pragma once
// What a slide-gallery onboarding request asks for, and for which module. The backend's
// query takes the values by their names.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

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

// The parameter has no name because only its type matters: it picks the overload for this enum.
// The array takes its length from the entries, so a new value needs one more entry and no count,
// and nothing here stops the build if that entry is left out.
constexpr auto JsonEnumNames(SlideGalleryType) {
    using T = SlideGalleryType;
    return std::array{Engine::EnumName<T>{T::General, "General"},
                      Engine::EnumName<T>{T::LocationPermission, "LocationPermission"},
                      Engine::EnumName<T>{T::CameraPermission, "CameraPermission"},
                      Engine::EnumName<T>{T::NotificationPermission, "NotificationPermission"},
                      Engine::EnumName<T>{T::NotificationOnboarding, "NotificationOnboarding"},
                      Engine::EnumName<T>{T::InitialOnboarding, "InitialOnboarding"},
                      Engine::EnumName<T>{T::ModuleOnboarding, "ModuleOnboarding"}};
}

// The names are separate literals: renaming an enumerator leaves its text as it was, so
// OffersModule, number 4, goes by "OffersModule" until the text itself is edited.
constexpr auto JsonEnumNames(SlideGalleryModuleType) {
    using T = SlideGalleryModuleType;
    return std::array{Engine::EnumName<T>{T::PromotionsModule, "PromotionsModule"},
                      Engine::EnumName<T>{T::WorkingHoursModule, "WorkingHoursModule"},
                      Engine::EnumName<T>{T::LoyaltyModule, "LoyaltyModule"},
                      Engine::EnumName<T>{T::InvoicesModule, "InvoicesModule"},
                      Engine::EnumName<T>{T::OffersModule, "OffersModule"},
                      Engine::EnumName<T>{T::CatalogsModule, "CatalogsModule"}};
}

}  // namespace Orvalis::PermissionOnboarding::Enums
