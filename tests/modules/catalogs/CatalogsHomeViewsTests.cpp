// The catalogues module's home views against a loopback backend: the letter rows, paging by
// pulling past the end, answers that come after a clear, failed pages and counts, the category
// grid, the search and favourites tabs, and the retailer's catalogue window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/controls/CatalogControl.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/views/CatalogsCategoryButton.hpp"
#include "modules/catalogs/views/CatalogsFavoritesView.hpp"
#include "modules/catalogs/views/CatalogsHomeView.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Alphabetically.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Category.hpp"
#include "modules/catalogs/views/CatalogsSearchView.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/catalogs/windows/ListCatalogsWindow.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/sidemenu/SideMenu.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Controls::CatalogGroupControl;
using Orvalis::UI::Views::Catalogs::CatalogCategory;
using Orvalis::UI::Views::Catalogs::CatalogsCategoryButton;
using Orvalis::UI::Views::Catalogs::CatalogsController;
using Orvalis::UI::Views::Catalogs::CatalogsFavoritesView;
using Orvalis::UI::Views::Catalogs::CatalogsHomeView;
using Orvalis::UI::Views::Catalogs::CatalogsHomeView_Alphabetically;
using Orvalis::UI::Views::Catalogs::CatalogsHomeView_Category;
using Orvalis::UI::Views::Catalogs::CatalogsSearchView;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::User::CatalogsFavoritesManager;
using Group = CatalogsController::Group;

constexpr const char* INIT_PATH = "/api/catalogs/initialization_optimized";
constexpr const char* GET_PATH = "/api/catalogs/get";
constexpr const char* COUNT_PATH = "/api/catalogs/get_count_per_category";

// One retailer's group in a scripted answer: a retailer, its sponsored flag and the number of
// catalogues to make up for it.
struct Block {
    int id;
    std::string name;
    bool sponsored = false;
    int catalogs = 1;
};

// Builds the text of a "catalogs/get" answer. Names are pasted in unescaped, so a name with a
// quote or a backslash would break the JSON.
std::string Page(const std::vector<Block>& blocks) {
    std::string groups;
    for (const Block& b : blocks) {
        if (!groups.empty()) groups += ",";
        std::string catalogs;
        for (int c = 0; c < b.catalogs; ++c) {
            if (c) catalogs += ",";
            // Catalogue ids derive from the block's id: block 4 with three catalogues gives 40, 41
            // and 42. From the eleventh catalogue on they would run into the ids of block 5.
            int id = b.id * 10 + c;
            catalogs += R"({"Id": )" + std::to_string(id) + R"(, "Name": "K)" + std::to_string(id) +
                        R"(", "PageCount": 2, "Page1Path": "/c/)" + std::to_string(id) + R"(/0001.jpg", "RetailerId": )" +
                        std::to_string(b.id) + "}";
        }
        groups += R"({"Retailer": {"Id": )" + std::to_string(b.id) + R"(, "ClientId": )" + std::to_string(b.id + 900) +
                  R"(, "Name": ")" + b.name + R"("}, "IsSponsored": )" + (b.sponsored ? "true" : "false") +
                  R"(, "Catalogs": [)" + catalogs + "]}";
    }
    return R"({"Groups": [)" + groups + "]}";
}

// Blocks "R<first>" … named so that they sort, none sponsored.
std::vector<Block> Numbered(int first, int count) {
    std::vector<Block> blocks;
    // Numbered(100, 10) gives R100 to R109. The names sort by number as long as the digits are
    // equally many, and they share the letter R, so a list of them gets a single letter heading.
    for (int i = 0; i < count; ++i) blocks.push_back({first + i, "R" + std::to_string(first + i)});
    return blocks;
}

std::shared_ptr<Group> MakeGroup(int id, const std::string& name, bool sponsored = false) {
    auto group = std::make_shared<Group>();
    group->Retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
    group->Retailer->Id = id;
    group->Retailer->Name = name;
    group->IsSponsored = sponsored;
    return group;
}

// "#text" for a heading, the retailer's name for a block.
std::vector<std::string> Describe(const std::vector<Nimbrel::UI::Lists::MyListItemModel>& rows) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Index must equal the row's position in the whole list, headings included. A row with
        // neither a heading nor a group adds nothing to the description, but its index is still
        // checked.
        EXPECT_EQ(rows[i].Index, static_cast<int>(i));
        if (rows[i].AlphabetLetter)
            out.push_back("#" + *rows[i].AlphabetLetter);
        else if (rows[i].CatalogGroup)
            out.push_back(rows[i].CatalogGroup->Retailer->Name);
    }
    return out;
}

// BuildRows can be called without an app or a view, so the heading rules are checked on plain
// data. "S" stands for the sponsored heading and "H" for the list header.
TEST(CatalogsLetterRows, HeadingsFollowTheBlocksAsTheyCome) {
    using V = CatalogsHomeView_Alphabetically;
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Group>> groups;
        std::vector<std::string> rows;
    };
    // Blocks keep the order they come in; nothing is sorted. In the first case Zeta, Omega and
    // Kapa stay under "#S" without letters, then "#H" appears once before the first ordinary
    // block, and Alfa and "alfa plus" share "#A".
    const std::vector<Case> cases = {
        {"three sponsored, then letters ignoring case",
         {MakeGroup(1, "Zeta", true), MakeGroup(2, "Omega", true), MakeGroup(3, "Kapa", true), MakeGroup(4, "Alfa"),
          MakeGroup(5, "alfa plus"), MakeGroup(6, "Beta")},
         {"#S", "Zeta", "Omega", "Kapa", "#H", "#A", "Alfa", "alfa plus", "#B", "Beta"}},
        {"a second page continues the last letter of the first",
         {MakeGroup(1, "Alfa"), MakeGroup(2, "Beta"), MakeGroup(3, "bravo"), MakeGroup(4, "Cezar")},
         {"#H", "#A", "Alfa", "#B", "Beta", "bravo", "#C", "Cezar"}},
        {"an empty name joins the current heading",
         {MakeGroup(1, "Alfa"), MakeGroup(2, ""), MakeGroup(3, "Beta")},
         {"#H", "#A", "Alfa", "", "#B", "Beta"}},
        {"an empty name first gets the list header only",
         {MakeGroup(1, "Sp", true), MakeGroup(2, ""), MakeGroup(3, "Alfa")},
         {"#S", "Sp", "#H", "", "#A", "Alfa"}},
        {"a sponsored block after the others gets its own heading",
         {MakeGroup(1, "Alfa"), MakeGroup(2, "Sp", true)},
         {"#H", "#A", "Alfa", "#S", "Sp"}},
        {"letters beyond ASCII are upper-cased",
         {MakeGroup(1, "čokolada"), MakeGroup(2, "Čaj"), MakeGroup(3, "žito")},
         {"#H", "#Č", "čokolada", "Čaj", "#Ž", "žito"}},
        {"absent blocks are skipped", {nullptr, MakeGroup(1, "Alfa"), nullptr}, {"#H", "#A", "Alfa"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(V::BuildRows(c.groups, "S", "H")), c.rows) << c.what;

    // Unlike the letter rows, a sponsored block that comes late gets no second heading here: Sq
    // follows Alfa and stays under "#Dom".
    EXPECT_EQ(Describe(CatalogsHomeView_Category::BuildRows(
                  {MakeGroup(1, "Sp", true), MakeGroup(2, "Alfa"), MakeGroup(3, "Sq", true), MakeGroup(4, "Beta")}, "S",
                  "Dom")),
              (std::vector<std::string>{"#S", "Sp", "#Dom", "Alfa", "Sq", "Beta"}))
        << "the one-category list has each heading once";
}

class CatalogsHomeViewsTests : public ShellFixture {
protected:
    // The scripted answers come first, then the app, then the favourites manager that the views
    // will use. Ten retailers, R100 to R109, form the default page, and this time the count answer
    // gives its categories by name.
    CatalogsHomeViewsTests() {
        Orvalis::Database::Models::NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        server.SetJson("GET", INIT_PATH, R"({"SpecialPromotions": []})");
        server.SetJson("GET", GET_PATH, Page(Numbered(100, 10)));
        server.SetJson("GET", COUNT_PATH, R"({"Groups": [{"Category": "Home", "Count": 3}, {"Category": "Sport", "Count": 0}]})");
        StartApp();
        favorites = MakeObject("Favorites")->AddComponent<CatalogsFavoritesManager>();
        favorites->Initialize();
        favorites->AddToSelected({});
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        // Headings and tile texts come from the localisation, so a test that compares them needs
        // it loaded before the module opens.
        EXPECT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
    }

    void Open() {
        app->OpenModule("CatalogsModule");
        module = app->CurrentModule();
        ASSERT_NE(module, nullptr);
        home = module->GetMenuView<CatalogsHomeView>();
        ASSERT_NE(home, nullptr);
        list = home->alphabeticalView.Get();
        category = home->categoryView.Get();
        ASSERT_TRUE(list && category);
        // Instance is tested before it is dereferenced because the wait may begin before the
        // controller has registered itself.
        ASSERT_TRUE(driver->RunUntil([&] { return CatalogsController::Instance && CatalogsController::Instance->IsInitialized(); }, 600));
    }
    std::vector<Testing::RecordedRequest> Gets() const { return server.RequestsTo("GET", GET_PATH); }
    // The count is the total since the fixture started, whichever view sent the requests. Both
    // conditions are needed: the server logs a request before the view has handled its answer, so
    // the count alone would return too early.
    bool WaitForGets(std::size_t count, const Orvalis::UI::Views::Catalogs::CatalogsPagedListView* view = nullptr) {
        if (!view) view = list;
        return driver->RunUntil([&] { return Gets().size() >= count && !view->IsLoading(); }, 900);
    }
    // Raises the adapter's scroll event directly, without any input. Position 0 is the end of the
    // list and negative values lie beyond it.
    void Pull(double position) { list->infiniteScrollList->BasicListAdapter()->ScrollPositionChanged.Raise(position); }
    std::vector<int> Ids(const Orvalis::UI::Views::Catalogs::CatalogsPagedListView& view) const {
        std::vector<int> ids;
        for (const auto& group : view.Data()) ids.push_back(group->Retailer->Id);
        return ids;
    }
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    // A negative retailerId counts the event for any retailer.
    int Logged(const std::string& event, int retailerId = -1) const {
        int n = 0;
        for (const auto& e : loggedEvents)
            if (e.eventName == event && (retailerId < 0 || e.details.retailerId == retailerId)) ++n;
        return n;
    }
    template <class V>
    V* OpenTab() {
        V* view = module->GetMenuView<V>();
        EXPECT_NE(view, nullptr);
        // The two frames that follow give the newly opened tab time to settle before a test uses
        // it.
        if (view) module->OpenView(view);
        driver->Step(2);
        return view;
    }

    CatalogsFavoritesManager* favorites = nullptr;
    Module* module = nullptr;
    CatalogsHomeView* home = nullptr;
    CatalogsHomeView_Alphabetically* list = nullptr;
    CatalogsHomeView_Category* category = nullptr;
};

TEST_F(CatalogsHomeViewsTests, TheNextPageComesOnlyFromAPullPastTheEndAndAnEmptyPageEndsPaging) {
    favorites->AddToSelected({});
    Open();
    ASSERT_TRUE(WaitForGets(1));
    EXPECT_EQ(Gets()[0].query, "categories=-1&pageNumber=1") << "no category selected asks for -1";
    EXPECT_EQ(list->Data().size(), 10u);
    EXPECT_FALSE(list->noResultsText->ActiveSelf());

    Pull(0.0);
    driver->Step(5);
    EXPECT_EQ(Gets().size(), 1u) << "reaching the end is not enough";
    server.SetJson("GET", GET_PATH, Page(Numbered(200, 5)));
    // Two pulls without a frame between them: the second finds the page already being loaded and
    // must not ask for it again.
    Pull(-0.02);
    Pull(-0.05);
    ASSERT_TRUE(WaitForGets(2));
    driver->Step(5);
    ASSERT_EQ(Gets().size(), 2u) << "one request while the page loads";
    EXPECT_EQ(Gets()[1].Param("pageNumber"), "2");
    EXPECT_EQ(list->Data().size(), 15u);
    EXPECT_EQ(list->infiniteScrollList->BasicListAdapter()->Data->Count(), 15 + 2) << "the header and one letter";

    // An empty page is how the list learns that there is nothing more; it sets HasLoadedAll and
    // keeps the 15 blocks it already has.
    server.SetJson("GET", GET_PATH, R"({"Groups": []})");
    Pull(-0.1);
    ASSERT_TRUE(WaitForGets(3));
    EXPECT_TRUE(list->HasLoadedAll());
    Pull(-0.1);
    driver->Step(5);
    EXPECT_EQ(Gets().size(), 3u) << "nothing after an empty page until the list is cleared";
    EXPECT_EQ(list->Data().size(), 15u);
}

TEST_F(CatalogsHomeViewsTests, AMouseUserPullsEvenAShortListPastItsEndByDragOrWheel) {
    // Two blocks are few enough to leave empty space below them, which is the case under test: a
    // list with nothing to scroll must still notice a pull.
    server.SetJson("GET", GET_PATH, Page(Numbered(100, 2)));
    windows->EnableOnboarding(false);  // no hint over the list
    Open();
    ASSERT_TRUE(WaitForGets(1));
    driver->RunFor(2);
    auto* adapter = list->infiniteScrollList->BasicListAdapter();
    // Guards the set-up: if the rows filled the viewport, the gestures below would be ordinary
    // scrolling and the test would prove nothing about short lists.
    ASSERT_LT(adapter->ContentSize(), adapter->ViewportSize()) << "the page fits the screen";
    Engine::InputInjector input(*driver);
    const Engine::Vector2 centre = Engine::InputInjector::CentreOf(list->infiniteScrollList->Object());

    // Below the two rows, where the list shows nothing.
    input.Drag(centre, centre + Engine::Vector2(0, 40), 4);
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_EQ(Gets()[1].Param("pageNumber"), "2") << "a short drag up";
    driver->RunFor(1);

    input.Wheel(centre, -1);
    ASSERT_TRUE(WaitForGets(3));
    EXPECT_EQ(Gets()[2].Param("pageNumber"), "3") << "one step of the wheel";
    driver->RunFor(1);
    // The server gives the same two retailers for all three pages, and the list keeps 3 * 2 = 6
    // blocks, so repeated ids are not merged.
    EXPECT_EQ(list->Data().size(), 6u);
    driver->Step(10);
    EXPECT_EQ(Gets().size(), 3u) << "at rest the list asks for nothing";
}

TEST_F(CatalogsHomeViewsTests, AnAnswerFromBeforeASideMenuChangeIsDropped) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    server.SetJson("GET", GET_PATH, Page(Numbered(300, 4)));
    server.SetDelay("GET", GET_PATH, 0.3);
    Pull(-0.1);
    // The slow request must have reached the server before the answer is replaced below; otherwise
    // it could be given the new page and there would be no old answer to drop.
    ASSERT_TRUE(driver->RunUntil([&] { return Gets().size() == 2; }, 900));

    server.SetJson("GET", GET_PATH, Page(Numbered(500, 2)));
    server.SetDelay("GET", GET_PATH, 0.0);
    // Changing the values on the menu is followed by an explicit call of the handler, which stores
    // the selection in the favourites manager, clears the list and starts again at page 1.
    list->sideMenu->SetValues({1, 5});
    list->OnSideMenuChanged();
    EXPECT_EQ(favorites->GetSelected(), (std::vector<int>{1, 5}));
    ASSERT_TRUE(driver->RunUntil([&] { return Gets().size() == 3; }, 900));
    EXPECT_EQ(Gets()[2].query, "categories=1,5&pageNumber=1");
    // Waiting until no transfer is left makes sure that the delayed answer has had its chance to
    // do harm before the rows are checked.
    ASSERT_TRUE(driver->RunUntil([&] { return Engine::WebRequest::ActiveTransfers() == 0; }, 3000));
    driver->Step(5);
    EXPECT_EQ(Ids(*list), (std::vector<int>{500, 501})) << "no block of the earlier selection";
    EXPECT_FALSE(list->IsLoading());
}

TEST_F(CatalogsHomeViewsTests, AFailedPageEndsTheLoadingTellsTheUserAndIsAskedAgain) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    // The first pass fails by status, the second with a 200 answer that cannot be parsed. Both
    // must leave the list idle, with its indicator hidden and its ten blocks in place.
    for (const char* failure : {"500", "not json"}) {
        if (std::string(failure) == "500")
            server.SetJson("GET", GET_PATH, R"({"error": "down"})", 500);
        else
            server.SetJson("GET", GET_PATH, failure);
        std::size_t before = Gets().size();
        Pull(-0.1);
        ASSERT_TRUE(WaitForGets(before + 1));
        EXPECT_FALSE(list->IsLoading()) << failure;
        EXPECT_FALSE(list->infiniteScrollList->loadingIndicator->Object()->ActiveSelf()) << failure;
        EXPECT_EQ(ShownMessage(), CatalogsController::LOADING_ERROR_TEXT) << failure;
        // The page number does not advance on a failure, so the second pass asks for page 2 again
        // just like the first.
        EXPECT_EQ(Gets().back().Param("pageNumber"), "2") << failure;
        EXPECT_EQ(list->Data().size(), 10u) << "the rows stay";
    }
    server.SetJson("GET", GET_PATH, Page(Numbered(200, 3)));
    Pull(-0.1);
    // Four requests in total: the first page, two failed attempts at page 2 and this one, which
    // brings the list to 10 + 3 = 13 blocks.
    ASSERT_TRUE(WaitForGets(4));
    EXPECT_EQ(Gets()[3].Param("pageNumber"), "2") << "the failed page is asked again";
    EXPECT_EQ(list->Data().size(), 13u);
}

TEST_F(CatalogsHomeViewsTests, EachRetailerIsLoggedOncePerFillingHoweverItsRowsAreRebuilt) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    // The frames let the rows be laid out and bound, since a retailer is logged when its tile is
    // filled.
    driver->Step(60);
    int first = Logged("retailers_scroll", 100);
    EXPECT_EQ(first, 1);
    server.SetJson("GET", GET_PATH, Page(Numbered(200, 3)));
    Pull(-0.1);
    ASSERT_TRUE(WaitForGets(2));
    driver->Step(60);
    EXPECT_EQ(Logged("retailers_scroll", 100), 1) << "rebinding the rows of page 1 logs nothing more";
    // A tile recycled onto the same block logs nothing either.
    CatalogGroupControl* tile = nullptr;
    // Tiles waiting for reuse may hold no group, so the search looks at inactive ones too and
    // keeps the last tile that has one.
    for (auto* t : list->Object()->GetComponentsInChildren<CatalogGroupControl>(true))
        if (t->GetGroup()) tile = t;
    ASSERT_NE(tile, nullptr);
    auto shown = tile->GetGroup();
    // Emptying the tile and giving it the same group again imitates recycling. The record of what
    // was logged must therefore outlive the tile's own content.
    tile->Initialize(nullptr);
    tile->Initialize(shown);
    EXPECT_EQ(Logged("retailers_scroll", shown->Retailer->Id), 1);

    server.SetJson("GET", GET_PATH, Page(Numbered(100, 2)));
    // The selection need not change for this: the call clears the list and fills it anew, and with
    // that retailer 100 may be logged a second time.
    list->OnSideMenuChanged();
    ASSERT_TRUE(WaitForGets(3));
    driver->Step(60);
    EXPECT_EQ(Logged("retailers_scroll", 100), 2) << "a new filling logs again";
}

TEST_F(CatalogsHomeViewsTests, TheCategoryGridTakesItsCountsAfterItsAnimationAndOpensOneCategory) {
    Open();
    home->ShowCategories();
    ASSERT_EQ(category->categoryButtons.size(), 9u);
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", COUNT_PATH).size() == 1; }, 900));
    // The counts take effect once the nine button animations are over, so both the animations and
    // the transfer have to be finished before the enabled states mean anything.
    ASSERT_TRUE(driver->RunUntil(
        [&] { return category->ButtonAnimationFinishCounter() == 9 && Engine::WebRequest::ActiveTransfers() == 0; }, 3000));
    driver->Step(2);
    // Finds a button by its category and gives null if there is none.
    auto button = [&](CatalogCategory c) -> CatalogsCategoryButton* {
        for (auto& b : category->categoryButtons)
            if (b->Category() == c) return b.Get();
        return nullptr;
    };
    EXPECT_TRUE(button(CatalogCategory::Home)->IsEnabled());
    EXPECT_FALSE(button(CatalogCategory::Sport)->IsEnabled()) << "a count of 0";
    EXPECT_FALSE(button(CatalogCategory::Tech)->IsEnabled()) << "no count at all";
    EXPECT_FALSE(button(CatalogCategory::Sport)->button->IsInteractable());
    EXPECT_EQ(button(CatalogCategory::Sport)->backgroundImage->GetColor(), button(CatalogCategory::Sport)->disabledColor);

    server.SetJson("GET", GET_PATH, Page({{1, "Sp", true}, {2, "Alfa"}, {3, "Beta"}}));
    // Press() is called on the disabled button on purpose. The single request seen so far is the
    // alphabetical list's first page, so the total must stay at 1.
    button(CatalogCategory::Sport)->button->Press();
    driver->Step(2);
    EXPECT_TRUE(Gets().size() == 1u) << "a disabled button does nothing";
    button(CatalogCategory::Home)->button->Press();
    EXPECT_EQ(Logged("home_category_button_click"), 1);
    EXPECT_EQ(loggedEvents.back().value, "Home");
    // The category view is passed explicitly because the default would watch the loading state of
    // the alphabetical list instead.
    ASSERT_TRUE(WaitForGets(2, category));
    EXPECT_EQ(Gets()[1].query, "categories=1&pageNumber=1");
    EXPECT_TRUE(category->listOfCatalogsInSelectedCategory->IsOpen());
    auto rows = Describe(category->infiniteScrollList->BasicListAdapter()->Data->List());
    auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
    // Sponsored blocks come first under their own heading, the rest under the category's name, and
    // there are no letter headings.
    EXPECT_EQ(rows, (std::vector<std::string>{"#" + localization->GetLocalizedString("General", "Sponsored"), "Sp",
                                              "#" + localization->GetLocalizedString("UsageFilters", "HomeFilter"), "Alfa",
                                              "Beta"}));
}

TEST_F(CatalogsHomeViewsTests, AFailedCountTellsTheUserAndLeavesEveryButtonUsable) {
    server.SetJson("GET", COUNT_PATH, R"({"error": "down"})", 500);
    Open();
    home->ShowCategories();
    ASSERT_TRUE(driver->RunUntil(
        [&] { return category->ButtonAnimationFinishCounter() == 9 && !ShownMessage().empty(); }, 3000));
    driver->Step(2);
    EXPECT_EQ(ShownMessage(), CatalogsController::LOADING_ERROR_TEXT);
    // A failed count says nothing about what a category holds, so the buttons stay enabled; this
    // differs from a good answer that leaves a category out, which disables its button.
    for (auto& b : category->categoryButtons) EXPECT_TRUE(b->IsEnabled()) << static_cast<int>(b->Category());
}

TEST_F(CatalogsHomeViewsTests, SearchFavouritesAndTheSponsoredMarks) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    server.SetJson("GET", GET_PATH, Page({{7, "Sponzor", true}, {8, "Alfa"}}));
    list->OnSideMenuChanged();
    ASSERT_TRUE(WaitForGets(2));
    driver->Step(60);
    int sponsoredTiles = 0;
    for (auto* tile : list->Object()->GetComponentsInChildren<CatalogGroupControl>(true)) {
        // Tiles without a group are spare ones kept for reuse and have no sponsored state to
        // check.
        if (!tile->GetGroup() || !tile->GetGroup()->IsSponsored) continue;
        ++sponsoredTiles;
        EXPECT_FALSE(tile->_sponsoredForegroundRoot->ActiveSelf()) << "the alphabetical list has its heading instead";
    }
    EXPECT_EQ(sponsoredTiles, 1);

    auto* search = OpenTab<CatalogsSearchView>();
    ASSERT_NE(search, nullptr);
    std::size_t before = Gets().size();
    search->SearchBar_OnSubmitEventHandler("  \t");
    driver->Step(10);
    EXPECT_EQ(Gets().size(), before) << "a blank search sends nothing";
    search->SearchBar_OnSubmitEventHandler("alf");
    ASSERT_TRUE(driver->RunUntil([&] { return search->Controls().size() == 2; }, 900));
    // A search sends the text alone, without categories or a page number, whatever the list's
    // selection is.
    EXPECT_EQ(Gets().back().query, "searchText=alf");
    EXPECT_TRUE(search->Controls()[0]->_sponsoredForegroundRoot->ActiveSelf());
    EXPECT_FALSE(search->Controls()[1]->_sponsoredForegroundRoot->ActiveSelf());

    // Favouriting logs before the change, then the favourites tab shows the retailer.
    std::size_t eventsBefore = loggedEvents.size();
    // The handler runs in the middle of the change: one more log entry than before at that moment
    // proves that the event was logged before the manager raised OnAdded.
    favorites->OnAdded.Subscribe([&](int) { EXPECT_EQ(loggedEvents.size(), eventsBefore + 1); });
    // The second control is Alfa with id 8, since the results keep the order of the answer.
    search->Controls()[1]->OnFavoriteClick();
    EXPECT_EQ(loggedEvents.back().eventName, "retailer_favorited");
    EXPECT_TRUE(favorites->Contains(8));
    EXPECT_TRUE(search->Controls()[1]->favoritesButton->IsActive());

    server.SetJson("GET", GET_PATH, Page({{8, "Alfa"}}));
    auto* favouritesView = OpenTab<CatalogsFavoritesView>();
    ASSERT_NE(favouritesView, nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return favouritesView->Controls().size() == 1; }, 900));
    EXPECT_EQ(Gets().back().query, "ids=8");
    favouritesView->Controls()[0]->OnFavoriteClick();
    EXPECT_EQ(loggedEvents.back().eventName, "retailer_unfavorited");
    // No frame is stepped after the click, so the row has to go within the click itself, and the
    // text for an empty list has to appear with it.
    EXPECT_TRUE(favouritesView->Controls().empty()) << "an unfavourited row goes at once";
    EXPECT_TRUE(favouritesView->noResultsText->ActiveSelf());
}

TEST_F(CatalogsHomeViewsTests, ATileOpensTheRetailersCatalogueListWhoseRowsOpenTheViewer) {
    // Block 4 with three catalogues yields the ids 40, 41 and 42, which is why images are scripted
    // below for just those three paths.
    server.SetJson("GET", GET_PATH, Page({{4, "Bazar", false, 3}}));
    for (int id : {40, 41, 42}) server.SetBytes("GET", "/c/" + std::to_string(id) + "/0001.jpg", PngBytes(), "image/png");
    Open();
    ASSERT_TRUE(WaitForGets(1));
    driver->Step(60);
    CatalogGroupControl* tile = nullptr;
    for (auto* t : list->Object()->GetComponentsInChildren<CatalogGroupControl>(true))
        if (t->GetGroup()) tile = t;
    ASSERT_NE(tile, nullptr);
    // Dropping the earlier entries makes the counts below belong to this one press.
    loggedEvents.clear();
    tile->button->Press();
    auto* window = windows->GetWindow<Orvalis::UI::Windows::ListCatalogsWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpen());
    ASSERT_EQ(window->Controls().size(), 3u);
    EXPECT_EQ(Logged("retailer_window_open"), 1);
    ASSERT_EQ(Logged("catalog_scroll"), 3);
    std::vector<int> ids;
    // Collects the catalogue ids in the order they were logged, which must be the order of the
    // rows. An entry without an id would show up as -1.
    for (const auto& e : loggedEvents)
        if (e.eventName == "catalog_scroll") ids.push_back(e.details.catalogId.value_or(-1));
    EXPECT_EQ(ids, (std::vector<int>{40, 41, 42}));
    EXPECT_EQ(loggedEvents.back().value, "[Bazar] [K42]");
    EXPECT_EQ(loggedEvents.back().details.retailerId, 4);

    ASSERT_TRUE(driver->RunUntil([&] { return window->Controls()[2]->catalogImage->Enabled(); }, 900))
        << "the first page arrives";
    EXPECT_FALSE(window->Controls()[2]->loadingIndicator->Object()->ActiveSelf());
    window->Controls()[1]->OpenPdf();
    auto* viewer = windows->GetWindow<Orvalis::UI::Windows::CatalogViewWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->IsOpen());
    EXPECT_EQ(viewer->Catalog(), window->Controls()[1]->GetCatalog());

    // Closing the list drops its rows and their first pages.
    auto catalog = window->Controls()[0]->GetCatalog();
    window->Close(false);
    driver->Step(30);
    EXPECT_TRUE(window->Controls().empty());
    EXPECT_EQ(catalog->Page1, nullptr);
}

TEST_F(CatalogsHomeViewsTests, ALateFirstPageOrLogoOnARecycledRowIsDropped) {
    auto first = std::make_shared<Orvalis::Database::Models::Catalog>();
    first->Id = 1;
    first->Name = "Prvi";
    first->Retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
    first->Retailer->Name = "Bazar";
    auto second = std::make_shared<Orvalis::Database::Models::Catalog>();
    second->Id = 2;
    second->Name = "Drugi";
    // The row is put together by hand with no more than the two images under test, so no window or
    // server takes part and the moment of arrival is fully under control.
    auto* row = MakeObject("Row")->AddComponent<CatalogControl>();
    row->catalogImage = MakeObject("Page", row->Object())->AddComponent<Engine::Image>();
    row->retailerLogoImage = MakeObject("Logo", row->Object())->AddComponent<Engine::Image>();
    row->Initialize(first);
    // The second catalogue has neither a retailer nor a first page, so anything that appears on
    // the row after this could only come from the first one.
    row->Initialize(second);
    // Plays the late arrival by hand: the image is stored on the model first and the event raised
    // afterwards, for the page and then for the logo.
    first->Page1 = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    first->OnPage1ImageReady.Raise();
    first->Retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    first->Retailer->OnLogoImageReady.Raise();
    EXPECT_NE(row->catalogImage->GetSprite(), first->Page1);
    EXPECT_FALSE(row->retailerLogoImage->Enabled());
    // The counts show how the late images are kept out: the row has given up its subscriptions on
    // the first catalogue, so the events no longer reach it.
    EXPECT_EQ(first->OnPage1ImageReady.Count(), 0u);
    EXPECT_EQ(first->Retailer->OnLogoImageReady.Count(), 0u) << "the row stopped listening when re-initialised";
    // Both images are on the model by now and no event will follow, so Initialize has to pick them
    // up itself.
    row->Initialize(first);
    EXPECT_EQ(row->catalogImage->GetSprite(), first->Page1) << "shown at once when already there";
    EXPECT_TRUE(row->retailerLogoImage->Enabled());
}

}  // namespace

namespace {

TEST_F(CatalogsHomeViewsTests, ATileFollowsTheLanguageAndAFavouriteChangedElsewhere) {
    server.SetJson("GET", GET_PATH, Page({{4, "Bazar", false, 2}}));
    Open();
    ASSERT_TRUE(WaitForGets(1));
    driver->Step(60);
    CatalogGroupControl* tile = nullptr;
    for (auto* t : list->Object()->GetComponentsInChildren<CatalogGroupControl>(true))
        if (t->GetGroup()) tile = t;
    ASSERT_NE(tile, nullptr);
    auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
    localization->SetLocale(Orvalis::ApplicationManagement::Locale::EN);
    // Changing the locale must rewrite the text on the bound tile straight away: no frame passes
    // and the tile is not initialised again. The 2 is the number of catalogues scripted for Bazar.
    EXPECT_EQ(tile->info->Text(), "<b>Bazar</b>\nNumber of catalogs: 2");
    localization->SetLocale(Orvalis::ApplicationManagement::Locale::HR);
    EXPECT_EQ(tile->info->Text(), "<b>Bazar</b>\nBroj kataloga: 2");

    EXPECT_FALSE(tile->favoritesButton->IsActive());
    // The favourite changes while the tile is inactive, so the button's state has to be read again
    // from the manager when the tile is activated.
    tile->Object()->SetActive(false);
    favorites->AddToFavorite(4);
    tile->Object()->SetActive(true);
    EXPECT_TRUE(tile->favoritesButton->IsActive()) << "refreshed when the tile is shown again";
}

}  // namespace
