#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::PermissionOnboarding {

void OnboardingManagerSingleton::Request(Enums::SlideGalleryType type,
                                         std::optional<Enums::SlideGalleryModuleType> moduleType) {
    if (OnboardingManagerSingleton* manager = Instance.Get()) manager->OnboardingRequestEvent.Raise(type, moduleType);
}

}  // namespace Orvalis::PermissionOnboarding
