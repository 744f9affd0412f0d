#pragma once
// The component on a recycling-list row resource: one control per row kind, each of which a
// given row resource may lack. It hides all but one and binds that one.
#include <memory>
#include <string>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "modules/lists/MyListItemModel.hpp"

namespace Engine {
class Text;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
class ProductControl;
}  // namespace Orvalis::UI::Controls
namespace Orvalis::Controls {
class OfferGroupControl;
class CatalogGroupControl;
}  // namespace Orvalis::Controls
namespace Orvalis::UI::Views::Loyalty {
class LoyaltyProviderAddCustomControl;
class LoyaltyProviderControl;
}  // namespace Orvalis::UI::Views::Loyalty
namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {
class InvoiceControl;
}
class RetailerToggleControl;

namespace Nimbrel::UI::Lists {

class BasicListAdapter;

class ListItem : public Engine::Component {
public:
    // Set on the row resource, in this order.
    Engine::Ref<Engine::Text> AlphabetLetterText;
    Engine::Ref<Orvalis::UI::Controls::PromotionControl> promotionControl;
    Engine::Ref<Orvalis::UI::Controls::ProductControl> productControl;
    Engine::Ref<Orvalis::Controls::OfferGroupControl> offerGroupControl;
    Engine::Ref<Orvalis::UI::Views::Loyalty::LoyaltyProviderAddCustomControl> loyaltyProviderAddCustomCardControl;
    Engine::Ref<Orvalis::UI::Views::Loyalty::LoyaltyProviderControl> loyaltyProviderControl;
    Engine::Ref<Orvalis::Controls::CatalogGroupControl> catalogGroupControl;
    Engine::Ref<::RetailerToggleControl> retailerToggleControl;
    Engine::Ref<Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceControl> invoiceControl;

    // Deactivates each control the row has, in field order.
    void HideAll();

    // Each shows its kind's control alone and binds it; it returns that control, or null when
    // the row resource has none (the row then shows nothing).
    Engine::Text* InitializeAsAlphabetLetter(const std::string& text, BasicListAdapter* listAdapter, int index);
    Orvalis::UI::Controls::PromotionControl* InitializeAsPromotion(
        const std::vector<std::shared_ptr<Orvalis::Database::Models::SpecialPromotion>>& specialPromotions);
    Orvalis::UI::Controls::ProductControl* InitializeAsProduct(std::shared_ptr<Orvalis::Database::Models::Product> product);
    Orvalis::Controls::OfferGroupControl* InitializeAsOfferGroup(
        std::shared_ptr<Orvalis::UI::Views::Offers::OffersData_ClientDTO::Group> offerGroup);
    Orvalis::UI::Views::Loyalty::LoyaltyProviderControl* InitializeAsLoyaltyProvider(
        std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> loyaltyProvider,
        Orvalis::Database::Models::LoyaltyGeneralType type);
    Orvalis::UI::Views::Loyalty::LoyaltyProviderAddCustomControl* InitializeAsLoyaltyProvider_CustomCard(
        Orvalis::Database::Models::LoyaltyGeneralType type);
    Orvalis::Controls::CatalogGroupControl* InitializeAsCatalogGroup(
        std::shared_ptr<Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO::Group> catalogGroup);
    // The entry's own object, so that the row binds what the filter window keeps.
    ::RetailerToggleControl* InitializeAsRetailerToggleControl(
        std::shared_ptr<Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData> retailerData);
    Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceControl* InitializeAsInvoiceControl(
        Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice invoice);
};

}  // namespace Nimbrel::UI::Lists
