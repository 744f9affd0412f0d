#include "userdata/location/UserDataLocationServiceController.hpp"

#include "engine/core/Log.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::UserData {

using PermissionOnboarding::OnboardingManagerSingleton;
using PermissionOnboarding::Enums::SlideGalleryModuleType;
using PermissionOnboarding::Enums::SlideGalleryType;

void UserDataLocationServiceController::InitializeLocationService() {
    if (started_ || !Object()->ActiveInHierarchy()) return;
    started_ = true;
    if (useIpLocation) {
        StartRoutine(IpLookupRoutine(), "IpLookup");
        return;
    }
    if (!useMapLocation) return;
    if (mapRoot) mapRoot->SetActive(true);
    if (ExtensionMethods::TryTrim(googleApiKey).empty()) Engine::Log::Warning("Missing Google API Key", Object());
    mapInitialized_ = true;
}

Engine::Routine UserDataLocationServiceController::IpLookupRoutine() {
    // The address lookup services are not wired in yet; the service counts as started.
    Engine::Log::Info("Location service: IP lookup started", Object());
    co_return;
}

void UserDataLocationServiceController::OnModuleViewOpened(const std::string& moduleViewTag) {
    if (moduleViewTag == "working_hours_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::LocationPermission, SlideGalleryModuleType::WorkingHoursModule);
    else if (moduleViewTag == "promotions_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::LocationPermission, SlideGalleryModuleType::PromotionsModule);
}

}  // namespace Orvalis::UserData
