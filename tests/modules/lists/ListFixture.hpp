/*
 * Sets up a list that a test can fill and read back: a row resource registered under one key,
 * product models to put in it, and a fixture that wires container, viewport, scroll area and
 * adapter together. MakeList or MakeStartedList must run before the query helpers, which go
 * straight through the adapter pointer it fills in. The helpers look at the rows the adapter holds
 * and tell which kind of child is active and which product is bound. Resources are registered
 * through static calls outside the fixture, so it clears them at both ends of its life.
 */
#pragma once
// A recycling list of the app as a screen holds it: a container (ProductScrollViewControl)
// with a 400 x 1000 scrolling viewport and its BasicListAdapter, over a row resource that has
// every kind's control. Rows are 100 high, so ten rows are in view.
#include <memory>
#include <string>
#include <vector>

#include "data/models/LoyaltyProvider.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/controls/RetailerToggleControl.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"

namespace Testing {

// The constructor registers the row builder under this key and MakeList gives the same key to the
// adapter; the two must agree.
inline const std::string LIST_ROW = "Tests/ListRow";
constexpr float LETTER_HEIGHT = 40;

namespace Lists = Nimbrel::UI::Lists;
namespace Models = Orvalis::Database::Models;

// The row resource: one child object per kind, named after it.
inline Engine::SceneObject* BuildListRow(Engine::SceneObject* parent) {
    auto* root = Engine::RectTransform::Create("Row", parent);
    root->SetSizeDelta({400, 100});
    auto* item = root->Object()->AddComponent<Lists::ListItem>();
    // Anchors from corner to corner with a zero size delta stretch a child over the whole row, so
    // the kinds lie on top of one another. Nothing here switches them off; a row shows one kind
    // only after other code has deactivated the rest.
    auto child = [&](const std::string& name) {
        auto* rect = Engine::RectTransform::Create(name, root->Object());
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect->Object();
    };
    // The letter is a child of the row like the kinds, so ShownKind counts it too: a letter and a
    // product active together would fail its check.
    auto* letter = Engine::RectTransform::Create("Letter", root->Object());
    letter->SetSizeDelta({400, LETTER_HEIGHT});
    item->AlphabetLetterText = letter->Object()->AddComponent<Engine::Text>();
    item->promotionControl = child("Promotion")->AddComponent<Orvalis::UI::Controls::PromotionControl>();
    item->productControl = child("Product")->AddComponent<Orvalis::UI::Controls::ProductControl>();
    item->offerGroupControl = child("OfferGroup")->AddComponent<Orvalis::Controls::OfferGroupControl>();
    item->loyaltyProviderAddCustomCardControl =
        child("AddCustom")->AddComponent<Orvalis::UI::Views::Loyalty::LoyaltyProviderAddCustomControl>();
    item->loyaltyProviderControl = child("Provider")->AddComponent<Orvalis::UI::Views::Loyalty::LoyaltyProviderControl>();
    item->catalogGroupControl = child("Catalog")->AddComponent<Orvalis::Controls::CatalogGroupControl>();
    item->retailerToggleControl = child("Retailer")->AddComponent<RetailerToggleControl>();
    auto* invoice = child("Invoice")->AddComponent<Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceControl>();
    invoice->titleText = invoice->Object()->AddComponent<Engine::Text>();
    item->invoiceControl = invoice;
    return root->Object();
}

inline std::shared_ptr<Models::Product> MakeProduct(int id) {
    auto product = std::make_shared<Models::Product>();
    product->Id = id;
    product->Name = "Product " + std::to_string(id);
    return product;
}

// Index restarts at 0 in each page while the ids go on from firstId: ProductPage(3, 10) gives ids
// 10, 11, 12 with Index 0, 1, 2.
inline std::vector<Lists::MyListItemModel> ProductPage(int count, int firstId = 0) {
    std::vector<Lists::MyListItemModel> page(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        page[static_cast<std::size_t>(i)].Product = MakeProduct(firstId + i);
        page[static_cast<std::size_t>(i)].Index = i;
    }
    return page;
}

class ListFixture : public InputFixture {
protected:
    ListFixture() {
        Engine::Resources::Clear();
        Engine::Resources::RegisterScreen(LIST_ROW, BuildListRow);
    }
    ~ListFixture() override { Engine::Resources::Clear(); }

    // The container and its list, not yet started (the next frame starts them).
    Lists::BasicListAdapter* MakeList(bool hasPromotion = false) {
        auto* container = Place("Container", CanvasObject(), {100, 100, 400, 1000});
        scrollView = container->Object()->AddComponent<Lists::ProductScrollViewControl>();
        // Set before any frame runs, so that the flag is in place when the container starts.
        scrollView->hasPromotion = hasPromotion;
        viewport = PlaceImage("List", container->Object(), {0, 0, 400, 1000});
        scroll = viewport->Object()->AddComponent<Engine::ScrollRect>();
        scroll->SetContent(Engine::RectTransform::Create("Content", viewport->Object()));
        adapter = viewport->Object()->AddComponent<Lists::BasicListAdapter>();
        adapter->parameters.rowResource = LIST_ROW;
        scrollView->basicListAdapter = adapter;
        return adapter;
    }
    Lists::BasicListAdapter* MakeStartedList(bool hasPromotion = false) {
        MakeList(hasPromotion);
        driver->Step(1);
        return adapter;
    }

    // Null when the adapter has no visible holder for the index, which is the normal case for a
    // row scrolled out of view.
    Lists::ListItem* ItemAt(int index) const {
        auto* holder = adapter->GetItemViewsHolderIfVisible(index);
        return holder ? holder->ListItem.Get() : nullptr;
    }
    // The one kind a row shows ("" when it shows none).
    static std::string ShownKind(const Lists::ListItem* item) {
        // Reads the child's own active flag, so a hidden list above the row makes no difference.
        // With two active children the expectation fails, the loop goes on and the last name is
        // returned.
        std::string shown;
        for (Engine::SceneObject* child : item->Object()->Children()) {
            if (!child->ActiveSelf()) continue;
            EXPECT_TRUE(shown.empty()) << "two kinds shown at once: " << shown << " and " << child->Name();
            shown = child->Name();
        }
        return shown;
    }
    std::string ShownKindAt(int index) const {
        const Lists::ListItem* item = ItemAt(index);
        return item ? ShownKind(item) : "<no row>";
    }
    // The product a row's product control was last bound to (-1 for none).
    int BoundProductAt(int index) const {
        const Lists::ListItem* item = ItemAt(index);
        if (!item || !item->productControl || !item->productControl->Product()) return -1;
        return item->productControl->Product()->Id;
    }
    // Works for lists whose product ids equal their positions, as pages with firstId 0 give. The
    // kind is checked as well because a recycled row can keep an old product binding while it
    // shows something else; rows out of view do not count.
    int RowsShowingTheirProduct(int count) const {
        int bound = 0;
        for (int i = 0; i < count; ++i)
            if (BoundProductAt(i) == i && ShownKindAt(i) == "Product") ++bound;
        return bound;
    }

    Lists::ProductScrollViewControl* scrollView = nullptr;
    Engine::Image* viewport = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Lists::BasicListAdapter* adapter = nullptr;
};

}  // namespace Testing
