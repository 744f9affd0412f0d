#include "shell/onboarding/OnboardingManagerSingleton.hpp"

#include <algorithm>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/ColorUtility.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/views/View.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"
#include "shell/onboarding/PermissionOnboardingSwipeController.hpp"

namespace Orvalis::PermissionOnboarding {

using ApplicationManagement::ApplicationController;
using ApplicationManagement::Tutorial;
using ApplicationManagement::WindowsController;
using ApplicationManagement::Modules::Module;
using Database::Controller::DatabaseContext;

namespace {

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

Engine::Color Lerp(Engine::Color a, Engine::Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Engine::Color WithAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The open view of the open module that implements T, or null.
template <class T>
T* OpenViewOf(Module* module) {
    if (!module) return nullptr;
    T* found = module->GetView<T>();
    auto* view = dynamic_cast<Nimbrel::UI::Views::View*>(found);
    return view && view->IsOpen() ? found : nullptr;
}

struct HomeIntro {
    const char* id;
    const char* message;
};

// The introduction tutorial of the modules whose home view asks for a permission gallery.
std::optional<HomeIntro> HomeIntroOf(std::optional<Enums::SlideGalleryModuleType> moduleType) {
    using M = Enums::SlideGalleryModuleType;
    if (!moduleType) return std::nullopt;
    switch (*moduleType) {
        case M::WorkingHoursModule: return HomeIntro{"WorkingHoursHomeIntro", "WorkingHours.HomeIntro"};
        case M::PromotionsModule: return HomeIntro{"PromotionsHomeIntro", "Promotions.HomeIntro"};
        case M::InvoicesModule: return HomeIntro{"InvoicesHomeIntro", "InvoicesAndGuarantees.InvoicesHomeIntro"};
        case M::LoyaltyModule: return HomeIntro{"LoyaltyHomeIntro", "Loyalty.HomeIntro"};
        default: return std::nullopt;
    }
}

void ShowTutorial(const std::string& id, std::vector<Tutorial> steps) {
    if (WindowsController* windows = WindowsController::Instance.Get())
        windows->ShowOnboarding(id, std::move(steps), false, nullptr);
}

void ShowTutorial(const HomeIntro& intro) { ShowTutorial(intro.id, {Tutorial(intro.message)}); }

void Call(const std::function<void()>& service) {
    if (service) service();
}

}  // namespace

// One gallery request in flight. The backend client drops pending requests without a callback
// when a module closes; a request that ends without an answer still counts as one that found
// no gallery, so the manager hears of it on the next frame.
struct OnboardingManagerSingleton::PendingRequest {
    PendingRequest(OnboardingManagerSingleton* owner, SlideGalleryType t, std::optional<SlideGalleryModuleType> m)
        : manager(owner), type(t), moduleType(m) {}
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    ~PendingRequest() {
        if (answered || !manager) return;
        Engine::Player* player = Engine::Player::Current();
        if (!player) return;
        player->PostToMainThread([manager = manager, type = type, moduleType = moduleType] {
            if (OnboardingManagerSingleton* m = manager.Get()) m->OnGalleriesReceived(type, moduleType, {});
        });
    }

    void Answer(const std::vector<SlideGallery>& galleries) {
        if (answered) return;
        answered = true;
        if (OnboardingManagerSingleton* m = manager.Get()) m->OnGalleriesReceived(type, moduleType, galleries);
    }

    Engine::Ref<OnboardingManagerSingleton> manager;
    SlideGalleryType type;
    std::optional<SlideGalleryModuleType> moduleType;
    bool answered = false;
};

void OnboardingManagerSingleton::Request(SlideGalleryType type, std::optional<SlideGalleryModuleType> moduleType) {
    if (OnboardingManagerSingleton* manager = Instance.Get()) manager->OnboardingRequestEvent.Raise(type, moduleType);
}

// ---- life ----------------------------------------------------------------------------------

void OnboardingManagerSingleton::Awake() {
    OnboardingManagerSingleton* existing = Instance.Get();
    if (existing && existing != this) {
        // The first manager wins.
        Engine::Destroy(Object());
        return;
    }
    Instance = this;
}

void OnboardingManagerSingleton::Start() {
    if (Instance.Get() != this) return;
    started_ = true;
    try {
        _savedOnboardingIDList =
            User::UserSettingsController::Load<std::vector<int>>(SAVED_SEEN_ONBOARDING_ID_LIST_KEY, {});
    } catch (const User::SettingsKeyError& e) {
        Engine::Log::Warning(std::string("Seen slide galleries could not be read: ") + e.what(), Object());
        _savedOnboardingIDList.clear();
    }
    OnboardingRequestEvent.Subscribe(this, &OnboardingManagerSingleton::OnboardingEventHandler);
    OnboardingRequestEvent.Raise(SlideGalleryType::InitialOnboarding, std::nullopt);
}

void OnboardingManagerSingleton::OnApplicationPause(bool paused) {
    if (paused) SaveSeenIds();
}

void OnboardingManagerSingleton::OnApplicationQuit() { SaveSeenIds(); }

void OnboardingManagerSingleton::OnDestroy() {
    if (_nextButton && nextButtonListening_) _nextButton->onClick.RemoveListener(nextButtonListener_);
}

void OnboardingManagerSingleton::SaveSeenIds() {
    if (!started_) return;
    try {
        User::UserSettingsController::Save(SAVED_SEEN_ONBOARDING_ID_LIST_KEY, _savedOnboardingIDList);
    } catch (const User::SettingsKeyError& e) {
        Engine::Log::Error(std::string("Seen slide galleries could not be saved: ") + e.what(), Object());
    }
}

const QueuedOnboarding* OnboardingManagerSingleton::QueuedOnboardingAt(std::size_t index) const {
    return index < _queuedOnboardingList.size() ? _queuedOnboardingList[index].get() : nullptr;
}

std::vector<PermissionOnboardingSlide*> OnboardingManagerSingleton::Slides() const {
    std::vector<PermissionOnboardingSlide*> slides;
    for (const auto& slide : _slideList)
        if (slide) slides.push_back(slide.Get());
    return slides;
}

std::vector<PermissionOnboardingSlideIndicator*> OnboardingManagerSingleton::SlideIndicators() const {
    std::vector<PermissionOnboardingSlideIndicator*> dots;
    for (const auto& dot : _slideIndicatorList)
        if (dot) dots.push_back(dot.Get());
    return dots;
}

// ---- requests ------------------------------------------------------------------------------

void OnboardingManagerSingleton::OnboardingEventHandler(SlideGalleryType type,
                                                        std::optional<SlideGalleryModuleType> moduleType) {
    std::string args = "type=" + std::string(Engine::EnumToName(type));
    if (type == SlideGalleryType::ModuleOnboarding && moduleType)
        args += "&moduleType=" + std::string(Engine::EnumToName(*moduleType));
    if (!_savedOnboardingIDList.empty()) {
        args += "&excludedIds=";
        for (std::size_t i = 0; i < _savedOnboardingIDList.size(); ++i) {
            if (i > 0) args += ",";
            args += std::to_string(_savedOnboardingIDList[i]);
        }
    }

    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        OnGalleriesReceived(type, moduleType, {});
        return;
    }
    auto pending = std::make_shared<PendingRequest>(this, type, moduleType);
    backend->GET<std::vector<SlideGallery>>(
        _galleryApiRoute, args, [pending](std::vector<SlideGallery> galleries) { pending->Answer(galleries); },
        [pending](const std::string&) { pending->Answer({}); });
}

void OnboardingManagerSingleton::OnGalleriesReceived(SlideGalleryType type,
                                                     std::optional<SlideGalleryModuleType> moduleType,
                                                     const std::vector<SlideGallery>& galleries) {
    auto item = std::make_shared<QueuedOnboarding>(type, moduleType);
    for (const SlideGallery& gallery : galleries) {
        for (const Slide& slide : gallery.Slides) {
            if (slide.ImageUrl.empty()) continue;
            item->SlideGalleryImageList.push_back(slide.ImageUrl);
            item->SlideGalleryImageBackgroundHexCodeList.push_back(slide.BackgroundColorHex);
        }
        item->SlideGalleryIdList.push_back(gallery.Id);
    }
    // Galleries without a single picture count as no gallery, and are not recorded as seen.
    if (item->SlideGalleryImageList.empty()) item = std::make_shared<QueuedOnboarding>(type, moduleType);
    AddNewQueuedOnboarding(std::move(item));
}

void OnboardingManagerSingleton::AddNewQueuedOnboarding(Item item) {
    _queuedOnboardingList.push_back(std::move(item));
    StartNextOnboarding();
}

bool OnboardingManagerSingleton::StartNextOnboarding() {
    if (_inOnboarding || _queuedOnboardingList.empty()) return false;
    _inOnboarding = true;
    _currentOnboarding = _queuedOnboardingList.front();
    _queuedOnboardingList.pop_front();
    StartRoutine(PrepareOnboardingImages(_currentOnboarding), "PrepareOnboardingImages");
    return true;
}

Engine::Routine OnboardingManagerSingleton::PrepareOnboardingImages(Item item) {
    for (std::size_t i = 0; i < item->SlideGalleryImageList.size(); ++i) {
        if (DatabaseContext* backend = DatabaseContext::Instance.Get()) {
            DatabaseContext::SpriteCallback received = [item](std::shared_ptr<Engine::Sprite> picture) {
                item->SlideGallerySpriteList.push_back(std::move(picture));
            };
            Engine::Task<void> download = backend->DownloadImage(item->SlideGalleryImageList[i], received);
            co_await download;
        }
        // The lists stay parallel whatever the download did.
        if (item->SlideGallerySpriteList.size() < i + 1) item->SlideGallerySpriteList.resize(i + 1);
    }
    item->SlideGallerySpriteList.resize(item->SlideGalleryImageList.size());
    SetupOnboardingSlides(item);
}

// ---- showing -------------------------------------------------------------------------------

void OnboardingManagerSingleton::SetupOnboardingSlides(const Item& item) {
    if (item->SlideGallerySpriteList.empty()) {
        StartRoutine(PostOnboardingCRT(item->SlideGalleryType, item->SlideGalleryModuleType), "PostOnboarding");
        return;
    }
    _onboardingSpriteList = item->SlideGallerySpriteList;
    _currentSlideIndex = -1;
    if (_slideRoot && _slideRootPosOriginal) _slideRoot->SetAnchoredPosition(_slideRootPosOriginal->AnchoredPosition());
    if (_nextButton && !nextButtonListening_) {
        nextButtonListener_ = _nextButton->onClick.AddListener(this, [this] { NextSlide(); });
        nextButtonListening_ = true;
    }
    ShowNextButton(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    StartRoutine(EnableBackgroundGradientCRT(), "EnableBackgroundGradient");
}

Engine::Routine OnboardingManagerSingleton::EnableBackgroundGradientCRT() {
    SetupSlides();
    ResetGradient();
    ToggleCanvas(true);
    if (_backgroundImageSetDirty) _backgroundImageSetDirty->m_initialized = true;
    float duration = _backgroundImageGradientAlphaChangeTimer;
    for (float t = 0; t < duration;) {
        t += Engine::Time::DeltaTime();
        SetBackgroundGradientAlpha(Clamp01(t / duration));
        co_await Engine::NextFrame();
    }
    SetBackgroundGradientAlpha(1);
    NextSlide();
}

void OnboardingManagerSingleton::SetupSlides() {
    ClearSlides();
    _currentSlideIndex = -1;
    if (_slideRootPosRight && _slideRootPosCenter)
        _positionOffset = _slideRootPosRight->AnchoredPosition() - _slideRootPosCenter->AnchoredPosition();
    if (_slideRoot && _slideRootPosRight) _slideRoot->SetAnchoredPosition(_slideRootPosRight->AnchoredPosition());
    for (std::size_t i = 0; i < _onboardingSpriteList.size(); ++i) {
        if (_slideRoot) {
            Engine::SceneObject* object = Engine::Resources::Instantiate(_slideResource, _slideRoot->Object());
            if (auto* slide = object ? object->GetComponent<PermissionOnboardingSlide>() : nullptr) {
                // Slides lie side by side, one slide step apart.
                Engine::RectTransform::Of(object)->SetAnchoredPosition({_positionOffset.x * static_cast<float>(i), 0});
                _slideList.emplace_back(slide);
                slide->SetImage(_onboardingSpriteList[i]);
            }
        }
        if (_slideIndicatorRoot) {
            Engine::SceneObject* object =
                Engine::Resources::Instantiate(_slideIndicatorResource, _slideIndicatorRoot->Object());
            if (auto* dot = object ? object->GetComponent<PermissionOnboardingSlideIndicator>() : nullptr)
                _slideIndicatorList.emplace_back(dot);
        }
    }
    if (_slideIndicatorRoot) _slideIndicatorRoot->Object()->SetActive(false);
}

void OnboardingManagerSingleton::ClearSlides() {
    while (!_slideIndicatorList.empty()) {
        if (auto* dot = _slideIndicatorList.back().Get()) Engine::Destroy(dot->Object());
        _slideIndicatorList.pop_back();
    }
    while (!_slideList.empty()) {
        if (auto* slide = _slideList.back().Get()) Engine::Destroy(slide->Object());
        _slideList.pop_back();
    }
}

void OnboardingManagerSingleton::ResetGradient() {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    if (!gradient) return;
    gradient->m_angle = 30;
    gradient->m_color1 = WithAlpha(_defaultGradientColor1, 0);
    gradient->m_color2 = WithAlpha(_defaultGradientColor2, 0);
}

void OnboardingManagerSingleton::SetBackgroundGradientAlpha(float progress) {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    if (!gradient) return;
    gradient->m_color1.a = _backgroundImageGradientColor1AlphaChangeCurve.Evaluate(progress);
    gradient->m_color2.a = _backgroundImageGradientColor2AlphaChangeCurve.Evaluate(progress);
}

void OnboardingManagerSingleton::ToggleCanvas(bool on) {
    Engine::Canvas* canvas = _permissionOnboardingCanvas.Get();
    if (!canvas) return;
    canvas->SetEnabled(on);
    canvas->Object()->SetActive(on);
}

void OnboardingManagerSingleton::ShowNextButton(bool shown) {
    Engine::Button* button = _nextButton.Get();
    if (!button) return;
    button->Object()->SetActive(shown);
    button->SetInteractable(shown);
}

void OnboardingManagerSingleton::ShowIndicators(bool shown, int selected) {
    if (_slideIndicatorRoot) _slideIndicatorRoot->Object()->SetActive(shown);
    if (!shown) return;
    for (std::size_t i = 0; i < _slideIndicatorList.size(); ++i)
        if (auto* dot = _slideIndicatorList[i].Get()) dot->SetSelected(static_cast<int>(i) == selected);
}

// ---- slide changes -------------------------------------------------------------------------

void OnboardingManagerSingleton::NextSlide() {
    // Only while a gallery is on screen, and one change at a time.
    if (!_currentOnboarding || _onboardingSpriteList.empty() || slideChanging_) return;
    if (_currentSlideIndex >= static_cast<int>(_onboardingSpriteList.size())) return;
    ++_currentSlideIndex;
    slideChanging_ = true;
    StartRoutine(NextSlideCRT(), "NextSlide");
}

void OnboardingManagerSingleton::PreviousSlide() {
    if (!_currentOnboarding || _onboardingSpriteList.empty() || slideChanging_) return;
    if (_currentSlideIndex <= 0 || _currentSlideIndex >= static_cast<int>(_onboardingSpriteList.size())) return;
    --_currentSlideIndex;
    slideChanging_ = true;
    StartRoutine(PreviousSlideCRT(), "PreviousSlide");
}

std::pair<Engine::Color, Engine::Color> OnboardingManagerSingleton::SlideColors(int index) const {
    const auto& hexCodes = _currentOnboarding->SlideGalleryImageBackgroundHexCodeList;
    if (index >= 0 && index < static_cast<int>(hexCodes.size()) && !hexCodes[static_cast<std::size_t>(index)].empty()) {
        Engine::Color color;
        if (Engine::ColorUtility::TryParseHtmlString("#" + hexCodes[static_cast<std::size_t>(index)], color))
            return {color, color};
    }
    return {_defaultGradientColor1, _defaultGradientColor2};
}

Engine::Routine OnboardingManagerSingleton::SlideChange(float endX, float endAngle, Engine::Color endColor1,
                                                        Engine::Color endColor2) {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    Engine::RectTransform* root = _slideRoot.Get();
    Engine::Vector2 startPosition = root ? root->AnchoredPosition() : Engine::Vector2{0, 0};
    Engine::Vector2 endPosition{endX, startPosition.y};
    float startAngle = gradient ? gradient->m_angle : 0;
    Engine::Color startColor1 = gradient ? gradient->m_color1 : endColor1;
    Engine::Color startColor2 = gradient ? gradient->m_color2 : endColor2;
    float duration = _slideChangeTimer;
    for (float t = 0; t < duration;) {
        t += Engine::Time::DeltaTime();
        float p = Clamp01(t / duration);
        float move = Clamp01(_slideChangeCurve.Evaluate(p));
        float turn = Clamp01(_slideChangeGradientRotationCurve.Evaluate(p));
        if (Engine::RectTransform* r = _slideRoot.Get())
            r->SetAnchoredPosition(startPosition + (endPosition - startPosition) * move);
        if (Engine::UIGradient* g = _backgroundImageGradient.Get()) {
            g->m_angle = startAngle + (endAngle - startAngle) * turn;
            g->m_color1 = Lerp(startColor1, endColor1, move);
            g->m_color2 = Lerp(startColor2, endColor2, move);
        }
        co_await Engine::NextFrame();
    }
    if (Engine::RectTransform* r = _slideRoot.Get()) r->SetAnchoredPosition(endPosition);
    if (Engine::UIGradient* g = _backgroundImageGradient.Get()) g->m_angle = endAngle;
}

Engine::Routine OnboardingManagerSingleton::NextSlideCRT() {
    int count = static_cast<int>(_onboardingSpriteList.size());
    int index = _currentSlideIndex;
    if (_nextButton) _nextButton->SetInteractable(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    float startX = _slideRoot ? _slideRoot->AnchoredPosition().x : 0;
    float startAngle = _backgroundImageGradient ? _backgroundImageGradient->m_angle : 0;
    float endAngle = startAngle + _slideChangeGradientRotationOffset / static_cast<float>(count + 1);
    auto [endColor1, endColor2] = SlideColors(index);
    bool leaving = index == count;
    if (leaving) {
        ShowNextButton(false);
        if (_swipeController) _swipeController->SetEnabled(false);
        ShowIndicators(false, -1);
    }
    Engine::Routine change = SlideChange(startX - _positionOffset.x, endAngle, endColor1, endColor2);
    co_await change;
    slideChanging_ = false;
    if (leaving) {
        StartRoutine(PostOnboardingCRT(_currentOnboarding->SlideGalleryType, _currentOnboarding->SlideGalleryModuleType),
                     "PostOnboarding");
        co_return;
    }
    ShowNextButton(true);
    if (_swipeController) _swipeController->SetEnabled(true);
    ShowIndicators(true, index);
}

Engine::Routine OnboardingManagerSingleton::PreviousSlideCRT() {
    int count = static_cast<int>(_onboardingSpriteList.size());
    int index = _currentSlideIndex;
    if (_nextButton) _nextButton->SetInteractable(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    float startX = _slideRoot ? _slideRoot->AnchoredPosition().x : 0;
    float startAngle = _backgroundImageGradient ? _backgroundImageGradient->m_angle : 0;
    float endAngle = startAngle - _slideChangeGradientRotationOffset / static_cast<float>(count + 1);
    auto [endColor1, endColor2] = SlideColors(index);
    Engine::Routine change = SlideChange(startX + _positionOffset.x, endAngle, endColor1, endColor2);
    co_await change;
    slideChanging_ = false;
    ShowNextButton(true);
    if (_swipeController) _swipeController->SetEnabled(true);
    ShowIndicators(true, index);
}

// ---- the end of an item --------------------------------------------------------------------

Engine::Routine OnboardingManagerSingleton::PostOnboardingCRT(SlideGalleryType type,
                                                              std::optional<SlideGalleryModuleType> moduleType) {
    using T = SlideGalleryType;
    using M = SlideGalleryModuleType;
    Item next = _queuedOnboardingList.empty() ? nullptr : _queuedOnboardingList.front();
    ApplicationController* app = ApplicationController::Instance.Get();
    Module* module = app ? app->CurrentModule() : nullptr;
    bool wait = false;

    switch (type) {
        case T::NotificationPermission:
            if (!moduleType) {
                Call(initializeCloudMessaging);
                if (app) app->PostLocalizationOnboarding();
                wait = true;
            }
            break;
        case T::CameraPermission:
            if (moduleType == M::InvoicesModule || moduleType == M::LoyaltyModule) {
                Call(initializeCamera);
                ShowTutorial(*HomeIntroOf(moduleType));
                wait = true;
            }
            break;
        case T::LocationPermission:
            if (moduleType == M::WorkingHoursModule || moduleType == M::PromotionsModule) {
                Call(initializeLocationService);
                ShowTutorial(*HomeIntroOf(moduleType));
                wait = true;
            } else if (moduleType == M::OffersModule) {
                Call(initializeLocationService);
                auto* list = OpenViewOf<IOffersListTutorialTargets>(module);
                if (Engine::SceneObject* radius = list ? list->RadiusFilterButtonObject() : nullptr)
                    ShowTutorial("OffersRadiusToggle", {Tutorial("Offers.RadiusToggle", radius, 0)});
                wait = true;
            }
            break;
        case T::ModuleOnboarding: {
            // The module's own permission request came back empty: its introduction is shown
            // here and that request is dropped. Any other waiting item keeps its own post step.
            std::optional<HomeIntro> intro = HomeIntroOf(moduleType);
            bool pairedPermission = next && next->IsIdLess() &&
                                    (next->SlideGalleryType == T::CameraPermission ||
                                     next->SlideGalleryType == T::LocationPermission) &&
                                    next->SlideGalleryModuleType == moduleType;
            if (intro && pairedPermission) {
                ShowTutorial(*intro);
                auto at = std::find(_queuedOnboardingList.begin(), _queuedOnboardingList.end(), next);
                if (at != _queuedOnboardingList.end()) _queuedOnboardingList.erase(at);
                wait = true;
            } else if (next && next->IsIdLess()) {
                // An empty request of another kind waits behind this gallery: no tutorial now,
                // and that request keeps its own post step.
            } else if (moduleType == M::CatalogsModule) {
                if (auto* home = OpenViewOf<ICatalogsHomeTutorialTargets>(module))
                    ShowTutorial("CatalogsAlphabeticalView", {Tutorial("Catalogs.AddToFavorites"),
                                                              Tutorial("Catalogs.CategoryFilter",
                                                                       home->SideMenuToggleButtonGO(), 0),
                                                              Tutorial("Catalogs.CategoryTab", home->CategoryTabGO(), 0)});
                wait = true;
            } else if (moduleType == M::OffersModule) {
                if (auto* home = OpenViewOf<IOffersHomeTutorialTargets>(module))
                    ShowTutorial("OffersHomeIntro",
                                 {Tutorial("Offers.HomeIntro"), Tutorial("Offers.TopOffers", home->TopOffersButtonGO(), 0),
                                  Tutorial("Offers.ShoppingCenters", home->ShoppingCentersButtonGO(), 0),
                                  Tutorial("Offers.Stores", home->StoresButtonGO(), 0),
                                  Tutorial("Offers.OnlineStores", home->OnlineStoresButtonGO(), 0)});
                wait = true;
            }
            break;
        }
        default:
            break;
    }
    if (wait) co_await Engine::WaitSeconds(POST_STEP_WAIT);

    if (_currentOnboarding) {
        for (int id : _currentOnboarding->SlideGalleryIdList)
            if (std::find(_savedOnboardingIDList.begin(), _savedOnboardingIDList.end(), id) ==
                _savedOnboardingIDList.end())
                _savedOnboardingIDList.push_back(id);
    }
    DisableOnboarding();
}

void OnboardingManagerSingleton::DisableOnboarding() {
    if (_nextButton && nextButtonListening_) _nextButton->onClick.RemoveListener(nextButtonListener_);
    nextButtonListening_ = false;
    StartRoutine(DisableBackgroundGradientCRT(), "DisableBackgroundGradient");
}

Engine::Routine OnboardingManagerSingleton::DisableBackgroundGradientCRT() {
    ClearSlides();
    float duration = _backgroundImageGradientAlphaChangeTimer;
    for (float t = duration; t > 0;) {
        t -= Engine::Time::DeltaTime();
        SetBackgroundGradientAlpha(Clamp01(t / duration));
        co_await Engine::NextFrame();
    }
    SetBackgroundGradientAlpha(0);
    if (_backgroundImageSetDirty) _backgroundImageSetDirty->m_initialized = false;
    ToggleCanvas(false);
    ResetGradient();
    _onboardingSpriteList.clear();
    _currentSlideIndex = -1;
    _currentOnboarding = nullptr;
    _inOnboarding = false;
    StartNextOnboarding();
}

}  // namespace Orvalis::PermissionOnboarding
