#pragma once
// The slide-gallery onboarding: any screen asks for a gallery through OnboardingRequestEvent;
// the manager fetches the galleries of that kind the user has not seen yet, queues them and
// shows one at a time over the app (gradient background, carousel of pictures, dots, a next
// button, swipes). When an item ends it runs its post step: starts the permission's service
// and shows the tutorial of the module concerned. Seen gallery ids are kept in the settings
// file so the backend leaves them out next time. A request that finds no gallery, for any
// reason, still runs its post step, so the queue always moves on.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "shell/onboarding/Enums.hpp"
#include "shell/onboarding/QueuedOnboarding.hpp"
#include "shell/onboarding/SlideGallery.hpp"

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

class OnboardingManagerSingleton : public Engine::Component {
public:
    using SlideGalleryType = Enums::SlideGalleryType;
    using SlideGalleryModuleType = Enums::SlideGalleryModuleType;
    using RequestEvent = Engine::Event<SlideGalleryType, std::optional<SlideGalleryModuleType>>;

    static inline Engine::Ref<OnboardingManagerSingleton> Instance;

    static constexpr const char* SAVED_SEEN_ONBOARDING_ID_LIST_KEY = "SavedSeenOnboardingIDList";
    static constexpr float POST_STEP_WAIT = 0.25f;  // seconds after a post step's tutorial

    // Set on the screen resource.
    Engine::Color _defaultGradientColor1{1, 1, 1, 1};
    Engine::Color _defaultGradientColor2{1, 1, 1, 1};
    std::string _galleryApiRoute = "slidegalleries";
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
    std::string _slideIndicatorResource;  // one dot, with a PermissionOnboardingSlideIndicator
    std::string _slideResource;           // one slide, with a PermissionOnboardingSlide

    // Raising it asks for a gallery; heard once the manager has started.
    RequestEvent OnboardingRequestEvent;

    // Raises the request on the live manager, when there is one.
    static void Request(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType);

    // Forward one slide (the next button, a swipe left); from the last slide the gallery leaves.
    void NextSlide();
    // Back one slide (a swipe right); nothing on the first.
    void PreviousSlide();

    bool InOnboarding() const { return _inOnboarding; }
    int CurrentSlideIndex() const { return _currentSlideIndex; }
    const std::vector<int>& SavedOnboardingIDList() const { return _savedOnboardingIDList; }
    const QueuedOnboarding* CurrentOnboarding() const { return _currentOnboarding.get(); }
    std::size_t QueuedOnboardingCount() const { return _queuedOnboardingList.size(); }
    const QueuedOnboarding* QueuedOnboardingAt(std::size_t index) const;
    std::vector<PermissionOnboardingSlide*> Slides() const;
    std::vector<PermissionOnboardingSlideIndicator*> SlideIndicators() const;

    // Component
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    using Item = std::shared_ptr<QueuedOnboarding>;
    struct PendingRequest;

    void OnboardingEventHandler(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType);
    void OnGalleriesReceived(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType,
                             const std::vector<SlideGallery>& galleries);
    void AddNewQueuedOnboarding(Item item);
    bool StartNextOnboarding();
    Engine::Routine PrepareOnboardingImages(Item item);
    void SetupOnboardingSlides(const Item& item);
    Engine::Routine EnableBackgroundGradientCRT();
    void SetupSlides();
    void ClearSlides();
    void ResetGradient();
    void SetBackgroundGradientAlpha(float progress);
    void ToggleCanvas(bool on);
    void ShowNextButton(bool shown);
    void ShowIndicators(bool shown, int selected);
    Engine::Routine NextSlideCRT();
    Engine::Routine PreviousSlideCRT();
    Engine::Routine SlideChange(float endX, float endAngle, Engine::Color endColor1, Engine::Color endColor2);
    // The colours a slide ends on: its own background colour, else the defaults.
    std::pair<Engine::Color, Engine::Color> SlideColors(int index) const;
    Engine::Routine PostOnboardingCRT(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType);
    void DisableOnboarding();
    Engine::Routine DisableBackgroundGradientCRT();
    void SaveSeenIds();

    std::vector<int> _savedOnboardingIDList;
    std::vector<std::shared_ptr<Engine::Sprite>> _onboardingSpriteList;
    std::vector<Engine::Ref<PermissionOnboardingSlideIndicator>> _slideIndicatorList;
    std::vector<Engine::Ref<PermissionOnboardingSlide>> _slideList;
    int _currentSlideIndex = -1;
    Engine::Vector2 _positionOffset{0, 0};
    bool _inOnboarding = false;
    std::deque<Item> _queuedOnboardingList;
    Item _currentOnboarding;

    bool started_ = false;
    bool slideChanging_ = false;
    Engine::Connection nextButtonListener_ = 0;
    bool nextButtonListening_ = false;
};

}  // namespace Orvalis::PermissionOnboarding
