/*
 * Decides what follows a finished item and then closes it. The carousel starts PostOnboardingCRT
 * after the last slide has left, or at once for an item without pictures. The routine picks a
 * branch by gallery type and module, may start a service or ask for a tutorial, waits briefly if
 * the branch wants it, records the gallery ids as seen and calls DisableOnboarding. It also looks
 * at the head of the queue, because a waiting permission request can change what a module gallery
 * does.
 */
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

// The post steps: what runs when an item ends (the permission's service, the tutorial of the
// module concerned) before the next item starts.

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.hpp"
#include "framework/views/View.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/ShellServices.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"

namespace Orvalis::PermissionOnboarding {

using ApplicationManagement::ApplicationController;
using ApplicationManagement::ICameraService;
using ApplicationManagement::ILocationService;
using ApplicationManagement::IPushMessagingManager;
using ApplicationManagement::Tutorial;
using ApplicationManagement::WindowsController;
using ApplicationManagement::Modules::Module;

namespace {

// The open view of the open module that implements T, or null.
template <class T>
T* OpenViewOf(Module* module) {
    if (!module) return nullptr;
    T* found = module->GetView<T>();
    // T is an interface that need not derive from View, so the dynamic_cast crosses over to the
    // view to ask whether it is open. A null pointer stays null through the cast, so a missing
    // view and a closed one both give null.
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
    // No module means no introduction. OffersModule and CatalogsModule fall to the default as
    // well; PostOnboardingCRT has separate branches for them.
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

// Starts the service of a subsystem above the shell, when one serves; each starts once per
// run and ignores later calls.
template <class I>
void StartService(void (I::*initialize)()) {
    if (I* service = Engine::Service<I>::Get()) (service->*initialize)();
}

}  // namespace

// ---- the end of an item --------------------------------------------------------------------

Engine::Routine OnboardingManagerSingleton::PostOnboardingCRT(SlideGalleryType type,
                                                              std::optional<SlideGalleryModuleType> moduleType) {
    using T = SlideGalleryType;
    using M = SlideGalleryModuleType;
    // StartNextOnboarding has already taken the running item off the queue, so the front is its
    // follower. The shared pointer keeps that item alive even if it is erased below.
    Item next = _queuedOnboardingList.empty() ? nullptr : _queuedOnboardingList.front();
    ApplicationController* app = ApplicationController::Instance.Get();
    Module* module = app ? app->CurrentModule() : nullptr;
    bool wait = false;

    switch (type) {
        case T::NotificationPermission:
            if (!moduleType) {
                StartService(&IPushMessagingManager::InitializeCloudMessaging);
                if (app) app->PostLocalizationOnboarding();
                wait = true;
            }
            break;
        case T::CameraPermission:
            if (moduleType == M::InvoicesModule || moduleType == M::LoyaltyModule) {
                StartService(&ICameraService::InitializeCamera);
                // The dereference relies on HomeIntroOf having an entry for both modules tested
                // above. A module added to this condition needs a case there too.
                ShowTutorial(*HomeIntroOf(moduleType));
                wait = true;
            }
            break;
        case T::LocationPermission:
            if (moduleType == M::WorkingHoursModule || moduleType == M::PromotionsModule) {
                StartService(&ILocationService::InitializeLocationService);
                ShowTutorial(*HomeIntroOf(moduleType));
                wait = true;
            } else if (moduleType == M::OffersModule) {
                StartService(&ILocationService::InitializeLocationService);
                // The hint points at a button of the offers list, so it is shown only while that
                // view is open; the service starts either way.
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
            // Say a gallery for InvoicesModule ends and an id-less CameraPermission item for
            // InvoicesModule is next: the introduction is shown here and that item is erased. If
            // the next item is for LoyaltyModule instead, the modules differ, no tutorial is shown
            // and the item stays queued.
            bool pairedPermission = next && next->IsIdLess() &&
                                    (next->SlideGalleryType == T::CameraPermission ||
                                     next->SlideGalleryType == T::LocationPermission) &&
                                    next->SlideGalleryModuleType == moduleType;
            if (intro && pairedPermission) {
                ShowTutorial(*intro);
                // The search compares pointers, so it removes exactly this request and not another
                // of the same type and module.
                auto at = std::find(_queuedOnboardingList.begin(), _queuedOnboardingList.end(), next);
                if (at != _queuedOnboardingList.end()) _queuedOnboardingList.erase(at);
                wait = true;
            } else if (next && next->IsIdLess()) {
                // An empty request of another kind waits behind this gallery: no tutorial now,
                // and that request keeps its own post step.
            } else if (moduleType == M::CatalogsModule) {
                // The hints point at objects of the home view, so they are left out when it is not
                // open; the wait applies all the same.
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
        // Types without a branch, such as the InitialOnboarding that Start raises, have no post
        // step and close at once.
        default:
            break;
    }
    // The parameters are held by value and survive the wait. The module pointer is not used after
    // it, as another module may be open by then.
    if (wait) co_await Engine::WaitSeconds(POST_STEP_WAIT);

    if (_currentOnboarding) {
        // Ids are recorded only at the end, so a gallery cut short by quitting is not excluded
        // next time. Each id is kept once: a saved list of 4, 7 and an item with 7, 9 give 4, 7,
        // 9. An item without a gallery has no ids and adds nothing.
        for (int id : _currentOnboarding->SlideGalleryIdList)
            if (std::find(_savedOnboardingIDList.begin(), _savedOnboardingIDList.end(), id) ==
                _savedOnboardingIDList.end())
                _savedOnboardingIDList.push_back(id);
    }
    // Has to be reached for each item, because the fade-out it starts is what clears _inOnboarding
    // and lets the queue move on.
    DisableOnboarding();
}

}  // namespace Orvalis::PermissionOnboarding
