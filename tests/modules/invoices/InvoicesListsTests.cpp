// The invoices module's home view, its one list view for invoices and guarantees, the filter
// bar (search, ordering window, reset), the search view and the rows, on the app's main scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/MultiStateToggleControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "modules/invoices/controls/InvoiceListFiltersControl.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/views/InvoicesHomeView.hpp"
#include "modules/invoices/views/InvoicesHomeView_List.hpp"
#include "modules/invoices/views/InvoicesSearchView.hpp"
#include "modules/invoices/windows/Invoices_EditInvoiceWindow.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "modules/invoices/windows/Invoices_OrderingFilterWindow.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::UI::Windows::Invoices_OrderingFilterWindow;
using Orvalis::User::InvoicesDataManager;
using namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule;
using Type = InvoiceOrderingFilterType;
using State = InvoiceOrderingFilterState;

// Looks the text up in the language in use, so expectations do not depend on a translation. It
// needs the controller's instance, so call it only once the app is open.
std::string Localized(const char* entry) {
    return LocalizationController::Instance->GetLocalizedString("InvoicesModule", entry);
}

class InvoicesListsTests : public InvoicesTesting::InvoicesFixture {
protected:
    // Must come first in every test: it opens the module and fills the pointers below, which the
    // other helpers use without checking.
    void OpenModule() {
        Open();
        module = app->CurrentModule();
        ASSERT_NE(module, nullptr);
        home = module->GetMenuView<InvoicesHomeView>();
        list = module->GetMenuView<InvoicesHomeView_List>();
        search = module->GetMenuView<InvoicesSearchView>();
        store = InvoicesDataManager::Instance.Get();
        ASSERT_TRUE(home && list && search && store);
        // This is the filter bar of the list view. The search view has a search bar of its own, so
        // text typed into one is not typed into the other.
        filters = list->searchFilters.Get();
        ASSERT_NE(filters, nullptr);
    }
    void Add(int n, InvoiceContentType type, const std::string& title, std::optional<std::string> shop = std::nullopt,
             std::optional<std::string> brand = std::nullopt, std::optional<std::string> price = std::nullopt) {
        Invoice invoice = Invoice::Create(type);
        // The number becomes the last digit of the id, so 1 gives an id ending in 0001. Keep it to
        // one digit, or the id grows longer than a UUID. Using the same number again replaces the
        // earlier record.
        invoice.Id = "00000000-0000-4000-8000-00000000000" + std::to_string(n);
        invoice.Title = title;
        invoice.Store = shop;
        invoice.Brand = brand;
        invoice.PriceFormat = price;
        store->AddOrUpdateInvoice(invoice);
    }
    // From the home view, as the user goes: the list steps back to it first.
    void ShowInvoices() {
        GoHome();
        home->OnMyInvoicesButtonClickEventHandler();
        driver->Step(30);
    }
    void ShowGuarantees() {
        GoHome();
        home->OnMyGuaranteesButtonClickEventHandler();
        driver->Step(30);
    }
    void GoHome() {
        Nimbrel::UI::Views::View* opened = nullptr;
        // The result is not checked, because the helper is also called when the home view may
        // already be showing.
        module->TryGotoMenuView<InvoicesHomeView>(opened);
        driver->Step(30);
    }
    // Reads the data behind the list, in its order, and so covers records whether or not a row is
    // showing them.
    std::vector<std::string> Listed() const {
        std::vector<std::string> titles;
        for (const Invoice& invoice : list->Data()) titles.push_back(invoice.Title.value_or(""));
        return titles;
    }
    // The rows the recycling list shows, by their title text.
    std::vector<InvoiceControl*> ShownRows() const {
        // Inactive rows are left out by the false argument, and the check on the data drops those
        // that hold no record at the moment.
        std::vector<InvoiceControl*> rows;
        for (InvoiceControl* row : list->Object()->GetComponentsInChildren<InvoiceControl>(false))
            if (row->Data().IsValid()) rows.push_back(row);
        return rows;
    }
    // Goes through the button as a user would, and returns the window after giving it 30 frames to
    // open.
    Invoices_OrderingFilterWindow* OpenOrdering() {
        filters->orderingFilterButton->OnClick().Invoke();
        driver->Step(30);
        return windows->GetWindow<Invoices_OrderingFilterWindow>();
    }
    // Flips the inner toggle whichever way it stands. Each flip, on or off, moves the control one
    // state further, so repeated taps walk through the cycle.
    static void Tap(Nimbrel::UI::Controls::MultiStateToggleControl* toggle) { toggle->toggle->SetIsOn(!toggle->toggle->IsOn()); }
    std::pair<int, int> StoredOrdering() const { return {store->CurrentOrderingFilterType(), store->CurrentOrderingFilterState()}; }

    Orvalis::ApplicationManagement::Modules::Module* module = nullptr;
    InvoicesHomeView* home = nullptr;
    InvoicesHomeView_List* list = nullptr;
    InvoicesSearchView* search = nullptr;
    InvoicesDataManager* store = nullptr;
    Orvalis::UI::Controls::InvoiceListFiltersControl* filters = nullptr;
};

TEST_F(InvoicesListsTests, TheHomeButtonsOpenOneListForEachKindWithBothKindsInEach) {
    OpenModule();
    // Initialization of the banners can finish after the module's own, so it gets up to 60 more
    // frames.
    EXPECT_TRUE(driver->RunUntil([&] { return home->promotionControl->IsInitialized(); }, 60))
        << "the banners follow the start-up record";
    Add(1, InvoiceContentType::Invoice, "Alpha", "Pekara", "Zlatna");
    Add(2, InvoiceContentType::Guarantee, "Beta");
    Add(3, InvoiceContentType::InvoiceAndGuarantee, "Both", std::nullopt, "Marka");

    ShowInvoices();
    ASSERT_TRUE(list->IsOpen());
    EXPECT_EQ(list->titleText->GetText(), Localized("MyInvoicesTitle"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha", "Both"}));
    std::vector<InvoiceControl*> rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    // The title is bold, with shop and brand in grey below it, joined by a comma. Each piece of
    // the user's text has its own noparse tag, so markup typed into a record is shown as text and
    // not applied.
    EXPECT_EQ(rows[0]->titleText->GetText(), "<b><noparse>Alpha</noparse></b>\n<color=grey><noparse>Pekara</noparse>, <noparse>Zlatna</noparse></color>");
    EXPECT_TRUE(rows[0]->invoiceIconGO->ActiveSelf());
    EXPECT_FALSE(rows[0]->guaranteeIconGO->ActiveSelf());
    EXPECT_TRUE(rows[1]->invoiceIconGO->ActiveSelf() && rows[1]->guaranteeIconGO->ActiveSelf()) << "both kinds, both marks";

    ShowGuarantees();
    EXPECT_EQ(list->titleText->GetText(), Localized("MyGuaranteesTitle"));
    // "Both" appears here as it did among the invoices, while "Alpha" is gone: one view serves
    // both buttons and changes its kind and title.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Beta", "Both"}));
    EXPECT_EQ(list->PageNumber(), 1) << "the whole list is one page";
    // With a single page there is nowhere to go, so the call must leave the number at 1.
    list->NextPage();
    EXPECT_EQ(list->PageNumber(), 1);
}

TEST_F(InvoicesListsTests, AnEmptyListShowsItsMarkerUntilARecordArrives) {
    OpenModule();
    ShowInvoices();
    EXPECT_TRUE(list->noResultsGO->ActiveSelf());
    Add(1, InvoiceContentType::Invoice, "Alpha");
    // The list is open while the record arrives, and a few frames are enough for it to follow
    // without being reopened.
    driver->Step(3);
    EXPECT_FALSE(list->noResultsGO->ActiveSelf());
    EXPECT_EQ(Listed(), std::vector<std::string>{"Alpha"});
    // This is the id that Add builds for number 1. Removing the last record must bring the marker
    // back.
    store->RemoveInvoice("00000000-0000-4000-8000-000000000001");
    driver->Step(3);
    EXPECT_TRUE(list->noResultsGO->ActiveSelf());
}

TEST_F(InvoicesListsTests, TheOrderingWindowCyclesOneKeyAtATimeAndTheStoreKeepsItForBothLists) {
    OpenModule();
    // The prices tell numbers from text: as text "100" would come before "30" and "5", but the
    // list must give 5, 30, 100. The title order differs from both price orders, so a missed
    // reordering shows.
    Add(1, InvoiceContentType::InvoiceAndGuarantee, "Cesta", std::nullopt, std::nullopt, "30");
    Add(2, InvoiceContentType::InvoiceAndGuarantee, "Auto", std::nullopt, std::nullopt, "5");
    Add(3, InvoiceContentType::InvoiceAndGuarantee, "Bicikl", std::nullopt, std::nullopt, "100");
    ShowInvoices();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Auto", "Bicikl", "Cesta"})) << "no ordering: titles A to Z";

    Invoices_OrderingFilterWindow* window = OpenOrdering();
    ASSERT_NE(window, nullptr);
    auto rows = window->Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[Type::Cost]->_toggleText->GetText(), Localized("OrderingFilter_Option_Cost"));

    struct Step {
        Type tapped;
        std::pair<int, int> stored;
        std::vector<std::string> listed;
    };
    // Each step starts from the state the one before it left. Tapping Cost twice stores 1 and then
    // 2; tapping Name starts Name at 1 and drops Cost. A third tap on Name wraps round to 0, which
    // clears the stored type too, and Cost then starts again from 1.
    const Step steps[] = {
        {Type::Cost, {4, 1}, {"Auto", "Cesta", "Bicikl"}},   // cheapest first
        {Type::Cost, {4, 2}, {"Bicikl", "Cesta", "Auto"}},   // dearest first
        {Type::Name, {1, 1}, {"Auto", "Bicikl", "Cesta"}},   // another key resets Cost
        {Type::Name, {1, 2}, {"Cesta", "Bicikl", "Auto"}},
        {Type::Name, {0, 0}, {"Auto", "Bicikl", "Cesta"}},   // back to the first state: no ordering
        {Type::Cost, {4, 1}, {"Auto", "Cesta", "Bicikl"}},
    };
    for (const Step& step : steps) {
        Tap(rows[step.tapped]);
        driver->Step(3);
        EXPECT_EQ(StoredOrdering(), step.stored) << static_cast<int>(step.tapped);
        EXPECT_EQ(Listed(), step.listed) << static_cast<int>(step.tapped);
        // Only one key may be active, so every row but the tapped one has to be back at its first
        // state after each tap.
        for (auto& [type, toggle] : rows) {
            if (type == step.tapped) continue;
            EXPECT_EQ(toggle->CurrentState(), 0) << "the other keys are reset";
        }
    }
    window->Close(true);
    driver->Step(30);
    EXPECT_TRUE(window->Rows().empty()) << "rows are made at each opening";

    ShowGuarantees();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Auto", "Cesta", "Bicikl"})) << "the other list is ordered the same";
    // The rows read earlier belonged to the closed window, so they have to be fetched again after
    // it reopens.
    rows = OpenOrdering()->Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The new rows take their state from the store: the last tap left Cost at 1, and that must
    // show although the window was opened from the other list.
    EXPECT_EQ(rows[Type::Cost]->CurrentState(), 1);
    EXPECT_EQ(rows[Type::Name]->CurrentState(), 0);
}

TEST_F(InvoicesListsTests, ResetClearsTheSearchAndTheOrderingAndRestsForTwoSeconds) {
    OpenModule();
    Add(1, InvoiceContentType::Invoice, "Bijela tehnika", "Konzum", std::nullopt, "3");
    Add(2, InvoiceContentType::Invoice, "Auto", "Pekara", std::nullopt, "9");
    ShowInvoices();
    // The search matches the shop, not the title: "konzum" finds the record bought at Konzum,
    // whatever the case.
    filters->SearchBar()->OverrideSearchInputFieldSubmit("konzum");
    driver->Step(3);
    EXPECT_EQ(Listed(), std::vector<std::string>{"Bijela tehnika"});
    // Sets an ordering on top of the search, so that the reset has both to clear.
    list->SetInvoiceListOrderingFilter(Type::Cost, State::Ascending, false);
    driver->Step(3);

    auto* reset = filters->resetFiltersButton.Get();
    reset->OnClick().Invoke();
    driver->Step(3);
    EXPECT_EQ(filters->SearchBar()->Text(), "");
    EXPECT_EQ(StoredOrdering(), (std::pair{0, 0}));
    // Both records are listed again, by title, as they are when no ordering is stored.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Auto", "Bijela tehnika"}));
    EXPECT_FALSE(reset->Interactable());
    reset->OnClick().Invoke();  // resting: a second press does nothing
    // The two waits lie on either side of the two seconds: after 1.8 and the few frames before it
    // the button still rests, and another 0.3 takes it past the end.
    driver->RunFor(1.8);
    EXPECT_FALSE(reset->Interactable());
    driver->RunFor(0.3);
    EXPECT_TRUE(reset->Interactable());
}

TEST_F(InvoicesListsTests, TheListSearchesItsKindAndTheSearchViewEveryKind) {
    OpenModule();
    Add(1, InvoiceContentType::Invoice, "Kruh", "Pekara Čevap");
    Add(2, InvoiceContentType::Guarantee, "Perilica", std::nullopt, "cevapi doo");
    Add(3, InvoiceContentType::Invoice, "Mlijeko", "Konzum");
    ShowInvoices();
    filters->SearchBar()->OverrideSearchInputFieldSubmit("CEVAP");
    driver->Step(3);
    // "Perilica" matches too, through its brand "cevapi doo", but it is a guarantee, so the kind
    // has to be applied together with the search.
    EXPECT_EQ(Listed(), std::vector<std::string>{"Kruh"}) << "the invoices list keeps to invoices";

    Nimbrel::UI::Views::View* opened = nullptr;
    ASSERT_TRUE(module->TryGotoMenuView<InvoicesSearchView>(opened));
    driver->Step(30);
    search->searchBar->OverrideSearchInputFieldSubmit("čevap");
    driver->Step(3);
    std::vector<std::string> found;
    for (InvoiceControl* row : search->Controls()) found.push_back(row->Data().Title.value_or(""));
    // The same word typed with its accent finds both records here, one by its shop and the other
    // by its brand, because this view does not limit the kind.
    EXPECT_EQ(found, (std::vector<std::string>{"Kruh", "Perilica"}));
    EXPECT_FALSE(search->noResultsText->ActiveSelf());

    search->searchBar->OverrideSearchInputFieldSubmit("nema");
    driver->Step(3);
    EXPECT_TRUE(search->Controls().empty());
    EXPECT_TRUE(search->noResultsText->ActiveSelf());
    // The search before this one found nothing, so the marker is already showing. Spaces alone
    // must neither list every record nor hide the marker.
    search->searchBar->OverrideSearchInputFieldSubmit("   ");
    driver->Step(3);
    EXPECT_TRUE(search->Controls().empty());
    EXPECT_TRUE(search->noResultsText->ActiveSelf()) << "a blank search leaves the marker as it was";
}

TEST_F(InvoicesListsTests, ARowFollowsTheStoreChangesToItsRecord) {
    OpenModule();
    Add(1, InvoiceContentType::Invoice, "Kruh", "Pekara");
    Add(2, InvoiceContentType::Invoice, "Kruh i mlijeko", "Konzum");
    Nimbrel::UI::Views::View* opened = nullptr;
    ASSERT_TRUE(module->TryGotoMenuView<InvoicesSearchView>(opened));
    driver->Step(30);
    search->searchBar->OverrideSearchInputFieldSubmit("kruh");
    driver->Step(3);
    ASSERT_EQ(search->Controls().size(), 2u);
    // The rows are ordered by title, and "Kruh" comes before "Kruh i mlijeko", so the first row
    // belongs to record 1.
    InvoiceControl* row = search->Controls()[0];

    // A copy that keeps the id, so storing it replaces the record the row shows. The title stays
    // the same and still matches the search.
    Invoice changed = row->Data();
    changed.Title = "Kruh";
    changed.Store = std::nullopt;
    changed.Brand = "Klara";
    changed.ContentType = InvoiceContentType::Guarantee;
    store->AddOrUpdateInvoice(changed);
    // No frame is stepped after the store call, so the row has to update as part of it. With the
    // shop gone the brand stands alone, without a leading comma.
    EXPECT_EQ(row->titleText->GetText(), "<b><noparse>Kruh</noparse></b>\n<color=grey><noparse>Klara</noparse></color>");
    EXPECT_TRUE(row->guaranteeIconGO->ActiveSelf());
    EXPECT_FALSE(row->invoiceIconGO->ActiveSelf());
    EXPECT_EQ(search->Controls()[1]->titleText->GetText(), "<b><noparse>Kruh i mlijeko</noparse></b>\n<color=grey><noparse>Konzum</noparse></color>")
        << "another record's row stays";
}

TEST_F(InvoicesListsTests, TheAddButtonOpensTheEditWindowForANewRecordOfTheListsKind) {
    OpenModule();
    ShowGuarantees();
    list->addButton->OnClick().Invoke();
    driver->Step(30);
    auto* edit = windows->GetWindow<Invoices_EditInvoiceWindow>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsOpen());
    // The new record is not valid yet, but it already carries the kind of the list it was started
    // from. That kind decides the window's title and shows the guarantee length in place of the
    // cost.
    EXPECT_FALSE(edit->Data().IsValid());
    EXPECT_EQ(edit->Data().ContentType, InvoiceContentType::Guarantee);
    EXPECT_EQ(edit->Header()->TitleText(), Localized("NewGuarantee"));
    EXPECT_TRUE(edit->guaranteeLengthGO->ActiveSelf());
    EXPECT_FALSE(edit->totalCostGO->ActiveSelf());
}

TEST_F(InvoicesListsTests, ATapOnARowOpensItsPhotosWhoseEditButtonOpensTheEditWindow) {
    OpenModule();
    Add(1, InvoiceContentType::Invoice, "Kruh", "Pekara");
    ShowInvoices();
    std::vector<InvoiceControl*> rows = ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->button->onClick.Invoke();
    auto* viewer = windows->GetWindow<Orvalis::InvoiceImageViewerWindow>();
    ASSERT_NE(viewer, nullptr);
    // Being open is not enough: the window must also be active in the scene, and that can take
    // many frames, hence the wait instead of a fixed step.
    ASSERT_TRUE(driver->RunUntil([&] { return viewer->IsOpen() && viewer->Object()->ActiveInHierarchy(); }, 600));
    EXPECT_EQ(viewer->Data().Title, "Kruh");
    EXPECT_EQ(viewer->Header()->TitleText(), "Kruh");

    viewer->_editInvoiceButtonControl->OnClick().Invoke();
    driver->Step(30);
    auto* edit = windows->GetWindow<Invoices_EditInvoiceWindow>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsOpen());
    // The edit window takes the viewer's place instead of opening on top of it.
    EXPECT_FALSE(viewer->IsOpen());
    // The record passes from the row through the viewer to the edit window, and its id must come
    // out unchanged, or saving would create a second record.
    EXPECT_EQ(edit->Data().Id, rows[0]->Data().Id);
    EXPECT_EQ(edit->Header()->TitleText(), "Kruh");
    // Deleting is offered here because the window was opened for a record that is already stored.
    EXPECT_TRUE(edit->deleteButton->Interactable());
}

}  // namespace
