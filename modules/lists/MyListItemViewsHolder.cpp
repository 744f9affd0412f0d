/*
 * Turns a list entry into what its row shows. Collecting the views finds the row's ListItem once.
 * Each later bind reads Model and the banner flag, so both must be set before CustomInitialize
 * runs.
 */
#include "modules/lists/MyListItemViewsHolder.hpp"

#include "engine/ui/RectTransform.hpp"
#include "modules/lists/ListItem.hpp"

namespace Nimbrel::UI::Lists {

void MyListItemViewsHolder::CollectViews() {
    RowViewsHolder::CollectViews();
    // Runs after the base class has collected its views. Without a root the reference stays as it
    // was.
    if (Engine::RectTransform* rect = Root()) ListItem = rect->Object()->GetComponent<Nimbrel::UI::Lists::ListItem>();
}

// An entry with both a letter and a product shows as a header, because the letter is tested first.
// Special promotions alone never make a banner; the flag does.
void MyListItemViewsHolder::CustomInitialize(BasicListAdapter* adapter) {
    Nimbrel::UI::Lists::ListItem* item = ListItem.Get();
    if (!item) return;
    // The first test that holds decides.
    if (InitializeAsPromotion)
        item->InitializeAsPromotion(Model.SpecialPromotions);
    else if (Model.AlphabetLetter)
        item->InitializeAsAlphabetLetter(*Model.AlphabetLetter, adapter, Model.Index);
    else if (Model.Product)
        item->InitializeAsProduct(Model.Product);
    else if (Model.RetailerData)
        item->InitializeAsRetailerToggleControl(Model.RetailerData);
    else if (Model.OfferGroup)
        item->InitializeAsOfferGroup(Model.OfferGroup);
    else if (Model.CatalogGroup)
        item->InitializeAsCatalogGroup(Model.CatalogGroup);
    else if (Model.LoyaltyProvider)
        item->InitializeAsLoyaltyProvider(Model.LoyaltyProvider, Model.LoyaltyProviderType);
    else if (Model.Invoice.IsValid())
        item->InitializeAsInvoiceControl(Model.Invoice);
    else if (Model.CustomCardType)
        item->InitializeAsLoyaltyProvider_CustomCard(*Model.CustomCardType);
    else
        item->HideAll();  // an entry of no kind: an empty row, not what the row showed before
}

}  // namespace Nimbrel::UI::Lists
