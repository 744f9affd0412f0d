/*
 * Feeds entries to a list adapter, steps the frame driver and checks which rows exist, what they
 * show and how high they are. SetItems only queues the visible rows; the frames that follow bind
 * them from the top, up to _maxItemsToUpdatePerFrame each. Tests therefore step the driver before
 * they read a row, and their step counts rely on the fixture's pace of one row per frame.
 * MakeStartedList gives an adapter that is ready for use, while one from MakeList starts with the
 * next frame, which leaves room to change settings first.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets/Scrollbar.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/lists/ListFixture.hpp"

using namespace Testing;
using Lists::MyListItemModel;
using Models::LoyaltyGeneralType;

namespace {

class BasicListAdapterTest : public ListFixture {};

std::shared_ptr<Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData> MakeRetailerData() {
    auto retailer = std::make_shared<Models::Retailer>();
    retailer->Id = 7;
    retailer->Name = "Retailer";
    return std::make_shared<Orvalis::UI::Windows::OffersRetailersFilterWindow::RetailerData>(retailer, true);
}

// Most cases fill two kinds that are neighbours in the order of precedence, so each pair fixes one
// link of the chain: promotion, letter, product, retailer data, offer group, catalogue group,
// provider, invoice, add-card row. An entry with both a product and retailer data, for example,
// must show the product.
TEST_F(BasicListAdapterTest, TheFirstKindThatHoldsDecidesWhatARowShows) {
    using Group = Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO::Group;
    using OfferGroup = Orvalis::UI::Views::Offers::OffersData_ClientDTO::Group;
    auto banner = std::vector<std::shared_ptr<Models::SpecialPromotion>>{std::make_shared<Models::SpecialPromotion>()};
    auto product = MakeProduct(1);
    auto retailerData = MakeRetailerData();
    auto offerGroup = std::make_shared<OfferGroup>();
    auto catalogGroup = std::make_shared<Group>();
    catalogGroup->Retailer = std::make_shared<Models::Retailer>();
    auto provider = std::make_shared<Models::LoyaltyProvider>();
    Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice invoice;
    invoice.Id = "2f1c";
    Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice blankInvoice;
    blankInvoice.Id = "   ";

    struct Case {
        const char* what;
        bool hasPromotion;
        MyListItemModel entry;
        const char* shown;
    };
    // Takes a function that sets just the fields a case is about, so everything else keeps the
    // defaults of a new entry.
    auto entry = [](auto fill) {
        MyListItemModel m;
        m.Index = 0;
        fill(m);
        return m;
    };
    // The order matters because one list serves all cases. Those that expect an empty row follow a
    // case that showed something, so they also prove that the earlier control was hidden again.
    std::vector<Case> cases = {
        {"banner before a letter", true, entry([&](auto& m) { m.SpecialPromotions = banner; m.AlphabetLetter = "A"; }), "Promotion"},
        {"letter before a product", true, entry([&](auto& m) { m.AlphabetLetter = "A"; m.Product = product; }), "Letter"},
        {"product before retailer data", false, entry([&](auto& m) { m.Product = product; m.RetailerData = retailerData; }), "Product"},
        {"retailer data before an offer group", false, entry([&](auto& m) { m.RetailerData = retailerData; m.OfferGroup = offerGroup; }), "Retailer"},
        {"offer group before a catalogue group", false, entry([&](auto& m) { m.OfferGroup = offerGroup; m.CatalogGroup = catalogGroup; }), "OfferGroup"},
        {"no kind after a shown one: an empty row", false, entry([](auto&) {}), ""},
        {"catalogue group before a provider", false, entry([&](auto& m) { m.CatalogGroup = catalogGroup; m.LoyaltyProvider = provider; }), "Catalog"},
        {"provider before an invoice", false, entry([&](auto& m) { m.LoyaltyProvider = provider; m.Invoice = invoice; }), "Provider"},
        {"invoice before an add-card row", false, entry([&](auto& m) { m.Invoice = invoice; m.CustomCardType = LoyaltyGeneralType::App; }), "Invoice"},
        {"an invoice id of blanks is no invoice", false, entry([&](auto& m) { m.Invoice = blankInvoice; m.CustomCardType = LoyaltyGeneralType::PhysicalCard; }), "AddCustom"},
        {"banners where the container shows none: an empty row", false, entry([&](auto& m) { m.SpecialPromotions = banner; }), ""},
        {"an add-card row asked for with Undefined", false, entry([](auto& m) { m.CustomCardType = LoyaltyGeneralType::Undefined; }), "AddCustom"},
        {"a new entry is of no kind", false, MyListItemModel(), ""},
    };
    MakeStartedList();
    for (const Case& c : cases) {
        // Banners count only while the container allows them: the same banner list shows
        // "Promotion" with true and an empty row with false. The flag is set before the entry, so
        // the binding sees the right value.
        scrollView->hasPromotion = c.hasPromotion;
        adapter->SetItems({c.entry});
        driver->Step(2);
        EXPECT_EQ(ShownKindAt(0), c.shown) << c.what;
    }
    // What the controls were given.
    adapter->SetItems({entry([&](auto& m) { m.RetailerData = retailerData; })});
    driver->Step(1);
    EXPECT_EQ(ItemAt(0)->retailerToggleControl->Data(), retailerData) << "the row binds the window's own entry";
    // An unset card type differs from Undefined: the first gives no add-card row, the second does.
    EXPECT_FALSE(MyListItemModel().CustomCardType.has_value());
}

// With ten rows and three per frame the count goes 3, 6, 9, 10 and then stays, as the last turn
// takes the one row left. A limit of zero or below binds nothing.
TEST_F(BasicListAdapterTest, QueuedRowsAreBoundAFewPerFrameTopFirst) {
    struct Case {
        int perFrame;
        std::vector<int> boundAfterEachFrame;
    } cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
        {3, {3, 6, 9, 10, 10}},
        {0, {0, 0, 0}},
        {-1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh list, since rows bound in the previous one would spoil the
        // count.
        MakeStartedList();
        adapter->_maxItemsToUpdatePerFrame = c.perFrame;
        adapter->SetItems(ProductPage(10));
        EXPECT_EQ(RowsShowingTheirProduct(10), 0) << "nothing is bound in the frame of the call";
        EXPECT_EQ(adapter->QueuedRowCount(), 10);
        for (std::size_t frame = 0; frame < c.boundAfterEachFrame.size(); ++frame) {
            driver->Step(1);
            int bound = RowsShowingTheirProduct(10);
            EXPECT_EQ(bound, c.boundAfterEachFrame[frame]) << c.perFrame << " per frame, frame " << frame;
            // Top of the queue first: the bound rows are the first ones.
            for (int i = 0; i < bound; ++i) EXPECT_EQ(BoundProductAt(i), i);
        }
        // Removed at once rather than at the end of a frame, so the old list is gone before the
        // next case builds its own.
        Engine::DestroyImmediate(scrollView->Object());
    }
}

TEST_F(BasicListAdapterTest, WithoutTheQueueNothingIsBound) {
    MakeList();
    // Changed before the first frame, so the adapter already starts without the queue. Rows are
    // still created and counted as visible, but no other path fills them.
    adapter->_useQueuedItemUpdate = false;
    driver->Step(1);
    adapter->SetItems(ProductPage(10));
    driver->Step(5);
    EXPECT_EQ(RowsShowingTheirProduct(10), 0);
    EXPECT_EQ(adapter->QueuedRowCount(), 0);
    EXPECT_EQ(adapter->VisibleRowCount(), 10) << "the rows are there, only not filled";
}

// Both calls fall in the same frame, with product ids 0 to 9 and then 100 to 109. A row already
// waiting is not queued again, so ten turns empty the queue; and a row reads its entry when its
// turn comes, so it shows the newer one.
TEST_F(BasicListAdapterTest, ARowReboundBeforeItsTurnIsBoundOnceWithItsNewestEntry) {
    MakeStartedList();
    adapter->SetItems(ProductPage(10));
    adapter->SetItems(ProductPage(10, 100));
    EXPECT_EQ(adapter->QueuedRowCount(), 10) << "each row once";
    driver->Step(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(BoundProductAt(i), 100 + i);
    EXPECT_EQ(adapter->QueuedRowCount(), 0);
}

// Data does not exist until the adapter's first frame, so it is null right after the call. The
// four entries must be kept elsewhere and handed over at the start.
TEST_F(BasicListAdapterTest, ItemsSetBeforeTheAdapterStartsAreKeptUntilItStarts) {
    MakeList();
    adapter->SetItems(ProductPage(4));
    EXPECT_EQ(adapter->Data, nullptr);
    driver->Step(1);
    ASSERT_NE(adapter->Data, nullptr);
    EXPECT_EQ(adapter->Data->Count(), 4);
    driver->Step(4);
    EXPECT_EQ(RowsShowingTheirProduct(4), 4);
}

// Two frames bind products 0 and 1, and eight rows still wait when the list is cleared. If the
// queue survived, those turns would write products into rows that have gone back to the pool.
TEST_F(BasicListAdapterTest, ClearAllEmptiesTheQueueSoNoStaleRowBinds) {
    MakeStartedList();
    adapter->SetItems(ProductPage(10));
    driver->Step(2);
    ASSERT_EQ(RowsShowingTheirProduct(10), 2);
    adapter->CustomClearAll();
    EXPECT_EQ(adapter->QueuedRowCount(), 0);
    EXPECT_EQ(adapter->VisibleRowCount(), 0);
    EXPECT_EQ(adapter->Data->Count(), 0) << "the entries go with the rows";

    // The pooled rows were never given their entries afterwards.
    driver->Step(10);
    int boundLater = 0;
    // The argument true includes inactive objects, which pooled rows may be. Ids 0 and 1 are left
    // out of the count because those rows were bound before the clearing and may still hold their
    // products.
    for (auto* item : viewport->Object()->GetComponentsInChildren<Lists::ListItem>(true))
        if (item->productControl->Product() && item->productControl->Product()->Id >= 2) ++boundLater;
    EXPECT_EQ(boundLater, 0);

    // An empty list right after clearing must be harmless, and the adapter must still take new
    // entries afterwards.
    adapter->SetItems({});
    driver->Step(2);
    EXPECT_EQ(adapter->VisibleRowCount(), 0);
    EXPECT_EQ(adapter->GetItemsCount(), 0);

    adapter->SetItems(ProductPage(3, 50));
    driver->Step(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BoundProductAt(i), 50 + i);
}

// One row is bound before the adapter is disabled and nine wait. Five frames change nothing while
// it is off, and nine more after enabling finish the ten.
TEST_F(BasicListAdapterTest, ADisabledAdapterKeepsItsQueueForLater) {
    MakeStartedList();
    adapter->SetItems(ProductPage(10));
    driver->Step(1);
    adapter->SetEnabled(false);
    driver->Step(5);
    EXPECT_EQ(RowsShowingTheirProduct(10), 1);
    EXPECT_EQ(adapter->QueuedRowCount(), 9);
    adapter->SetEnabled(true);
    driver->Step(9);
    EXPECT_EQ(RowsShowingTheirProduct(10), 10);
}

// Binding a header changes its height from the default 100 to that of its text, so the layout
// shifts while the queue is still being worked off. Twelve frames give each of the twelve rows a
// turn.
TEST_F(BasicListAdapterTest, ALetterHeaderTakesTheHeightOfItsText) {
    MakeStartedList();
    auto page = ProductPage(12);
    page[0].Product = nullptr;
    page[0].AlphabetLetter = "A";
    page[5].Product = nullptr;
    page[5].AlphabetLetter = "B";
    adapter->SetItems(page);
    driver->Step(12);
    EXPECT_FLOAT_EQ(adapter->ItemSize(0), LETTER_HEIGHT);
    EXPECT_FLOAT_EQ(adapter->ItemSize(5), LETTER_HEIGHT);
    EXPECT_FLOAT_EQ(adapter->ItemSize(1), 100);
    EXPECT_EQ(ItemAt(0)->AlphabetLetterText->GetText(), "A");
    EXPECT_EQ(ShownKindAt(5), "Letter");
    // The rows below moved up; the two rows that came into view were bound too.
    auto* row1 = adapter->GetItemViewsHolderIfVisible(1)->Root();
    // The list's top edge is at y 1100, so row 1 begins one header height below it; had the header
    // kept its 100, this would be 1000.
    EXPECT_NEAR(row1->GetWorldCorners()[1].y, 1100 - LETTER_HEIGHT, 0.01);
    EXPECT_EQ(adapter->VisibleRowCount(), 12);
    EXPECT_EQ(BoundProductAt(11), 11);
}

// Setting up a carousel again would restart it under the user, so binding the same promotions a
// second time must leave both the control and its InitializeCount of 1 untouched.
TEST_F(BasicListAdapterTest, ABannerRowBoundAgainKeepsItsCarousel) {
    MakeStartedList(true);
    auto page = ProductPage(30);
    page[0].Product = nullptr;
    page[0].SpecialPromotions = {std::make_shared<Models::SpecialPromotion>(), std::make_shared<Models::SpecialPromotion>()};
    adapter->SetItems(page);
    driver->Step(12);
    auto* carousel = ItemAt(0)->promotionControl.Get();
    ASSERT_EQ(ShownKindAt(0), "Promotion");
    EXPECT_EQ(carousel->InitializeCount(), 1);

    adapter->SetItems(page);  // the next page arrives: every shown row is bound again
    driver->Step(12);
    EXPECT_EQ(ItemAt(0)->promotionControl.Get(), carousel);
    EXPECT_EQ(carousel->InitializeCount(), 1);

    // Scrolled away and back, every row object that shows the banner set it up once.
    adapter->SetNormalizedPosition(0);
    // Position 0 is the end of the list and 1 the top, so the banner row leaves the view and comes
    // back.
    driver->Step(12);
    adapter->SetNormalizedPosition(1);
    driver->Step(12);
    ASSERT_EQ(ShownKindAt(0), "Promotion");
    // After scrolling, another pooled row object may show the banner, so each one is checked,
    // inactive ones included. Objects that never showed it have a count of 0, hence "at most one".
    for (auto* item : viewport->Object()->GetComponentsInChildren<Lists::ListItem>(true))
        EXPECT_LE(item->promotionControl->InitializeCount(), 1);
}

// The two waits bracket the delay: nothing is added at 0.45 s, and by 0.55 s the three
// placeholders have joined the two products.
TEST_F(BasicListAdapterTest, PlaceholdersArriveHalfASecondAfterTheyAreAskedFor) {
    MakeStartedList();
    adapter->SetItems(ProductPage(2));
    adapter->RetrieveDataAndUpdate(3);
    driver->RunFor(0.45);
    EXPECT_EQ(adapter->Data->Count(), 2);
    driver->RunFor(0.1);
    EXPECT_EQ(adapter->Data->Count(), 5);
    EXPECT_EQ(adapter->GetItemsCount(), 5);

    // Inserting and removing change Data within the call. The ids 0, 1 and three placeholders
    // become 0, 70, 71, 1 and the placeholders; removing three from the front leaves four entries,
    // with product 1 first.
    adapter->AddItemsAt(1, ProductPage(2, 70));
    EXPECT_EQ((*adapter->Data)[1].Product->Id, 70);
    adapter->RemoveItemsFrom(0, 3);
    EXPECT_EQ(adapter->Data->Count(), 4);
    EXPECT_EQ(adapter->GetItemsCount(), 4);
    EXPECT_EQ((*adapter->Data)[0].Product->Id, 1);
}

TEST_F(BasicListAdapterTest, TheContainerSwitchesTheLoadingIndicator) {
    MakeStartedList();
    scrollView->EnableLoadingIndicator(true);  // none set: nothing happens
    auto* spinner = Engine::RectTransform::Create("Spinner", scrollView->Object());
    scrollView->loadingIndicator = spinner->Object()->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
    // Switched off first, so that the later switch to on is a visible change and not just the
    // state the object began with.
    scrollView->EnableLoadingIndicator(false);
    EXPECT_FALSE(spinner->Object()->ActiveSelf());
    scrollView->EnableLoadingIndicator(true);
    EXPECT_TRUE(spinner->Object()->ActiveSelf());
    EXPECT_EQ(adapter->svControl.Get(), scrollView) << "found above the adapter when it was created";
    EXPECT_EQ(scrollView->BasicListAdapter(), adapter);
}

// Without a scrollbar the event must pass without effect. With one, the first colour of the pair
// goes to the bar's target graphic, and the second is not used for it.
TEST_F(BasicListAdapterTest, TheListsScrollbarTakesTheModuleColour) {
    MakeStartedList();
    scrollView->OnAppearanceChangedEventHandler({Engine::Color::Red(), Engine::Color::Black()});  // no scrollbar: nothing

    // A second list is built because the scrollbar has to be in the adapter's parameters before
    // its first frame.
    MakeList();
    Engine::Image* track = PlaceImage("Bar", CanvasObject(), {510, 100, 20, 1000});
    auto* bar = track->Object()->AddComponent<Engine::Scrollbar>();
    bar->SetTargetGraphic(track);
    adapter->parameters.scrollbar = bar;
    driver->Step(1);
    scrollView->OnAppearanceChangedEventHandler({Engine::Color(0, 0.5f, 1, 1), Engine::Color::Black()});
    EXPECT_EQ(track->GetColor(), Engine::Color(0, 0.5f, 1, 1));
}

}  // namespace
