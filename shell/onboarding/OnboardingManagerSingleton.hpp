#pragma once
// The slide-gallery onboarding manager. So far only the request event through which screens
// and services ask for a gallery; the galleries themselves come with the onboarding's work.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "shell/onboarding/Enums.hpp"

namespace Orvalis::PermissionOnboarding {

class OnboardingManagerSingleton : public Engine::Component {
public:
    using RequestEvent = Engine::Event<Enums::SlideGalleryType, std::optional<Enums::SlideGalleryModuleType>>;

    static inline Engine::Ref<OnboardingManagerSingleton> Instance;

    RequestEvent OnboardingRequestEvent;

    // Raises the request on the manager, when there is one.
    static void Request(Enums::SlideGalleryType type, std::optional<Enums::SlideGalleryModuleType> moduleType);

    // Component
    void Awake() override { Instance = this; }
};

}  // namespace Orvalis::PermissionOnboarding
