/*
 * Takes one permission request through a gallery fetch to the start of the service behind it.
 * EnableOnboarding queues the key and marks the manager busy; when the fetch ends, EndRequest
 * frees the manager and starts PostOnboardingPermissionRequest. That routine takes the queued key
 * and tutorial data, stores the key as passed, starts the matching service and may show a
 * tutorial. Tutorial data must be queued before the routine reads it, and only the location branch
 * uses it. DisableOnboarding separately empties the slide lists and fades the background out.
 */
#include "shell/onboarding/PermissionOnboardingManagerSingleton.hpp"

#include <algorithm>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/UIGradient.hpp"
#include "framework/controls/TabGroup.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/ShellServices.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/Constants.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"
#include "shell/onboarding/SlideGallery.hpp"

namespace Orvalis::PermissionOnboarding {

using ApplicationManagement::ApplicationController;
using ApplicationManagement::ICameraService;
using ApplicationManagement::ILocationService;
using ApplicationManagement::IPushMessagingManager;
using ApplicationManagement::Tutorial;
using ApplicationManagement::WindowsController;
using ApplicationManagement::Modules::Module;
using Database::Controller::DatabaseContext;

namespace {

// Whether the open module's home view (its first tab) is open.
bool HomeViewOpen(Module* module) {
    // The empty check has to come before front(), which is undefined on an empty list.
    if (!module || !module->tabGroup || module->tabGroup->Tabs().empty()) return false;
    Nimbrel::UI::Views::View* home = module->tabGroup->Tabs().front().Content.Get();
    return home && home->IsOpen();
}

// Ends a request once, however it ends: answered, failed, or dropped by the backend client
// without a callback (a module close stops its requests).
struct RequestEnd {
    explicit RequestEnd(PermissionOnboardingManagerSingleton* owner, std::function<void()> end)
        : manager(owner), onEnd(std::move(end)) {}
    // Runs when the last callback sharing this object is released. If neither callback was called,
    // the ending is posted to the main thread instead of running inside the destructor; after
    // End() there is nothing left to do.
    ~RequestEnd() {
        if (done || !manager) return;
        if (Engine::Player* player = Engine::Player::Current()) player->PostToMainThread(std::move(onEnd));
    }
    void End() {
        if (done) return;
        // Set before onEnd runs, so neither a second call nor the destructor can end the request
        // again.
        done = true;
        if (manager && onEnd) onEnd();
    }
    Engine::Ref<PermissionOnboardingManagerSingleton> manager;
    std::function<void()> onEnd;
    bool done = false;
};

}  // namespace

std::string PermissionOnboardingManagerSingleton::GalleryNameFor(const std::string& key) {
    if (key == Constants::PP_KEY_USER_NOTIFICATION_PERMISSION_ONBOARDING_PASS)
        return Constants::BACKEND_SLIDE_GALLERY_DELIVERY_NOTIFICATION_PERMISSION_KEY;
    if (key == Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS)
        return Constants::BACKEND_SLIDE_GALLERY_DELIVERY_LOCATION_PERMISSION_KEY;
    if (key == Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS)
        return Constants::BACKEND_SLIDE_GALLERY_DELIVERY_CAMERA_PERMISSION_KEY;
    if (key == Constants::PERMISSION_ONBOARDING_NOTIFICATION_KEY)
        return Constants::BACKEND_SLIDE_GALLERY_DELIVERY_NOTIFICATION_KEY;
    return {};
}

bool PermissionOnboardingManagerSingleton::OnboardingFinished(const std::string& key) const {
    // Only the stored value 1 counts; a missing key or another number means not finished.
    return !key.empty() && Engine::Prefs::HasKey(key) && Engine::Prefs::GetInt(key, 0) == 1;
}

void PermissionOnboardingManagerSingleton::SetQueuedPostPermissionOnboardingData(
    std::string onboardingId, std::string onboardingMessageText, Engine::SceneObject* onboardingContextObject) {
    _queuedPostPermissionOnboardingId = std::move(onboardingId);
    _queuedPostPermissionOnboardingMessageText = std::move(onboardingMessageText);
    _queuedPostPermissionOnboardingContextObject = onboardingContextObject;
}

void PermissionOnboardingManagerSingleton::EnableOnboarding(const std::string& permissionRequestKey,
                                                            bool delayOpening) {
    // A request made while another is being fetched is dropped, not queued.
    if (_inOnboarding) return;
    // A key already stored as passed skips the fetch and goes straight to the post request, where
    // delayOpening decides on the wait. PERMISSION_ONBOARDING_NOTIFICATION_KEY is exempt and is
    // fetched again even when stored.
    if (!permissionRequestKey.empty() && permissionRequestKey != Constants::PERMISSION_ONBOARDING_NOTIFICATION_KEY &&
        OnboardingFinished(permissionRequestKey)) {
        _queuedPermissionRequestKey = permissionRequestKey;
        StartRoutine(PostOnboardingPermissionRequest(delayOpening), "PostOnboardingPermissionRequest");
        return;
    }
    _queuedPermissionRequestKey = permissionRequestKey;
    _queuedDelayOpening = delayOpening;
    _inOnboarding = true;
    std::string galleryName = GalleryNameFor(permissionRequestKey);
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    // An empty key also ends here, since it has no gallery name. The routine then clears the
    // queued tutorial data and stops without storing or starting anything.
    if (galleryName.empty() || !backend) {
        EndRequest();
        return;
    }
    Engine::Ref<PermissionOnboardingManagerSingleton> self(this);
    // A gallery that arrives is not shown, so every ending of the request is the same; the
    // manager never stays busy after it.
    auto end = std::make_shared<RequestEnd>(this, [self] {
        if (self) self->EndRequest();
    });
    // Both callbacks share one RequestEnd. Whichever runs ends the request, and if both are
    // released without running, its destructor does.
    backend->GET<SlideGallery>(
        _galleryApiRoute + galleryName, [end](SlideGallery) { end->End(); }, [end](const std::string&) { end->End(); });
}

void PermissionOnboardingManagerSingleton::EndRequest() {
    // Cleared before the routine starts, so the manager accepts new requests during the delay.
    _inOnboarding = false;
    StartRoutine(PostOnboardingPermissionRequest(true), "PostOnboardingPermissionRequest");
}

Engine::Routine PermissionOnboardingManagerSingleton::PostOnboardingPermissionRequest(bool prePermissionDelay) {
    if (prePermissionDelay) co_await Engine::WaitSeconds(PRE_PERMISSION_DELAY);
    // The queue is read after the delay, so values set during the wait are the ones used. It is
    // copied and emptied before the tutorial wait further down, so data queued during that wait
    // stays for the next request.
    std::string key = _queuedPermissionRequestKey;
    std::string tutorialId = _queuedPostPermissionOnboardingId;
    std::string tutorialText = _queuedPostPermissionOnboardingMessageText;
    Engine::Ref<Engine::SceneObject> context = _queuedPostPermissionOnboardingContextObject;
    _queuedPermissionRequestKey.clear();
    _queuedPostPermissionOnboardingId.clear();
    _queuedPostPermissionOnboardingMessageText.clear();
    _queuedPostPermissionOnboardingContextObject = nullptr;
    if (key.empty()) co_return;

    // Records that the request was passed, not that the permission was granted: it is written
    // before the service starts, and for any key that is not empty.
    Engine::Prefs::SetInt(key, 1);
    WindowsController* windows = WindowsController::Instance.Get();
    if (key == Constants::PP_KEY_USER_NOTIFICATION_PERMISSION_ONBOARDING_PASS) {
        if (auto* push = Engine::Service<IPushMessagingManager>::Get()) push->InitializeCloudMessaging();
    } else if (key == Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS) {
        if (auto* camera = Engine::Service<ICameraService>::Get()) camera->InitializeCamera();
        ApplicationController* app = ApplicationController::Instance.Get();
        std::string tag = app ? app->CurrentModuleTag() : "root";
        // Only two modules have an intro. For loyalty_module the id is LoyaltyHomeIntro with the
        // text Loyalty.HomeIntro; for a tag other than these two the id is null and the text goes
        // unused.
        const char* id = tag == "loyalty_module" ? "LoyaltyHomeIntro" : tag == "invoices_module" ? "InvoicesHomeIntro" : nullptr;
        const char* text = tag == "loyalty_module" ? "Loyalty.HomeIntro" : "InvoicesAndGuarantees.InvoicesHomeIntro";
        // id is tested first: without an application controller the tag is "root" and id is null,
        // so app is not dereferenced.
        if (id && windows && HomeViewOpen(app->CurrentModule()) && !windows->HasOnboarding(id)) {
            co_await Engine::WaitSeconds(TUTORIAL_DELAY);
            // Looked up again because the controller may have gone during the wait.
            if (WindowsController* w = WindowsController::Instance.Get())
                w->ShowOnboarding(id, {Tutorial(text)}, false, nullptr);
        }
    } else if (key == Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS) {
        if (auto* location = Engine::Service<ILocationService>::Get()) location->InitializeLocationService();
        if (!tutorialId.empty() && !tutorialText.empty() && windows && !windows->HasOnboarding(tutorialId)) {
            co_await Engine::WaitSeconds(TUTORIAL_DELAY);
            std::vector<Tutorial> steps;
            // The context is held as a Ref and tested after the wait; if it is empty, the step is
            // shown without an object to point at.
            if (context)
                steps.emplace_back(tutorialText, context.Get(), 0.f);
            else
                steps.emplace_back(tutorialText);
            if (WindowsController* w = WindowsController::Instance.Get())
                w->ShowOnboarding(tutorialId, std::move(steps), false, nullptr);
        }
    }
}

// Nothing builds slides here (a received gallery is not shown), so there is nothing to move.
void PermissionOnboardingManagerSingleton::NextSlide() {}
void PermissionOnboardingManagerSingleton::PreviousSlide() {}

// The slides go at once, while the background fades over the following frames.
void PermissionOnboardingManagerSingleton::DisableOnboarding() {
    _inOnboarding = false;
    ClearSlides();
    StartRoutine(DisableBackgroundGradientCRT(), "DisableBackgroundGradient");
}

void PermissionOnboardingManagerSingleton::ClearSlides() {
    while (!_slideIndicatorList.empty()) {
        // An entry's Ref may be empty, so it is tested before its object is destroyed; the entry
        // is removed either way, which lets the loop end.
        if (auto* dot = _slideIndicatorList.back().Get()) Engine::Destroy(dot->Object());
        _slideIndicatorList.pop_back();
    }
    while (!_slideList.empty()) {
        if (auto* slide = _slideList.back().Get()) Engine::Destroy(slide->Object());
        _slideList.pop_back();
    }
    _onboardingSpriteList.clear();
    // -1 stands for no current slide.
    _currentSlideIndex = -1;
}

Engine::Routine PermissionOnboardingManagerSingleton::DisableBackgroundGradientCRT() {
    float duration = _backgroundImageGradientAlphaChangeTimer;
    // Time runs down, so the curves are read from 1 towards 0: with 0.4 seconds, after 0.1 p is
    // 0.3 / 0.4 = 0.75. A duration of zero or less skips the loop and with it the division.
    for (float t = duration; t > 0;) {
        t -= Engine::Time::DeltaTime();
        float p = std::clamp(t / duration, 0.f, 1.f);
        if (Engine::UIGradient* g = _backgroundImageGradient.Get()) {
            g->m_color1.a = _backgroundImageGradientColor1AlphaChangeCurve.Evaluate(p);
            g->m_color2.a = _backgroundImageGradientColor2AlphaChangeCurve.Evaluate(p);
        }
        co_await Engine::NextFrame();
    }
    if (Engine::UIGradient* g = _backgroundImageGradient.Get()) {
        g->m_angle = 30;
        // Set outright, so both colours end fully transparent whatever the curves give at 0.
        g->m_color1.a = 0;
        g->m_color2.a = 0;
    }
    if (backgroundImageSetDirty) backgroundImageSetDirty->m_initialized = false;
    if (Engine::Canvas* canvas = _permissionOnboardingCanvas.Get()) {
        // Switched off last, since the fade would not be seen on a disabled canvas.
        canvas->SetEnabled(false);
        canvas->Object()->SetActive(false);
    }
}

}  // namespace Orvalis::PermissionOnboarding
