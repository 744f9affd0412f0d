// The retailer and category filter windows of the promotions list, opened from the filter bar
// of the module as the app builds it: what each way of closing stores, applies and logs, the
// select-all toggle, a tap on a name, late logos, and a module closed with a window open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "modules/promotions/windows/ProductCategorySearchFilterWindow.hpp"
#include "modules/promotions/windows/RetailersSearchFilterWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/modules/promotions/PromotionsFixture.hpp"

namespace {

using namespace PromotionsTesting;
using Nimbrel::UI::Controls::ToggleControl;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Views::Promotions::HomeViewSearchFiltersControl;
using Orvalis::UI::Views::Promotions::PromoHomeView;
using Orvalis::UI::Views::Promotions::PromotionsFavoritesManager;
using Orvalis::UI::Windows::ProductCategorySearchFilterWindow;
using Orvalis::UI::Windows::PromotionsSearchFilterWindow;
using Orvalis::UI::Windows::RetailersSearchFilterWindow;

// Retailer ids 11 to 15 follow the order of the toggles, so toggle 3 is id 14. Two English
// category names contain "&", "/" and spaces, which the analytics value has to turn into plain
// identifiers.
const char* INIT = R"({"SpecialPromotions": [],
    "Retailers": [{"Id": 11, "Name": "Alfa"}, {"Id": 12, "Name": "Beta"}, {"Id": 13, "Name": "Gama"},
                  {"Id": 14, "Name": "Delta"}, {"Id": 15, "Name": "Epsilon"}],
    "ProductCategories": [{"Id": 1, "NameHr": "Voće i povrće", "NameEn": "Fruit & Vegetables"},
                          {"Id": 2, "NameHr": "Mliječni proizvodi", "NameEn": "Dairy"},
                          {"Id": 3, "NameHr": "Kućanstvo", "NameEn": "Home/Garden Care"}],
    "DisplaySettings": {"ScrollableSpecialPromotionsFrequency": 5}})";

// Opens the module and its filter windows through the filter bar, and observes the results from
// three sides: the stored filters, the product requests that reached the test server, and the
// analytics events.
class FilterWindowsTest : public PromotionsFixture {
protected:
    // Replies and the favorites manager are in place before Open starts the app, because the
    // module asks for its data as soon as it opens and the filters are reached through the
    // manager's Instance.
    FilterWindowsTest() {
        Orvalis::Database::Models::NoImage::Register();
        server.SetJson("GET", INIT_PATH, INIT);
        server.SetJson("GET", PRODUCTS_PATH, "[]");
        MakeObject("PromotionsFilters")->AddComponent<PromotionsFavoritesManager>()->Initialize();
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
    }
    // The subscription is on a static event and its handler captures this fixture, so it must not
    // outlive it.
    ~FilterWindowsTest() override { AnalyticsEvent::OnLogged().Unsubscribe(logged); }
    // Screens are registered before the app starts, and the module is opened after the app's first
    // message request. It ends once the first product page has loaded, so each test begins with
    // exactly one reload counted.
    void Open() {
        Orvalis::Promotions::RegisterPromotionsScreens();
        StartApp();
        ASSERT_TRUE(WaitForMessageRequests(1));
        windows->SetOnboardingEnabled(false);  // no hint bubble over the windows
        app->OpenModule("PromotionsModule");
        home = app->CurrentModule()->GetView<PromoHomeView>();
        ASSERT_NE(home, nullptr);
        bar = home->SearchFilters();
        controller = PromotionsController::Instance.Get();
        // One first page and an idle list are both required. Counting a request alone would let a
        // test continue while its answer is still being handled.
        ASSERT_TRUE(driver->RunUntil([&] { return Reloads() == 1 && !home->IsLoading(); }, 900));
    }
    // Steps 40 frames for the window to open, then clears the events so that a test counts what
    // closing logs and not what opening logged. The checks here do not stop the test, so callers
    // must test the returned pointer before using it.
    RetailersSearchFilterWindow* OpenRetailers() {
        bar->OnRetailerButtonClicked();
        driver->Step(40);
        auto* window = windows->GetWindow<RetailersSearchFilterWindow>();
        EXPECT_TRUE(window && window->IsOpen());
        events.clear();
        return window;
    }
    // The same sequence for categories, with the same duty on the caller to check the pointer.
    ProductCategorySearchFilterWindow* OpenCategories() {
        bar->OnCategoryButtonClicked();
        driver->Step(40);
        auto* window = windows->GetWindow<ProductCategorySearchFilterWindow>();
        EXPECT_TRUE(window && window->IsOpen());
        events.clear();
        return window;
    }
    // Counts requests for page 1, since each reload starts there and a request for a later page
    // continues the same list. The comparison adds 1 or 0.
    int Reloads() const {
        int count = 0;
        for (const auto& request : server.RequestsTo("GET", PRODUCTS_PATH)) count += request.Param("pageNumber") == "1";
        return count;
    }
    // Later requests overwrite earlier ones, so the value is that of the newest reload. The result
    // is also empty when there has been no reload, so wait for one before reading it.
    std::string LastReload(const std::string& key) const {
        std::string value;
        for (const auto& request : server.RequestsTo("GET", PRODUCTS_PATH))
            if (request.Param("pageNumber") == "1") value = request.Param(key);
        return value;
    }
    // Accepts more reloads than asked for, so a test that needs an exact number has to compare
    // Reloads afterwards.
    bool WaitForReloads(int count) {
        return driver->RunUntil([&] { return Reloads() >= count && !home->IsLoading(); }, 900);
    }
    // Texts come in toggle order, the same order States uses, so index i means the same entry in
    // both.
    static std::vector<std::string> Labels(const PromotionsSearchFilterWindow& window) {
        std::vector<std::string> labels;
        for (const auto& toggle : window.Toggles()) labels.push_back(toggle->Text());
        return labels;
    }
    static std::vector<bool> States(const PromotionsSearchFilterWindow& window) {
        std::vector<bool> states;
        for (const auto& toggle : window.Toggles()) states.push_back(toggle->IsOn());
        return states;
    }
    // Looks only at events since the last clear, which the two opening helpers perform.
    std::vector<AnalyticsEventRecord> Logged(const std::string& name) const {
        std::vector<AnalyticsEventRecord> found;
        for (const auto& e : events)
            if (e.eventName == name) found.push_back(e);
        return found;
    }
    PromotionsFavoritesManager& Filters() const { return *PromotionsFavoritesManager::Instance; }

    PromoHomeView* home = nullptr;
    HomeViewSearchFiltersControl* bar = nullptr;
    std::vector<AnalyticsEventRecord> events;
    Engine::Connection logged = 0;
};

// The cases run one after another on the same stored filters, so each window opens with what the
// previous one left. Whichever way it is closed, there must be one store, one reload and one
// event.
TEST_F(FilterWindowsTest, EachWayOfClosingTheRetailerWindowStoresAppliesAndLogsOnce) {
    Open();
    Filters().RetailerSearchFilters.insert_or_assign(99, {99, true});  // a retailer no longer listed
    struct Case {
        const char* how;
        std::vector<bool> states;  // set before closing; empty: as the window opened
        const char* value;
        const char* retailers;  // of the reload
        bool barActive;
    };
    // In the second case Alfa and Beta stay on: the log names these two, while the request lists
    // their ids after the kept 99. In the third the log says "all" because no listed retailer is
    // shown, yet 99 is still sent. With all five on, the request carries no retailers, although 99
    // is stored as shown.
    const std::vector<Case> cases = {
        {"close button", {}, "all", "", false},
        {"back key", {true, true, false, false, false}, "Alfa, Beta", "99,11,12", true},
        // Every listed one hidden is no filter of the listed ones; the kept entry still counts.
        {"apply and close", {false, false, false, false, false}, "all", "99", true},
        {"close button", {true, true, true, true, true}, "all", "", false},
    };
    // Starts at 1 for the load made by Open. It is raised before each wait, so the first case
    // waits for the second reload.
    int reloads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RetailersSearchFilterWindow* window = OpenRetailers();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Labels(*window), (std::vector<std::string>{"Alfa", "Beta", "Gama", "Delta", "Epsilon"}));
        // Only the first window opens without stored entries for the listed retailers, so the
        // defaults can be checked only there.
        if (reloads == 1) {
            EXPECT_EQ(States(*window), std::vector<bool>(5, true)) << "no stored filter: shown";
            EXPECT_TRUE(window->selectAllToggle->IsOn());
        }
        // An empty list leaves the toggles as they opened, which covers closing without any
        // change.
        for (std::size_t i = 0; i < c.states.size(); ++i) window->Toggles()[i]->SetIsOn(c.states[i]);
        std::string how = c.how;
        if (how == "close button")
            window->Header()->closeButton->button->Press();
        else if (how == "back key")
            windows->CloseFocusedWindow();
        else
            window->Header()->applyAndCloseButton->button->Press();
        ASSERT_TRUE(WaitForReloads(++reloads));
        EXPECT_FALSE(window->IsOpen());
        auto logged = Logged("search_filter_retailers");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].value, c.value);
        EXPECT_EQ(logged[0].moduleName, "promotions_module");
        EXPECT_EQ(LastReload("retailers"), c.retailers);
        ASSERT_EQ(Filters().RetailerSearchFilters.size(), 6u) << "one entry per listed id, the unlisted one kept";
        EXPECT_TRUE(Filters().RetailerSearchFilters[99].Show);
        EXPECT_EQ(bar->retailerSearchFilterButton->IsActive(), c.barActive);
        // Closing also empties the window's list of retailers, so nothing from this opening
        // remains for the next.
        EXPECT_TRUE(window->ListedRetailers().empty());
        // A few more frames give a second, delayed apply the chance to show up before the count is
        // compared.
        driver->Step(5);
        EXPECT_EQ(Reloads(), reloads) << "one apply per close";
    }
}

// Covers both directions of select-all: it follows its entries, and it sets them. One entry off is
// enough to turn it off, and turning that entry back on restores it without changing the other
// four.
TEST_F(FilterWindowsTest, SelectAllFollowsTheEntriesAndATapOnANameKeepsOnlyThatRetailer) {
    Open();
    RetailersSearchFilterWindow* window = OpenRetailers();
    ASSERT_NE(window, nullptr);
    window->Toggles()[2]->SetIsOn(false);
    EXPECT_FALSE(window->selectAllToggle->IsOn());
    window->Toggles()[2]->SetIsOn(true);
    EXPECT_TRUE(window->selectAllToggle->IsOn());
    window->selectAllToggle->SetIsOn(false);
    EXPECT_EQ(States(*window), std::vector<bool>(5, false));
    window->selectAllToggle->SetIsOn(true);
    EXPECT_EQ(States(*window), std::vector<bool>(5, true));

    // The button sits on the label's own object, separate from the toggle, so tapping the name can
    // act differently from ticking the box.
    auto* name = window->Toggles()[3]->text->Object()->GetComponent<Engine::Button>();
    ASSERT_NE(name, nullptr) << "the label is tappable";
    // All five are on before the tap. It leaves Delta alone on, and also applies and closes, so no
    // close button is pressed before the reload is awaited.
    name->Press();
    EXPECT_EQ(States(*window), (std::vector<bool>{false, false, false, true, false}));
    ASSERT_TRUE(WaitForReloads(2));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(LastReload("retailers"), "14");
    auto logged = Logged("search_filter_retailers");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].value, "Delta");

    // Reopened, the stored choice shows.
    window = OpenRetailers();
    EXPECT_EQ(States(*window), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_FALSE(window->selectAllToggle->IsOn());
}

// Toggles are built anew at each opening, so a logo that arrives late must reach the toggle now on
// screen.
TEST_F(FilterWindowsTest, ALateLogoShowsOnTheToggleOfTheLatestBuild) {
    Open();
    // Picture downloads must be finished first, or one of them could fill in the logo that is
    // removed next.
    ASSERT_TRUE(driver->RunUntil([&] { return !controller->IsDownloadingPictures(); }, 900));
    auto& retailer = *controller->Data->Retailers[0];
    retailer.LogoImage = nullptr;  // still on its way
    RetailersSearchFilterWindow* window = OpenRetailers();
    ASSERT_NE(window, nullptr);
    ToggleControl* first = window->Toggles()[0].Get();
    EXPECT_TRUE(first->loadingIndicator->Object()->ActiveSelf()) << "no logo yet";
    // Closing and reopening while the logo is still missing leaves two generations of toggles that
    // have waited for the same event.
    window->Close(true);
    driver->Step(40);
    window = OpenRetailers();
    ToggleControl* rebuilt = window->Toggles()[0].Get();
    ASSERT_NE(rebuilt, first);

    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    auto logo = Engine::Sprite::Create(texture);
    // The logo is stored before the event is raised, so a listener that reads it from the retailer
    // finds it.
    retailer.LogoImage = logo;
    retailer.OnLogoImageReady.Raise();
    EXPECT_FALSE(rebuilt->loadingIndicator->Object()->ActiveSelf());
    EXPECT_EQ(rebuilt->Sprite(), logo);
    // A count of zero covers both generations: neither the replaced toggle nor the current one is
    // still subscribed.
    EXPECT_EQ(retailer.OnLogoImageReady.Count(), 0u) << "the toggle stopped listening";
}

// Labels follow the app's language, but logged values must not, so that events from both languages
// can be counted together.
TEST_F(FilterWindowsTest, CategoriesAreNamedInTheAppLanguageAndLoggedByTheirEnglishNames) {
    Open();
    ProductCategorySearchFilterWindow* window = OpenCategories();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Labels(*window), (std::vector<std::string>{"Voće i povrće", "Mliječni proizvodi", "Kućanstvo"}));
    window->Toggles()[1]->SetIsOn(false);
    window->ApplyAndClose(true);
    ASSERT_TRUE(WaitForReloads(2));
    auto logged = Logged("search_filter_categories");
    ASSERT_EQ(logged.size(), 1u);
    // Names are put in lower case, "&" becomes "and", and spaces and slashes become underscores:
    // "Home/Garden Care" gives home_garden_care. Dairy was switched off, so it is missing here and
    // its id 2 is missing from the request.
    EXPECT_EQ(logged[0].value, "fruit_and_vegetables, home_garden_care");
    EXPECT_EQ(LastReload("categories"), "1,3");
    EXPECT_TRUE(bar->productCategorySearchFilterButton->IsActive());

    // Opened again while still fading out after a language switch: built anew all the same.
    LocalizationController::Instance->SetLocale(Locale::EN);
    // Closed and still active is the state this part needs, so both are asserted. No frames may be
    // stepped before the next click, or the fade could finish.
    ASSERT_FALSE(window->IsOpen());
    ASSERT_TRUE(window->Object()->ActiveSelf()) << "still fading out";
    bar->OnCategoryButtonClicked();
    EXPECT_EQ(Labels(*window), (std::vector<std::string>{"Fruit & Vegetables", "Dairy", "Home/Garden Care"}));
    driver->Step(40);
    events.clear();
    // Checked again after 40 frames, since the end of the earlier fade must not clear or rebuild
    // the reopened window.
    EXPECT_EQ(Labels(*window), (std::vector<std::string>{"Fruit & Vegetables", "Dairy", "Home/Garden Care"}));
    // The stored choice belongs to the category and not to its label, so Dairy stays off after the
    // change of language.
    EXPECT_EQ(States(*window), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(window->selectAllToggle->IsOn());
    // Select-all is already off because Dairy is hidden. It is switched on and then off to hide
    // all three categories.
    window->selectAllToggle->SetIsOn(true);
    window->selectAllToggle->SetIsOn(false);
    window->Close(true);
    ASSERT_TRUE(WaitForReloads(3));
    EXPECT_EQ(Logged("search_filter_categories").back().value, "all") << "nothing shown is no filter";
    EXPECT_EQ(LastReload("categories"), "");
    // The button and the request differ here: hiding everything sends no category filter, yet the
    // button still marks that categories are hidden.
    EXPECT_TRUE(bar->productCategorySearchFilterButton->IsActive()) << "every category hidden";
}

// The window is not closed by the test. Closing the module must do it and keep the changed toggle:
// Alfa, id 11, is stored as hidden and the others as shown, with one event logged.
TEST_F(FilterWindowsTest, AModuleClosedWithAWindowOpenStoresItsToggles) {
    Open();
    RetailersSearchFilterWindow* window = OpenRetailers();
    ASSERT_NE(window, nullptr);
    window->Toggles()[0]->SetIsOn(false);
    app->CloseModule();
    driver->Step(40);
    // Five entries, one for each listed retailer, because no unlisted entry was added in this
    // test.
    ASSERT_EQ(Filters().RetailerSearchFilters.size(), 5u);
    EXPECT_FALSE(Filters().RetailerSearchFilters[11].Show);
    EXPECT_TRUE(Filters().RetailerSearchFilters[12].Show);
    EXPECT_EQ(Logged("search_filter_retailers").size(), 1u);
}

// The counterpart of the test above: once the window is marked for destruction, closing it must
// not write, log or reload.
TEST_F(FilterWindowsTest, AWindowBeingDestroyedStoresNothing) {
    Open();
    RetailersSearchFilterWindow* window = OpenRetailers();
    ASSERT_NE(window, nullptr);
    window->SetDestroyPending(true);
    window->Close(true);
    driver->Step(5);
    EXPECT_TRUE(Filters().RetailerSearchFilters.empty());
    EXPECT_TRUE(Logged("search_filter_retailers").empty());
    // The single reload is the one made by Open.
    EXPECT_EQ(Reloads(), 1);
}

}  // namespace
