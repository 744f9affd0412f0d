// The offer list's two filter windows: the assortment window's toggles, single choice and
// logged names; the retailer window's rows from the backend and the stored filters, its single
// choice and select-all, its request at every opening (after a reset, after a kind change,
// after a failure) and the rows that follow their entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Retailer.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/RetailerToggleControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/screens/OffersWindowScreens.hpp"
#include "modules/offers/windows/AssortmentFilterWindow.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Nimbrel::UI::Controls::ToggleControl;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Windows::AssortmentFilterWindow;
using Orvalis::UI::Windows::OffersRetailersFilterWindow;
using Orvalis::User::OffersFavoritesManager;
using RetailerData = OffersRetailersFilterWindow::RetailerData;

// The stubbed answers and the counted requests both go by this path, so the two must stay the same
// string.
constexpr const char* RETAILERS_PATH = "/api/offers/get-retailers";

// Builds the body of a retailer answer, so {{1, "Kvart"}, {2, "Zvonko"}} gives [{"Id": 1, "Name":
// "Kvart"}, {"Id": 2, "Name": "Zvonko"}]. An empty list gives "[]". Names go in unescaped, so a
// quote or a backslash in one would break the JSON.
std::string Retailers(const std::vector<std::pair<int, std::string>>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + std::string(R"({"Id": )") + std::to_string(list[i].first) + R"(, "Name": ")" +
               list[i].second + R"("})";
    return out + "]";
}

class OffersFilterWindowsTests : public ShellFixture {
protected:
    // The answers are set before the app starts and the module opens, so the first requests
    // already find them. The order matters: the manager is there and the texts are loaded before
    // the module opens.
    OffersFilterWindowsTests() {
        Orvalis::Offers::RegisterOffersScreens();
        server.SetJson("GET", "/api/offers/initialization_optimized", R"({"SpecialPromotions": []})");
        server.SetJson("GET", "/api/offers/get", R"({"Groups": []})");
        server.SetJson("GET", RETAILERS_PATH, Retailers({{1, "Kvart"}, {2, "Zvonko"}, {3, "Luka"}}));
        StartApp();
        favorites = MakeObject("Favorites")->AddComponent<OffersFavoritesManager>();
        favorites->Initialize();
        // With the radius on, the offer list holds its load until a position is known, and this
        // fixture provides none.
        favorites->Offers_RadiusFilter = false;
        // Counts the raises, not the changes, so a window that applied twice for one closing would
        // show up as 2 where a test expects 1.
        favorites->OnSearchFiltersApplied.Subscribe([this] { ++applies; });
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        // A constructor cannot use the ASSERT macros, since they return on failure, so the waits
        // here use EXPECT.
        EXPECT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        app->OpenModule("OffersModule");
        // Short frames while the record travels: the module's own 9-second limit stays far.
        driver->SetFrameLength(0.001);
        // The instance is tested first because the condition may run before the controller exists.
        // At 0.001 s a frame, nine seconds of module time would take 9000 frames, against 540 at
        // the usual 1/60 s.
        EXPECT_TRUE(driver->RunUntil([] { return OffersController::Instance && OffersController::Instance->IsInitialized(); }, 6000));
        // The frame length is put back so that the tests' own waits run at the usual pace.
        driver->SetFrameLength(1.0 / 60.0);
    }

    // Returns the values of one event in the order they were logged. The log is not cleared
    // between openings in these tests, so a second closing adds to the first one's entries, and
    // comparing the whole vector also catches a surplus event.
    std::vector<std::string> Logged(const std::string& event) const {
        std::vector<std::string> values;
        for (const auto& e : loggedEvents)
            if (e.eventName == event) values.push_back(e.value);
        return values;
    }
    // Drops the ids and keeps the container's own order, so an expected vector has to be written
    // in that order and not by ascending id.
    std::vector<bool> Stored(const OffersFavoritesManager::Filters& filters) const {
        std::vector<bool> shows;
        for (const auto& [id, filter] : filters) shows.push_back(filter.Show);
        return shows;
    }

    // The retailer window, opened for `kind`, once its answer is in.
    OffersRetailersFilterWindow* OpenRetailers(std::optional<bool> store = std::nullopt, std::size_t requests = 1) {
        auto* window = windows->GetWindow<OffersRetailersFilterWindow>();
        // The kind goes in as the third argument. True is sent as "isStore=True", and no value
        // leaves the query empty.
        window->Open(std::nullopt, std::nullopt, store, std::nullopt);
        // The server's record of requests keeps growing, so `requests` is the total so far: 2 for
        // a second opening, 3 for a third. The count also keeps the wait from ending before this
        // opening's request has gone out, when nothing is loading yet.
        EXPECT_TRUE(driver->RunUntil(
            [&] { return server.RequestsTo("GET", RETAILERS_PATH).size() >= requests && !window->IsLoading(); }, 900));
        driver->Step(2);
        return window;
    }
    // Reads the window's entries and not the row controls, so it says nothing about what the rows
    // show. The row's side of the binding is tested on its own further down.
    std::vector<bool> Selected(const OffersRetailersFilterWindow* window) const {
        std::vector<bool> selected;
        for (const auto& entry : window->Data()) selected.push_back(entry->IsSelected());
        return selected;
    }

    // Not owned here: the component was added to the "Favorites" scene object.
    OffersFavoritesManager* favorites = nullptr;
    int applies = 0;
};

// One tap on a name has to do the whole path: switch the others off, close the window, store an
// entry for each toggle, apply once and log.
TEST_F(OffersFilterWindowsTests, AssortmentNameTapKeepsItAloneStoresAllElevenAndLogsItsFormat) {
    auto* window = windows->GetWindow<AssortmentFilterWindow>();
    window->Open(true);
    auto toggles = window->Toggles();
    // Fatal on purpose, because the lines below index into the list.
    ASSERT_EQ(toggles.size(), 11u);
    EXPECT_EQ(toggles[3]->Text(), "Moda");
    // The value is the category's id, under which the filter is stored. It is not the toggle's
    // position: index 3 carries id 20.
    EXPECT_EQ(toggles[3]->StringValue(), "20");
    EXPECT_TRUE(window->selectAllToggle->IsOn()) << "no stored entry: every toggle on";

    // The tap on the label "Moda".
    Engine::Button* label = toggles[3]->text->Object()->GetComponent<Engine::Button>();
    ASSERT_NE(label, nullptr);
    // Goes through the label's button and not the checkbox. The label picks its category alone,
    // while switching a toggle leaves the others as they are.
    label->onClick.Invoke();
    EXPECT_FALSE(window->IsOpen());
    ASSERT_EQ(favorites->Offers_AssortmentFilters.size(), 11u);
    for (const auto& [id, filter] : favorites->Offers_AssortmentFilters) EXPECT_EQ(filter.Show, id == 20) << id;
    EXPECT_EQ(applies, 1);
    // The logged name comes from the analytics format, so it differs from the "Moda" on the label.
    EXPECT_EQ(Logged("search_filter_categories"), std::vector<std::string>{"fashion"});
    EXPECT_TRUE(favorites->IsAnyAssortmentHidden());

    // The next opening starts from what is stored.
    window->Open(true);
    // Fetched again because an opening may rebuild the toggles from the stored filters, so
    // pointers from the earlier opening should not be relied on.
    toggles = window->Toggles();
    ASSERT_EQ(toggles.size(), 11u);
    EXPECT_TRUE(toggles[3]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(window->selectAllToggle->IsOn());
    // Two on: their names through the analytics format, joined by ", ".
    toggles[1]->SetIsOn(true);
    // Toggle 3 was already on and toggle 1 joined later, yet the log reads "home, fashion": the
    // names follow the order of the toggles and not the order of the taps.
    window->ApplyAndClose(true);
    EXPECT_EQ(applies, 2) << "the apply-and-close button closes once";
    EXPECT_EQ(Logged("search_filter_categories"), (std::vector<std::string>{"fashion", "home, fashion"}));
}

// Nothing selected and everything selected mean the same to the list, and both are logged as
// "all". The stored entries still tell them apart.
TEST_F(OffersFilterWindowsTests, AssortmentSelectAllOffOrOnIsAllAndAResetShowsNextTime) {
    auto* window = windows->GetWindow<AssortmentFilterWindow>();
    window->Open(true);
    window->selectAllToggle->SetIsOn(false);
    for (ToggleControl* toggle : window->Toggles()) EXPECT_FALSE(toggle->IsOn());
    window->Close(true);
    // The entries are stored as hidden, just as the toggles stood. It is the reading of the active
    // ids that turns eleven hidden entries into no filter.
    EXPECT_EQ(Stored(favorites->Offers_AssortmentFilters), std::vector<bool>(11, false));
    EXPECT_TRUE(favorites->GetActiveAssortmentIds().empty()) << "all off is no filter";

    favorites->ClearAndApplySearchFilters();
    window->Open(true);
    for (ToggleControl* toggle : window->Toggles()) EXPECT_TRUE(toggle->IsOn()) << "rebuilt from the reset filters";
    window->Close(true);
    window->Close(true);  // already closed: nothing more
    // One "all" is from the closing with everything off and one from the closing after the reset.
    // A third would mean that closing a closed window still logs.
    EXPECT_EQ(Logged("search_filter_categories"), (std::vector<std::string>{"all", "all"}));
}

// Joins the backend's list with the stored entries, then makes a single choice and checks what is
// written back.
TEST_F(OffersFilterWindowsTests, RetailerRowsFollowTheStoredFiltersAndANameTapKeepsOne) {
    // Stored before the opening, for one retailer of the three. Retailers 1 and 3 have no entry
    // and so come up selected. This also puts id 2 first in the stored order.
    favorites->Offers_RetailerFilters[2] = Orvalis::UI::Views::Promotions::SearchFilter(2, false);
    auto* window = OpenRetailers();
    EXPECT_EQ(Selected(window), (std::vector<bool>{true, false, true}));
    // One unselected retailer is enough to keep select-all off.
    EXPECT_FALSE(window->selectAllToggle->IsOn());
    EXPECT_FALSE(window->noResultsText->Object()->ActiveSelf());
    auto* adapter = window->scrollerControl->BasicListAdapter();
    ASSERT_NE(adapter, nullptr);
    // The adapter has to hold as many rows as the window has entries, or the list would show
    // something other than what gets stored.
    EXPECT_EQ(adapter->Data->Count(), 3);

    // Raises the rows' shared event directly, without a visible row. Entry 1 is "Zvonko" with id
    // 2, the one hidden so far, so the choice has to turn it on as well as turn the others off.
    RetailerToggleControl::OnSingleRetailerSelected.Raise(window->Data()[1]->Retailer);
    EXPECT_FALSE(window->IsOpen());
    // In the order the entries were first stored: 2 before 1 and 3.
    EXPECT_EQ(Stored(favorites->Offers_RetailerFilters), (std::vector<bool>{true, false, false}));
    // Looked up by id, so these two checks hold whatever the stored order is.
    EXPECT_TRUE(favorites->IsRetailerSelected(2));
    EXPECT_FALSE(favorites->IsRetailerSelected(1));
    EXPECT_EQ(Logged("search_filter_retailers"), std::vector<std::string>{"Zvonko"});
    EXPECT_EQ(applies, 1);
}

// With no entries there is none that is unselected, so select-all is on and the closing logs
// "all". The note is what tells the user that the list is empty.
TEST_F(OffersFilterWindowsTests, AnEmptyAnswerShowsTheNoteAndSelectAllOn) {
    server.SetJson("GET", RETAILERS_PATH, "[]");
    auto* window = OpenRetailers();
    EXPECT_TRUE(window->Data().empty());
    EXPECT_TRUE(window->noResultsText->Object()->ActiveSelf());
    EXPECT_TRUE(window->selectAllToggle->IsOn());
    EXPECT_TRUE(window->HasLoadedAll());
    window->Close(true);
    EXPECT_EQ(Logged("search_filter_retailers"), std::vector<std::string>{"all"});
}

// Three openings lead to three requests, so the window's entries come from a fresh answer and the
// filters stored at that moment, not from what the window held before.
TEST_F(OffersFilterWindowsTests, EveryOpeningAsksAgainSoAResetOrAKindChangeIsNeverUndone) {
    auto* window = OpenRetailers(true);
    EXPECT_EQ(server.RequestsTo("GET", RETAILERS_PATH)[0].query, "isStore=True");
    // Everything off, then the first one on, leaves {true, false, false}. The change is made on
    // the entry itself, which is what the closing reads.
    window->selectAllToggle->SetIsOn(false);
    window->Data()[0]->SetIsSelected(true);
    window->Close(true);
    // Takes the latest value because the log runs on through the later openings.
    EXPECT_EQ(Logged("search_filter_retailers").back(), "Kvart");
    EXPECT_TRUE(favorites->IsAnyRetailerHidden());

    // A reset empties the stored filters: the next opening shows every retailer selected and
    // closing keeps it so.
    favorites->ClearAndApplySearchFilters();
    // The second opening needs a total of two requests; with the default of one, the first
    // opening's request would already satisfy the count.
    window = OpenRetailers(true, 2);
    EXPECT_EQ(Selected(window), std::vector<bool>(3, true));
    window->Close(true);
    EXPECT_FALSE(favorites->IsAnyRetailerHidden()) << "the reset stands";

    // Another kind lists other retailers: only those are stored, the others keep their entries.
    server.SetJson("GET", RETAILERS_PATH, Retailers({{7, "Galerija"}}));
    // The closing above stored retailer 3 as shown. It is hidden here so that a closing which
    // wrote over unlisted retailers could be noticed.
    favorites->Offers_RetailerFilters[3] = Orvalis::UI::Views::Promotions::SearchFilter(3, false);
    window = OpenRetailers(std::nullopt, 3);
    // Index 2 is the third opening, which passes no kind, so nothing of the earlier "isStore=True"
    // may remain.
    EXPECT_EQ(server.RequestsTo("GET", RETAILERS_PATH)[2].query, "");
    ASSERT_EQ(window->Data().size(), 1u);
    EXPECT_EQ(window->Data()[0]->Retailer->Name, "Galerija");
    window->Close(true);
    EXPECT_FALSE(favorites->Offers_RetailerFilters.find(3)->second.Show) << "a retailer not listed keeps its entry";
    EXPECT_TRUE(favorites->Offers_RetailerFilters.find(7)->second.Show);
}

// Three openings with three answers: an error status, a body of the wrong shape and a good list.
// The first two must not leave the window loading, and the last must recover fully.
TEST_F(OffersFilterWindowsTests, AFailedAnswerEndsTheLoadingWithTheErrorTextAndTheNextOpeningAsksAgain) {
    server.SetJson("GET", RETAILERS_PATH, R"({"error": "down"})", 500);
    auto* window = OpenRetailers();
    EXPECT_FALSE(window->IsLoading());
    // Checked apart from IsLoading because the indicator is an object of its own and could stay
    // visible after the state has changed.
    EXPECT_FALSE(window->scrollerControl->loadingIndicator->Object()->ActiveSelf());
    EXPECT_TRUE(window->noResultsText->Object()->ActiveSelf());
    EXPECT_EQ(window->noResultsText->Text(), OffersController::LOADING_ERROR_TEXT);
    window->Close(true);
    // Storing goes by the listed entries, so a failed opening followed by a closing leaves the
    // filters untouched.
    EXPECT_TRUE(favorites->Offers_RetailerFilters.empty()) << "nothing listed, nothing stored";

    // An answer that does not decode ends it the same way.
    server.SetJson("GET", RETAILERS_PATH, R"({"not": "a list"})");
    // The body is valid JSON, but an object where a list is expected, so this failure comes from
    // decoding and not from the transfer.
    window = OpenRetailers(std::nullopt, 2);
    EXPECT_EQ(window->noResultsText->Text(), OffersController::LOADING_ERROR_TEXT);
    window->Close(true);

    server.SetJson("GET", RETAILERS_PATH, Retailers({{1, "Kvart"}}));
    window = OpenRetailers(std::nullopt, 3);
    EXPECT_EQ(window->Data().size(), 1u);
    // The error text used the same note object as the empty list, so a good answer has to hide it
    // again.
    EXPECT_FALSE(window->noResultsText->Object()->ActiveSelf());
}

// Two openings overlap: the first is answered after 0.4 seconds, the second at once. The late
// answer must not touch the entries of the second opening.
TEST_F(OffersFilterWindowsTests, AnEarlierOpeningsAnswerIsDropped) {
    server.SetJson("GET", RETAILERS_PATH, Retailers({{9, "Stari"}}));
    server.SetDelay("GET", RETAILERS_PATH, 0.4);
    auto* window = windows->GetWindow<OffersRetailersFilterWindow>();
    window->Open(std::nullopt, std::nullopt, true, std::nullopt);
    // The first request has to be at the server before its answer and delay are replaced below.
    // Otherwise both openings would get the new list and nothing would arrive late.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", RETAILERS_PATH).size() == 1; }, 900));
    window->Close(true);
    server.SetJson("GET", RETAILERS_PATH, Retailers({{1, "Kvart"}, {2, "Zvonko"}}));
    server.SetDelay("GET", RETAILERS_PATH, 0);
    window->Open(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // Waits for the second opening's own answer while the first may still be under way.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", RETAILERS_PATH).size() == 2 && !window->IsLoading(); }, 900));
    // Let the first, slower answer arrive too.
    ASSERT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 3000));
    // A few frames more give the window the chance to handle the late answer, wrongly or not,
    // before the entries are checked.
    driver->Step(3);
    // Had the late answer been taken, there would be one entry as a replacement or three as an
    // addition.
    ASSERT_EQ(window->Data().size(), 2u);
    EXPECT_EQ(window->Data()[0]->Retailer->Name, "Kvart");
}

// Adds nothing of its own. It gives the row tests their own suite name and the started app and
// scene that a single row needs.
class RetailerToggleControlTests : public OffersFilterWindowsTests {};

TEST_F(RetailerToggleControlTests, ARowFollowsOnlyTheEntryItIsBoundToAndReportsTheUsersCheck) {
    // The row is created straight from its resource, outside the window, so the test decides which
    // entry it is bound to and when.
    Engine::SceneObject* object = Engine::Resources::Instantiate(std::string(Orvalis::Offers::RETAILER_TOGGLE_ROW), scene);
    auto* row = object->GetComponentInChildren<RetailerToggleControl>(true);
    ASSERT_NE(row, nullptr);
    // The two entries start in opposite states, so the row's own state tells which of them it
    // shows.
    auto a = std::make_shared<RetailerData>(std::make_shared<Retailer>(), true);
    a->Retailer->Id = 1;
    a->Retailer->Name = "Kvart";
    auto b = std::make_shared<RetailerData>(std::make_shared<Retailer>(), false);
    b->Retailer->Id = 2;
    b->Retailer->Name = "Zvonko";
    row->Initialize(a);
    EXPECT_TRUE(row->IsOn());
    EXPECT_EQ(row->Text(), "Kvart");
    row->Initialize(b);
    EXPECT_FALSE(row->IsOn());
    EXPECT_EQ(row->StringValue(), "2");
    // Entry a is already on, so it goes off first to make the second call a real change. It ends
    // on, the opposite of b, so a row still listening to a would be switched on.
    a->SetIsSelected(false);
    a->SetIsSelected(true);
    EXPECT_FALSE(row->IsOn()) << "A's changes no longer reach the row";
    b->SetIsSelected(true);
    EXPECT_TRUE(row->IsOn());

    std::vector<std::pair<int, bool>> checks;
    // The event is static and outlives the test, while the handler holds a reference to a local
    // vector. It has to be unsubscribed before that vector goes out of scope.
    auto connection = RetailerToggleControl::OnToggleCheckboxValueChanged.Subscribe(
        [&checks](std::shared_ptr<Retailer> retailer, bool state) { checks.emplace_back(retailer->Id, state); });
    // The other direction: a change made on the row travels to the bound entry and is reported
    // once, with that entry's retailer.
    row->SetIsOn(false);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(checks, (std::vector<std::pair<int, bool>>{{2, false}}));
    RetailerToggleControl::OnToggleCheckboxValueChanged.Unsubscribe(connection);

    // However often the row was bound, a tap selects once.
    int singles = 0;
    auto single = RetailerToggleControl::OnSingleRetailerSelected.Subscribe([&singles](std::shared_ptr<Retailer>) { ++singles; });
    row->Initialize(a);
    row->Initialize(b);
    // By now the row has been bound four times: a, b, a, b. A click handler added at each binding
    // would count 4 here.
    row->button->onClick.Invoke();
    EXPECT_EQ(singles, 1);
    // The check above switched b off, so it is this tap that turns it on again.
    EXPECT_TRUE(b->IsSelected());
    RetailerToggleControl::OnSingleRetailerSelected.Unsubscribe(single);
}

}  // namespace
