/*
 * Lets one recycled row object stand for any of several kinds of list entry. The row carries a
 * control per kind, and each InitializeAs method hides them all, shows the one it needs and hands
 * it the entry's data. The shown control is returned so that the caller can work on it further;
 * null means the row has no such control, and the row is then left with all its controls hidden.
 */
#include "modules/lists/ListItem.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/controls/RetailerToggleControl.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"

namespace Nimbrel::UI::Lists {

namespace {

// A control the row does not have is passed over, so a row may carry only some of the kinds.
template <class T>
void Hide(const Engine::Ref<T>& control) {
    if (T* c = control.Get()) c->Object()->SetActive(false);
}

// Shows the control alone; null when the row has none.
template <class T>
T* ShowAlone(ListItem& item, const Engine::Ref<T>& control) {
    // Hiding comes first because a recycled row may still show another kind. The wanted control is
    // switched off here too and on again below, even when the row keeps its kind.
    item.HideAll();
    T* c = control.Get();
    if (c) c->Object()->SetActive(true);
    return c;
}

}  // namespace

// Every control that an InitializeAs method can show has to be listed here; one left out would
// stay visible beside the next kind the row takes on.
void ListItem::HideAll() {
    Hide(AlphabetLetterText);
    Hide(promotionControl);
    Hide(productControl);
    Hide(offerGroupControl);
    Hide(loyaltyProviderAddCustomCardControl);
    Hide(loyaltyProviderControl);
    Hide(catalogGroupControl);
    Hide(retailerToggleControl);
    Hide(invoiceControl);
}

// The index is the entry's place in the adapter's list and must be the one this row is bound to,
// since the size change is requested for that index. Without an adapter the text is set and the
// row keeps its size.
Engine::Text* ListItem::InitializeAsAlphabetLetter(const std::string& text, BasicListAdapter* listAdapter, int index) {
    Engine::Text* letter = ShowAlone(*this, AlphabetLetterText);
    if (!letter) return nullptr;
    letter->SetText(text);
    // The header row takes the height of its text.
    if (listAdapter) {
        // Read after the text is set, as the height is meant to follow the new text.
        float height = letter->GetRectTransform()->GetRect().height;
        listAdapter->RequestChangeItemSizeAndUpdateLayout(index, height, false, true, false, true);
    }
    return letter;
}

// The promotions are used only at the control's first initialisation. A later call shows the
// control again with what it already holds, whatever list is passed.
Orvalis::UI::Controls::PromotionControl* ListItem::InitializeAsPromotion(
    const std::vector<std::shared_ptr<Orvalis::Database::Models::SpecialPromotion>>& specialPromotions) {
    auto* control = ShowAlone(*this, promotionControl);
    // A recycled banner row keeps its carousel position and timer.
    if (control && !control->IsInitialized()) control->Initialize(specialPromotions, 0);
    return control;
}

// Unlike the promotion row, this one is initialised at every call, because a recycled control
// still holds the previous entry's product. The same goes for the kinds below.
Orvalis::UI::Controls::ProductControl* ListItem::InitializeAsProduct(
    std::shared_ptr<Orvalis::Database::Models::Product> product) {
    auto* control = ShowAlone(*this, productControl);
    if (control)
        control->Initialize(std::move(product), nullptr, Orvalis::UI::Controls::ProductControl::DisplayStyle::Default);
    return control;
}

Orvalis::Controls::OfferGroupControl* ListItem::InitializeAsOfferGroup(
    std::shared_ptr<Orvalis::UI::Views::Offers::OffersData_ClientDTO::Group> offerGroup) {
    auto* control = ShowAlone(*this, offerGroupControl);
    if (control) control->Initialize(std::move(offerGroup), std::nullopt);
    return control;
}

// The type comes from the caller and is passed on beside the provider, not read from it.
Orvalis::UI::Views::Loyalty::LoyaltyProviderControl* ListItem::InitializeAsLoyaltyProvider(
    std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> loyaltyProvider,
    Orvalis::Database::Models::LoyaltyGeneralType type) {
    auto* control = ShowAlone(*this, loyaltyProviderControl);
    if (control) control->Initialize(std::move(loyaltyProvider), type);
    return control;
}

// This row stands for no stored provider, so the type is all it is given.
Orvalis::UI::Views::Loyalty::LoyaltyProviderAddCustomControl* ListItem::InitializeAsLoyaltyProvider_CustomCard(
    Orvalis::Database::Models::LoyaltyGeneralType type) {
    auto* control = ShowAlone(*this, loyaltyProviderAddCustomCardControl);
    if (control) control->Initialize(type);
    return control;
}

Orvalis::Controls::CatalogGroupControl* ListItem::InitializeAsCatalogGroup(
    std::shared_ptr<Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO::Group> catalogGroup) {
    auto* control = ShowAlone(*this, catalogGroupControl);
    if (control) control->Initialize(std::move(catalogGroup));
    return control;
}

::RetailerToggleControl* ListItem::InitializeAsRetailerToggleControl(
    std::shared_ptr<Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData> retailerData) {
    auto* control = ShowAlone(*this, retailerToggleControl);
    if (control) control->Initialize(std::move(retailerData));
    return control;
}

// The invoice comes by value and is moved on, so the row does not depend on the caller's record
// staying alive.
Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceControl* ListItem::InitializeAsInvoiceControl(
    Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice invoice) {
    auto* control = ShowAlone(*this, invoiceControl);
    if (control) control->Initialize(std::move(invoice));
    return control;
}

}  // namespace Nimbrel::UI::Lists
