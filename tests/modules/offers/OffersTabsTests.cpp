// The offers module's favourites and search tabs: which requests they send, what they show,
// answers that come too late, failures, and a favourite removed from its own tile.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/input/InputInjector.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/views/OffersFavoritesView.hpp"
#include "modules/offers/views/OffersSearchView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Views::Offers::OffersFavoritesView;
using Orvalis::UI::Views::Offers::OffersSearchView;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::User::OffersFavoritesManager;

constexpr const char* INIT_PATH = "/api/offers/initialization_optimized";
constexpr const char* GET_PATH = "/api/offers/get";

// Builds a reply with one group per id, in the given order. Groups({7}) gives retailer 7 named
// "R7" with a single offer 70, and an empty list gives {"Groups": []}, a valid answer without
// tiles.
std::string Groups(std::vector<int> ids) {
    std::string groups;
    for (int id : ids) {
        if (!groups.empty()) groups += ",";
        groups += R"({"Retailer": {"Id": )" + std::to_string(id) + R"(, "Name": "R)" + std::to_string(id) +
                  R"("}, "Offers": [{"Id": )" + std::to_string(id * 10) + R"(, "Name": "O", "ExpiresSoon": true}]})";
    }
    return R"({"Groups": [)" + groups + "]}";
}

// Starts the whole shell against a fake server and opens the offers module, leaving each test to
// open the tab it needs. Replies set here are defaults that a test replaces before it triggers a
// request.
class OffersTabsTests : public ShellFixture {
protected:
    OffersTabsTests() {
        Orvalis::Offers::RegisterOffersScreens();
        // Both replies are set before StartApp, so they are ready before the app or the module can
        // ask for them.
        server.SetJson("GET", INIT_PATH, R"({"SpecialPromotions": []})");
        server.SetJson("GET", GET_PATH, Groups({}));
        StartApp();
        favorites = MakeObject("Favorites")->AddComponent<OffersFavoritesManager>();
        favorites->Initialize();
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        // EXPECT is used because the return inside gtest's ASSERT macros does not compile in a
        // constructor. The module is opened after this wait, once localization is ready.
        EXPECT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        app->OpenModule("OffersModule");
        module = app->CurrentModule();
        driver->Step(3);
    }

    // Holds the requests to the offers path since the server started, so counts are totals for the
    // test and not for the latest action.
    std::vector<Testing::RecordedRequest> Gets() const { return server.RequestsTo("GET", GET_PATH); }
    template <class V>
    V* OpenTab() {
        // A missing view is recorded as a failure and returned as null. An ASSERT cannot be used
        // in a function that returns a value, so callers check the pointer themselves.
        V* view = module->GetMenuView<V>();
        EXPECT_NE(view, nullptr);
        if (view) module->OpenView(view);
        driver->Step(2);
        return view;
    }
    // Lists retailer ids in tile order, skipping empty entries and tiles without a group, so a
    // comparison checks the order as well as the content.
    static std::vector<int> Shown(const Orvalis::UI::Views::Offers::OfferTilesView& view) {
        std::vector<int> ids;
        for (const auto& tile : view.controls)
            if (tile && tile->GetGroup()) ids.push_back(tile->GetGroup()->Retailer->Id);
        return ids;
    }
    bool NoResultsShown(const Orvalis::UI::Views::Offers::OfferTilesView& view) const {
        return view.noResultsText->ActiveSelf();
    }
    // The count is the total to reach: a test that has already seen one request waits for 2. It
    // returns false if the limit runs out first.
    bool WaitForGets(std::size_t count) {
        return driver->RunUntil([&] { return Gets().size() >= count; }, 900);
    }

    OffersFavoritesManager* favorites = nullptr;
    Module* module = nullptr;
};

TEST_F(OffersTabsTests, FavoritesAskByIdsOnlyOrShowTheNoteWithoutARequest) {
    auto* view = OpenTab<OffersFavoritesView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(NoResultsShown(*view));
    // With no favourites there are no ids to send, so the note appears without asking the server.
    EXPECT_TRUE(Gets().empty());

    favorites->AddToFavorite(7);
    favorites->AddToFavorite(3);
    server.SetJson("GET", GET_PATH, Groups({7, 3}));
    // Switching the view off and on makes it load again, now with the two favourites added while
    // it was open.
    view->Object()->SetActive(false);
    view->Object()->SetActive(true);
    ASSERT_TRUE(WaitForGets(1));
    // The whole query is compared, so an extra parameter would fail. The ids keep the order in
    // which they were added, 7 before 3, and are not sorted.
    EXPECT_EQ(Gets()[0].query, "ids=7,3");
    ASSERT_TRUE(driver->RunUntil([&] { return view->controls.size() == 2; }, 600));
    EXPECT_EQ(Shown(*view), (std::vector<int>{7, 3}));
    EXPECT_FALSE(NoResultsShown(*view));

    // Removing a favourite anywhere takes its tile away at once; the last one brings the note.
    favorites->RemoveFromFavorite(7);
    // Checked without a step in between: the tile list must change inside the RemoveFromFavorite
    // call.
    EXPECT_EQ(Shown(*view), std::vector<int>{3});
    // Removed inside the tile's own favourite button: its object goes at the end of the frame.
    Engine::Ref<Engine::SceneObject> row(view->controls[0]->Object());
    view->controls[0]->OnFavoriteClick();
    EXPECT_TRUE(view->controls.empty());
    EXPECT_TRUE(NoResultsShown(*view));
    driver->Step();
    EXPECT_FALSE(row);
}

TEST_F(OffersTabsTests, AFavoritesAnswerWithoutGroupsShowsTheNote) {
    favorites->AddToFavorite(5);
    auto* view = OpenTab<OffersFavoritesView>();
    // The note also appears when there are no favourites, so the request is awaited first. The
    // default reply from the fixture, an empty group list, is the answer here.
    ASSERT_TRUE(WaitForGets(1));
    ASSERT_TRUE(driver->RunUntil([&] { return NoResultsShown(*view); }, 600));
    EXPECT_TRUE(view->controls.empty());
}

TEST_F(OffersTabsTests, SearchAsksBySearchTextOnlyAndABlankTextOnlyClears) {
    auto* view = OpenTab<OffersSearchView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Gets().empty()) << "an empty field asks nothing";
    EXPECT_TRUE(view->controls.empty());

    server.SetJson("GET", GET_PATH, Groups({1, 2, 3}));
    view->OnSubmit("mlijeko i kruh");
    ASSERT_TRUE(WaitForGets(1));
    // A single parameter means the search text is sent without ids or other filters.
    EXPECT_EQ(Gets()[0].params.size(), 1u);
    EXPECT_EQ(Gets()[0].params.find("searchText")->second, "mlijeko i kruh");
    ASSERT_TRUE(driver->RunUntil([&] { return view->controls.size() == 3; }, 600));

    view->OnSubmit("   ");
    EXPECT_TRUE(view->controls.empty());
    // Gives a request wrongly sent for the blank text time to show up; the total must still be 1.
    driver->Step(30);
    EXPECT_EQ(Gets().size(), 1u);
}

TEST_F(OffersTabsTests, AnEarlierSubmitsLateAnswerIsDropped) {
    auto* view = OpenTab<OffersSearchView>();
    ASSERT_NE(view, nullptr);
    server.SetJson("GET", GET_PATH, Groups({1, 2}));
    server.SetDelay("GET", GET_PATH, 0.4);
    view->OnSubmit("prvi");
    // The first request must have reached the server before the reply is changed and the second
    // search is sent.
    ASSERT_TRUE(WaitForGets(1));
    server.SetJson("GET", GET_PATH, Groups({9}));
    view->OnSubmit("drugi");
    ASSERT_TRUE(WaitForGets(2));
    // The two replies differ in size, {1, 2} against {9}, so a single tile can come from the
    // second answer alone.
    ASSERT_TRUE(driver->RunUntil([&] { return view->controls.size() == 1; }, 900));
    // The first answer arrives after the second; the view keeps the second's tiles.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    // Waits on the clock, not on a number of frames, so an answer still under way has 700 ms to
    // come in. If the view accepted it, the tiles would turn into 1 and 2. The high limit leaves
    // the clock to end the wait.
    driver->RunUntil([&] { return std::chrono::steady_clock::now() > until; }, 100000);
    EXPECT_EQ(Shown(*view), std::vector<int>{9});
}

TEST_F(OffersTabsTests, AFailedSearchTellsTheUser) {
    auto* view = OpenTab<OffersSearchView>();
    ASSERT_NE(view, nullptr);
    // The reply is a 500 status with plain text, so the search fails without any offers to parse.
    server.SetText("GET", GET_PATH, "down", 500);
    view->OnSubmit("kava");
    ASSERT_TRUE(WaitForGets(1));
    // The window is fetched before it opens, and its state is then polled until the failure has
    // come back. The text is compared with the controller's own constant, so rewording it does not
    // break the test.
    auto* message = windows->GetWindow<MessageWindow>();
    ASSERT_TRUE(driver->RunUntil([&] { return message->IsOpen(); }, 600));
    EXPECT_EQ(message->MessageText(), OffersController::LOADING_ERROR_TEXT);
    EXPECT_TRUE(view->controls.empty());
}

}  // namespace
