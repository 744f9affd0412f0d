#pragma once
// The module screens that push messages deep-link into. They belong to the modules above this
// layer, so the app serves this interface (Engine::Service) and the push manager reaches them
// only through it. Every call that opens something hands back what it opened (or null), so
// that a later step of the same chain can tell whether it is still there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Component;
}
namespace Nimbrel::UI::Views {
class View;
class Window;
}  // namespace Nimbrel::UI::Views
namespace Orvalis::ApplicationManagement::Modules {
class Module;
}
namespace Orvalis::Database::Models {
class Catalog;
class Offer;
class Retailer;
class RetailerStore;
class SpecialPromotion;
}  // namespace Orvalis::Database::Models

namespace Orvalis::FirebaseCloudMessaging {

class IPushDeepLinkTargets {
public:
    using Module = ApplicationManagement::Modules::Module;
    using View = Nimbrel::UI::Views::View;
    using Window = Nimbrel::UI::Views::Window;
    using Catalog = Database::Models::Catalog;
    using Offer = Database::Models::Offer;
    using Retailer = Database::Models::Retailer;
    using RetailerStore = Database::Models::RetailerStore;
    using SpecialPromotion = Database::Models::SpecialPromotion;
    using SpecialPromotions = std::vector<std::shared_ptr<SpecialPromotion>>;

    enum class PromotionsHome { Found, NoView, NoSearchFilters };

    virtual ~IPushDeepLinkTargets() = default;

    // The catalogue viewer window showing `catalog`.
    virtual Window* OpenCatalog(std::shared_ptr<Catalog> catalog) = 0;

    // The list of one retailer's offers, and one offer's window.
    virtual Window* OpenRetailerOffers(std::shared_ptr<Retailer> retailer,
                                       const std::vector<std::shared_ptr<Offer>>& offers) = 0;
    virtual Window* OpenOffer(std::shared_ptr<Retailer> retailer, std::shared_ptr<Offer> offer) = 0;

    // The working-hours module's all-stores view brought forward and centred on `store`: the
    // component whose life the rest of the chain depends on (the view), or null.
    virtual Engine::Component* ShowStoreInAllStores(Module& module, std::shared_ptr<RetailerStore> store) = 0;
    virtual Window* OpenStoreDetails(std::shared_ptr<RetailerStore> store, bool showSundayOnly) = 0;
    // Restarts the banner carousel of what ShowStoreInAllStores handed back.
    virtual void StartAllStoresBanner(Engine::Component& allStores) = 0;

    // The promotions module's home view and its search filters.
    virtual PromotionsHome FindPromotionsHome(Module& module) = 0;
    virtual void GoToPromotionsHome(Module& module) = 0;
    virtual void SetPromotionsSortBySale(Module& module, bool sortBySale) = 0;
    virtual void SubmitPromotionsSearch(Module& module, const std::string& text) = 0;

    // The offers module's home view, and switching it to its top offers.
    virtual View* FindOffersHome(Module& module) = 0;
    virtual void OpenTopOffers(View& offersHome) = 0;

    // The special promotions of the module with this tag, when its controller has its data.
    virtual std::optional<SpecialPromotions> SpecialPromotionsOf(const std::string& moduleTag) = 0;
    virtual Window* OpenPromotionBanner(std::shared_ptr<SpecialPromotion> promotion) = 0;
};

}  // namespace Orvalis::FirebaseCloudMessaging
