#pragma once
// The older, single-request permission onboarding: it fetches the one gallery named for a
// permission pass key, records a passed permission in the local preferences and then starts
// the permission's service, with the module tutorial that goes with it. It shows no gallery
// of its own (a received gallery is not used), so its carousel never has slides to move.
// The app asks the slide-gallery manager instead; only the notification pass key it writes
// is still read, by the push-message manager at start.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class Button;
class Canvas;
class RectTransform;
class SetDirty;
class Sprite;
class UIGradient;
}  // namespace Engine

namespace Orvalis::PermissionOnboarding {

class PermissionOnboardingSlide;
class PermissionOnboardingSlideIndicator;
class PermissionOnboardingSwipeController;

class PermissionOnboardingManagerSingleton : public Engine::Component {
public:
    static inline Engine::Ref<PermissionOnboardingManagerSingleton> Instance;

    static constexpr float PRE_PERMISSION_DELAY = 0.65f;  // seconds before a delayed post request
    static constexpr float TUTORIAL_DELAY = 0.25f;        // seconds before a post-permission tutorial

    // Set on the screen resource.
    std::string _galleryApiRoute = "slidegalleries/";
    Engine::AnimationCurve _backgroundImageGradientColor1AlphaChangeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _backgroundImageGradientColor2AlphaChangeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _backgroundImageGradientAlphaChangeTimer = 0.4f;
    Engine::AnimationCurve _slideChangeCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _slideChangeTimer = 0.8f;
    Engine::AnimationCurve _slideChangeGradientRotationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _slideChangeGradientRotationOffset = 360;
    Engine::Ref<Engine::UIGradient> _backgroundImageGradient;
    Engine::Ref<Engine::SetDirty> backgroundImageSetDirty;
    Engine::Ref<Engine::Button> _nextButton;
    Engine::Ref<Engine::Canvas> _permissionOnboardingCanvas;
    Engine::Ref<Engine::RectTransform> _slideIndicatorRoot;
    Engine::Ref<Engine::RectTransform> _slideRootPosCenter;
    Engine::Ref<Engine::RectTransform> _slideRootPosRight;
    Engine::Ref<Engine::RectTransform> _slideRoot;
    Engine::Ref<Engine::RectTransform> _slideRootPosOriginal;
    Engine::Ref<PermissionOnboardingSwipeController> _swipeController;
    std::string _slideIndicatorResource;
    std::string _slideResource;

    bool InOnboarding() const { return _inOnboarding; }
    // The key is not empty and stored in the local preferences with the value 1.
    bool OnboardingFinished(const std::string& key) const;
    void EnableOnboarding(const std::string& permissionRequestKey, bool delayOpening);
    void DisableOnboarding();
    void NextSlide();
    void PreviousSlide();
    void SetQueuedPostPermissionOnboardingData(std::string onboardingId, std::string onboardingMessageText,
                                               Engine::SceneObject* onboardingContextObject);

    // The gallery name requested for a key, or empty for a key without one.
    static std::string GalleryNameFor(const std::string& permissionRequestKey);

    // Component
    void Awake() override { Instance = this; }

private:
    void EndRequest();
    Engine::Routine PostOnboardingPermissionRequest(bool prePermissionDelay);
    Engine::Routine DisableBackgroundGradientCRT();
    void ClearSlides();

    bool _queuedDelayOpening = false;
    std::string _queuedPostPermissionOnboardingId;
    std::string _queuedPostPermissionOnboardingMessageText;
    Engine::Ref<Engine::SceneObject> _queuedPostPermissionOnboardingContextObject;
    std::string _queuedPermissionRequestKey;
    std::vector<std::shared_ptr<Engine::Sprite>> _onboardingSpriteList;
    std::vector<Engine::Ref<PermissionOnboardingSlideIndicator>> _slideIndicatorList;
    std::vector<Engine::Ref<PermissionOnboardingSlide>> _slideList;
    int _currentSlideIndex = -1;
    Engine::Vector2 _positionOffset{0, 0};
    bool _inOnboarding = false;
};

}  // namespace Orvalis::PermissionOnboarding
