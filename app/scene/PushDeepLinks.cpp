/*
 * Lets push messages open screens of the modules through the IPushDeepLinkTargets interface, so
 * the push code needs no knowledge of the concrete windows and views. A component created among
 * the scene's services publishes itself as that interface while it lives. Each call looks up its
 * window, view or controller afresh, and a target that is absent gives a null, an empty optional
 * or no action instead of an error. Some calls build on others: a view or component returned by
 * one is passed back to a later one, which casts it to its real type.
 */
#include "app/scene/PushDeepLinks.hpp"

#include "data/models/Catalog.hpp"
#include "data/models/Offer.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Service.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/views/OffersHomeView.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/modules/Module.hpp"
#include "userdata/push/IPushDeepLinkTargets.hpp"

namespace Orvalis::App {

namespace {

using ApplicationManagement::WindowsController;
using FirebaseCloudMessaging::IPushDeepLinkTargets;
using UI::Views::Promotions::PromoHomeView;

// Gives null both when there is no windows controller, as before the scene is up, and when the
// controller returns no such window, so callers need a single null test.
template <class T>
T* GetWindow() {
    WindowsController* windows = WindowsController::Instance.Get();
    return windows ? windows->GetWindow<T>() : nullptr;
}

// An empty optional means that the controller or its data is not there yet. That differs from data
// that is present but holds no promotions, which comes back as a filled optional.
template <class Controller>
std::optional<IPushDeepLinkTargets::SpecialPromotions> PromotionsOf(Controller* controller) {
    if (!controller || !controller->Data) return std::nullopt;
    return controller->Data->SpecialPromotions;
}

class PushDeepLinkTargets : public Engine::Component, public IPushDeepLinkTargets {
public:
    // Provide and Withdraw are a pair: without the withdrawal in OnDestroy the service would keep
    // pointing at a destroyed component.
    void Awake() override { Engine::Service<IPushDeepLinkTargets>::Provide(this); }
    void OnDestroy() override { Engine::Service<IPushDeepLinkTargets>::Withdraw(this); }

    // The window is returned so that the caller can follow what was opened; null means nothing was
    // opened. The other methods that open a window keep the same contract.
    Window* OpenCatalog(std::shared_ptr<Catalog> catalog) override {
        auto* window = GetWindow<UI::Windows::CatalogViewWindow>();
        if (window) window->Open(std::move(catalog));
        return window;
    }

    Window* OpenRetailerOffers(std::shared_ptr<Retailer> retailer,
                               const std::vector<std::shared_ptr<Offer>>& offers) override {
        auto* window = GetWindow<UI::Windows::ListOffersWindow>();
        if (window) window->Open(std::move(retailer), offers, true);
        return window;
    }

    Window* OpenOffer(std::shared_ptr<Retailer> retailer, std::shared_ptr<Offer> offer) override {
        auto* window = GetWindow<UI::Windows::OfferWindow>();
        if (window) window->Open(std::move(retailer), std::move(offer), true);
        return window;
    }

    // Goes to the view through the module's menu first and refreshes the store afterwards, on the
    // view that the menu actually opened. Null means that the menu could not go there or that the
    // opened view has another type; in the second case the navigation has already happened.
    Engine::Component* ShowStoreInAllStores(Module& module, std::shared_ptr<RetailerStore> store) override {
        using UI::Views::WorkingHours::WorkingHoursHomeView_AllView;
        View* opened = nullptr;
        if (!module.TryGotoMenuView<WorkingHoursHomeView_AllView>(opened)) return nullptr;
        auto* all = dynamic_cast<WorkingHoursHomeView_AllView*>(opened);
        if (all) all->RefreshStore(std::move(store), true);
        return all;
    }

    Window* OpenStoreDetails(std::shared_ptr<RetailerStore> store, bool showSundayOnly) override {
        auto* window = GetWindow<UI::Windows::WorkingHoursRetailerStoreDetailsWindow>();
        if (window) window->Open(std::move(store), showSundayOnly, true);
        return window;
    }

    // Takes the component that ShowStoreInAllStores returned. One of any other type is ignored.
    void StartAllStoresBanner(Engine::Component& allStores) override {
        if (auto* all = dynamic_cast<UI::Views::WorkingHours::WorkingHoursHomeView_AllView*>(&allStores)) all->ForceStartBanner();
    }

    // Separates a missing view from a view without search filters, so the caller can tell which of
    // the two is absent before it sorts or searches.
    PromotionsHome FindPromotionsHome(Module& module) override {
        PromoHomeView* home = module.GetView<PromoHomeView>();
        if (!home) return PromotionsHome::NoView;
        return home->SearchFilters() ? PromotionsHome::Found : PromotionsHome::NoSearchFilters;
    }

    // The menu route is tried first. When it fails, the view is opened directly if the module has
    // it, which reaches a promotions home that the menu does not lead to.
    void GoToPromotionsHome(Module& module) override {
        View* opened = nullptr;
        if (!module.TryGotoMenuView<PromoHomeView>(opened))
            if (PromoHomeView* home = module.GetView<PromoHomeView>()) module.OpenView(home);
    }

    // Does nothing when the view or its filters are missing, and reports nothing either;
    // FindPromotionsHome is the way to learn that beforehand.
    void SetPromotionsSortBySale(Module& module, bool sortBySale) override {
        PromoHomeView* home = module.GetView<PromoHomeView>();
        auto* filters = home ? home->SearchFilters() : nullptr;
        if (!filters) return;
        if (sortBySale) filters->OverrideEnableSort();
        else filters->OverrideDisableSort();
    }

    void SubmitPromotionsSearch(Module& module, const std::string& text) override {
        PromoHomeView* home = module.GetView<PromoHomeView>();
        auto* filters = home ? home->SearchFilters() : nullptr;
        // The chain runs from view to filters to search bar, and a null at any step drops the
        // text.
        if (auto* bar = filters ? filters->SearchBar() : nullptr) bar->OverrideSearchInputFieldSubmit(text);
    }

    // The result is typed as a plain View, which OpenTopOffers casts back to the offers home.
    View* FindOffersHome(Module& module) override { return module.GetView<UI::Views::Offers::OffersHomeView>(); }

    void OpenTopOffers(View& offersHome) override {
        if (auto* home = dynamic_cast<UI::Views::Offers::OffersHomeView*>(&offersHome)) home->OverrideOpenTopOffers();
    }

    // Tags are compared exactly, case included, and an unknown tag gives the same empty optional
    // as a module whose data is not there yet. A new module with special promotions needs its own
    // branch here.
    std::optional<SpecialPromotions> SpecialPromotionsOf(const std::string& moduleTag) override {
        if (moduleTag == "promotions_module")
            return PromotionsOf(UI::Views::Promotions::PromotionsController::Instance.Get());
        if (moduleTag == "invoices_module")
            return PromotionsOf(UI::Views::InvoicesAndGuaranteesModule::InvoicesController::Instance.Get());
        if (moduleTag == "offers_module") return PromotionsOf(UI::Views::Offers::OffersController::Instance.Get());
        if (moduleTag == "catalogs_module") return PromotionsOf(UI::Views::Catalogs::CatalogsController::Instance.Get());
        if (moduleTag == "working_hours_module")
            return PromotionsOf(UI::Views::WorkingHours::WorkingHoursController::Instance.Get());
        if (moduleTag == "loyalty_module") return PromotionsOf(UI::Views::Loyalty::LoyaltyController::Instance.Get());
        return std::nullopt;
    }

    Window* OpenPromotionBanner(std::shared_ptr<SpecialPromotion> promotion) override {
        auto* window = GetWindow<UI::Windows::PromotionBannerWindow>();
        if (window) window->Open(std::move(promotion), true);
        return window;
    }
};

}  // namespace

void AddPushDeepLinksToMainScene(MainSceneParts& parts) {
    // Only queues the work: the object is created when the scene runs its service callbacks,
    // because the parent object in `context` does not exist for this function.
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject::Create("PushDeepLinks", context.servicesObject)->AddComponent<PushDeepLinkTargets>();
    });
}

}  // namespace Orvalis::App
