/*
 * Fills the offers home view from the start-up record and sends each kind button's tap to the
 * offer list. Start and OnViewOpened both lead to FillCarousel, which uses the record if it is
 * there and otherwise starts one routine that waits for it. ApplyDisplaySettings chooses the
 * visible buttons and, if the season picture has not arrived, subscribes until it does. Taps go
 * through OpenList, which writes the title and kind into the list view before switching to it.
 */
#include "modules/offers/views/OffersHomeView.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::UI::Views::Offers {

using Nimbrel::UI::Controls::ButtonControl;

namespace {

// Without a localization controller the key itself is returned, so a title would read
// "StoresHomeMenu".
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// Empty text is blank as well, because the search then finds nothing and returns npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

Engine::SceneObject* ObjectOf(const Engine::Ref<ButtonControl>& button) {
    ButtonControl* b = button.Get();
    return b ? b->Object() : nullptr;
}

void Show(const Engine::Ref<ButtonControl>& button, bool shown) {
    if (Engine::SceneObject* object = ObjectOf(button)) object->SetActive(shown);
}

// The pointer leads into the controller's current record, so callers fetch it again when they need
// it; null means there is no controller or no record yet.
OffersController::OffersDisplaySettings* DisplaySettings() {
    OffersController* controller = OffersController::Instance.Get();
    return controller && controller->Data ? &controller->Data->OffersDisplaySettings : nullptr;
}

// The list is taken by value so that the coroutine keeps its own reference across the wait, and it
// is checked again afterwards because the list may be gone by then.
Engine::Routine ResetFiltersLater(Engine::Ref<OffersHomeView_ListOffers> list) {
    co_await Engine::WaitSeconds(OffersHomeView::OVERRIDE_RESET_DELAY);
    if (OffersHomeView_ListOffers* view = list.Get()) view->OverrideResetFilters();
}

}  // namespace

void OffersHomeView::Awake() {
    View::Awake();
    // The lambda returned to the button copies the handler pointer, so it does not depend on the
    // locals of Awake. A button missing from the resource is skipped.
    auto listen = [this](const Engine::Ref<ButtonControl>& button, void (OffersHomeView::*handler)()) {
        if (ButtonControl* b = button.Get()) b->OnClick().AddListener(this, [this, handler] { (this->*handler)(); });
    };
    listen(topOffersButton, &OffersHomeView::OnTopOffersClicked);
    listen(shoppingCentersButton, &OffersHomeView::OnShoppingCentersClicked);
    listen(storesButton, &OffersHomeView::OnStoresClicked);
    listen(onlineStoresButton, &OffersHomeView::OnOnlineStoresClicked);
    listen(couponsButton, &OffersHomeView::OnCouponsClicked);
    listen(seasonButton, &OffersHomeView::OnSeasonClicked);
    // The season button and its picture stay hidden until ApplyDisplaySettings has a record that
    // asks for them.
    Show(seasonButton, false);
    if (Engine::Image* image = seasonImage.Get()) image->SetSprite(nullptr);
}

void OffersHomeView::Start() {
    View::Start();
    // OnViewOpened may come before Start; the flag leaves the first filling to Start in that case.
    started_ = true;
    FillCarousel();
}

// The module's views start while its start-up request may still be on its way: until the
// record is there the carousel is empty and no kind button shows; then both follow it. A
// start-up that failed leaves them so.
void OffersHomeView::FillCarousel() {
    auto* carousel = promotionControl.Get();
    OffersController* controller = OffersController::Instance.Get();
    if (controller && controller->Data) {
        // The flag, not IsInitialized, decides here: a carousel given the empty list below is
        // already initialized but still needs the record's banners. Later openings find the flag
        // set and leave the carousel alone.
        if (carousel && !carouselFilled_) carousel->Initialize(controller->Data->SpecialPromotions, 0);
        carouselFilled_ = true;
        return;
    }
    if (carousel && !carousel->IsInitialized()) carousel->Initialize({}, 0);
    // One wait at a time is enough. If the view is not active now, the next call from OnViewOpened
    // can start the routine instead.
    if (controller && !recordWait_.IsRunning() && Object()->ActiveInHierarchy())
        recordWait_ = StartRoutine(WaitForRecord(), "WaitForRecord");
}

Engine::Routine OffersHomeView::WaitForRecord() {
    auto arrived = Engine::Until([] {
        OffersController* controller = OffersController::Instance.Get();
        // A missing controller or a start-up error also ends the wait, so the routine does not
        // poll for a record that failed to load.
        return !controller || controller->Data != nullptr || controller->HasError();
    });
    co_await arrived;
    OffersController* controller = OffersController::Instance.Get();
    if (!controller || !controller->Data) co_return;
    // Data is present at this point, so FillCarousel takes its first branch and does not start
    // another wait.
    FillCarousel();
    // A closed view needs no update here, because OnViewOpened applies the settings at the next
    // opening.
    if (IsOpen()) ApplyDisplaySettings();
}

void OffersHomeView::OnDestroy() {
    StopWaitingForSeasonImage();
    View::OnDestroy();
}

void OffersHomeView::OnViewOpened() {
    View::OnViewOpened();
    if (started_) FillCarousel();
    ApplyDisplaySettings();
    PermissionOnboarding::OnboardingManagerSingleton::Request(
        PermissionOnboarding::Enums::SlideGalleryType::ModuleOnboarding,
        PermissionOnboarding::Enums::SlideGalleryModuleType::OffersModule);
}

void OffersHomeView::ApplyDisplaySettings() {
    // With no controller at all the buttons keep the state they had.
    if (!OffersController::Instance) return;
    OffersController::OffersDisplaySettings* settings = DisplaySettings();
    // Without the record no kind is known, so no button shows.
    Show(topOffersButton, settings && settings->IsTopOffer);
    Show(shoppingCentersButton, settings && settings->IsShoppingCenter);
    Show(storesButton, settings && settings->IsStore);
    Show(onlineStoresButton, settings && settings->IsOnlineStore);
    Show(couponsButton, settings && settings->IsCoupon);
    Show(seasonButton, settings && settings->IsSeason);
    // Removes the previous picture first, so an old season's image is not seen while the new one
    // is awaited.
    if (Engine::Image* image = seasonImage.Get()) image->SetSprite(nullptr);
    if (!settings || !settings->IsSeason) return;
    // Each opening replaces the previous wait instead of adding a second one.
    StopWaitingForSeasonImage();
    if (settings->SeasonImage) {
        if (Engine::Image* image = seasonImage.Get()) {
            image->SetSprite(settings->SeasonImage);
            image->SetEnabled(true);
        }
        return;
    }
    // Remembers which settings object was subscribed to, so that the subscription can be taken off
    // that same object later.
    seasonSettings_ = settings;
    settings->OnSeasonImageReady.Subscribe(this, &OffersHomeView::OnSeasonImageReady);
}

void OffersHomeView::OnSeasonImageReady() {
    // The notification is wanted once per wait, so the subscription ends before the picture is
    // set.
    StopWaitingForSeasonImage();
    OffersController::OffersDisplaySettings* settings = DisplaySettings();
    Engine::Image* image = seasonImage.Get();
    if (!settings || !image) return;
    image->SetSprite(settings->SeasonImage);
    image->SetEnabled(true);
}

// Unsubscribes through the remembered object rather than DisplaySettings(), which may by now
// return another record's settings or null. Calling it with no wait under way does nothing.
void OffersHomeView::StopWaitingForSeasonImage() {
    if (auto* settings = static_cast<OffersController::OffersDisplaySettings*>(seasonSettings_.Get()))
        settings->OnSeasonImageReady.Unsubscribe(this, &OffersHomeView::OnSeasonImageReady);
    seasonSettings_ = nullptr;
}

bool OffersHomeView::OpenList(Kind kind) {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    ApplicationManagement::Modules::Module* module = app ? app->CurrentModule() : nullptr;
    OffersHomeView_ListOffers* list = module ? module->GetMenuView<OffersHomeView_ListOffers>() : nullptr;
    if (!list) return false;
    std::string title;
    switch (kind) {
        case Kind::TopOffer: title = Localized("TopOffersHomeMenu"); break;
        case Kind::ShoppingCenter: title = Localized("ShoppingCentersHomeMenu"); break;
        case Kind::Store: title = Localized("StoresHomeMenu"); break;
        case Kind::OnlineStore: title = Localized("OnlineStoresHomeMenu"); break;
        case Kind::Coupon: title = Localized("CouponsHomeMenu"); break;
        case Kind::Season: {
            OffersController::OffersDisplaySettings* settings = DisplaySettings();
            auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
            const bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
            // The Croatian name is used for every locale but English, and also when there is no
            // localization controller.
            if (settings) title = english ? settings->SeasonNameEn : settings->SeasonNameHr;
            // Covers both missing settings and a season name made up only of whitespace.
            if (IsBlank(title)) title = Localized("Season");
            break;
        }
    }
    list->Title = title;
    // One flag is set to true and the other five are reset to nullopt, which leaves those kinds
    // unspecified rather than false. For Kind::Store only IsStore holds a value. Resetting matters
    // because the same list view serves all six buttons and would otherwise keep the kind of the
    // last tap.
    list->IsTopOffer = kind == Kind::TopOffer ? std::optional<bool>(true) : std::nullopt;
    list->IsShoppingCenter = kind == Kind::ShoppingCenter ? std::optional<bool>(true) : std::nullopt;
    list->IsStore = kind == Kind::Store ? std::optional<bool>(true) : std::nullopt;
    list->IsOnlineStore = kind == Kind::OnlineStore ? std::optional<bool>(true) : std::nullopt;
    list->IsCoupon = kind == Kind::Coupon ? std::optional<bool>(true) : std::nullopt;
    list->IsSeason = kind == Kind::Season ? std::optional<bool>(true) : std::nullopt;
    Nimbrel::UI::Views::View* opened = nullptr;
    // Comes after the title and flags are written, because the list reads them when it opens and
    // loads its first page.
    module->TryGotoMenuView<OffersHomeView_ListOffers>(opened);
    return true;
}

void OffersHomeView::OnTopOffersClicked() { OpenList(Kind::TopOffer); }
void OffersHomeView::OnShoppingCentersClicked() { OpenList(Kind::ShoppingCenter); }
void OffersHomeView::OnStoresClicked() { OpenList(Kind::Store); }
void OffersHomeView::OnOnlineStoresClicked() { OpenList(Kind::OnlineStore); }
void OffersHomeView::OnCouponsClicked() { OpenList(Kind::Coupon); }
void OffersHomeView::OnSeasonClicked() { OpenList(Kind::Season); }

// Opens the list like a tap on the button does, then looks it up again to start the delayed reset
// on it. Nothing is scheduled if the list did not become active.
void OffersHomeView::OverrideOpenTopOffers() {
    if (!OpenList(Kind::TopOffer)) return;
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    ApplicationManagement::Modules::Module* module = app ? app->CurrentModule() : nullptr;
    OffersHomeView_ListOffers* list = module ? module->GetMenuView<OffersHomeView_ListOffers>() : nullptr;
    // The delay runs on the list: this view has just been closed by the tab switch.
    if (list && list->Object()->ActiveInHierarchy())
        list->StartRoutine(ResetFiltersLater(Engine::Ref<OffersHomeView_ListOffers>(list)), "OverrideResetFilters");
}

Engine::SceneObject* OffersHomeView::TopOffersButtonGO() const { return ObjectOf(topOffersButton); }
Engine::SceneObject* OffersHomeView::ShoppingCentersButtonGO() const { return ObjectOf(shoppingCentersButton); }
Engine::SceneObject* OffersHomeView::StoresButtonGO() const { return ObjectOf(storesButton); }
Engine::SceneObject* OffersHomeView::OnlineStoresButtonGO() const { return ObjectOf(onlineStoresButton); }

}  // namespace Orvalis::UI::Views::Offers
