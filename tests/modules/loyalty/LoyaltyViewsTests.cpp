// The loyalty module's screens against a loopback backend: the catalogue lists' queries,
// rows, paging and their generations; the grids with saved codes, offline and with
// overlapping refreshes; the card tile, the provider row and the provider window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/media/VideoPlayerControl.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/Resources.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TabGroup.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/controls/LoyaltyCardControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "modules/loyalty/views/LoyaltyFavoritesView_FavoriteCards.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AllAppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AllCardsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_MyAppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_MyCardsView.hpp"
#include "modules/loyalty/views/LoyaltySearchView.hpp"
#include "modules/loyalty/windows/LoyaltyProviderWindow.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/modules/Module.hpp"
#include "shell/sidemenu/SideMenu.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using namespace Orvalis::UI::Views::Loyalty;
using Nimbrel::UI::Lists::MyListItemModel;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::Database::Models::NoImage;
using Orvalis::User::LoyaltyFavoritesManager;

// The lists, the grids and the search all ask this one path and differ just in the query. Setting
// a new answer for it therefore changes what each of them gets from then on.
constexpr const char* GET_PATH = "/api/loyalty/get";

// The name and extra go into the text unescaped, so a name must hold no quotes, and extra must
// begin with a comma because it is placed right before the closing brace.
std::string ProviderJson(int id, const std::string& name, bool card, bool digital, bool sponsored = false,
                         const std::string& extra = "") {
    return "{\"Id\":" + std::to_string(id) + ",\"Name\":\"" + name + "\",\"HasLoyaltyCard\":" + (card ? "true" : "false") +
           ",\"HasDigitalCard\":" + (digital ? "true" : "false") + ",\"IsCardSponsored\":" + (sponsored ? "true" : "false") +
           ",\"CardDescription\":\"Opis\"" + extra + "}";
}

std::string Answer(const std::vector<std::string>& providers) {
    std::string body = "{\"LoyaltyProviders\":[";
    // The comma goes before each entry except the first. An empty list gives
    // {"LoyaltyProviders":[]}, a valid answer without providers.
    for (std::size_t i = 0; i < providers.size(); ++i) body += (i ? "," : "") + providers[i];
    return body + "]}";
}

// A provider made in memory, for tests that skip the backend. It has a physical card; a test that
// needs the digital one sets HasDigitalCard itself. The sponsored flag is set for cards and apps
// alike, so it holds in either kind of list.
std::shared_ptr<LoyaltyProvider> Provider(int id, const std::string& name, bool sponsored = false) {
    auto p = std::make_shared<LoyaltyProvider>();
    p->Id = id;
    p->Name = name;
    p->HasLoyaltyCard = true;
    p->IsCardSponsored = sponsored;
    p->IsAppSponsored = sponsored;
    return p;
}

// Each call makes a new sprite, so comparing pointers is enough to tell whose picture a control
// shows.
std::shared_ptr<Engine::Sprite> Picture() { return Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2)); }

class LoyaltyViewsTests : public ShellFixture {
protected:
    // The answers are registered before the app starts, so that screens which load on opening find
    // a valid, empty catalogue unless a test sets its own.
    LoyaltyViewsTests() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Loyalty::RegisterLoyaltyScreens();
        server.SetJson("GET", "/api/loyalty/initialization_optimized", "{}");
        server.SetJson("GET", GET_PATH, Answer({}));
    }
    // Starts the app and opens the loyalty module. The controller is looked up after OpenModule
    // and the favourites after its initialization, since both are reached through their Instance.
    // The function returns void because the ASSERT macros return without a value.
    void Open() {
        StartApp();
        driver->Step();
        windows->SetOnboardingEnabled(false);
        app->OpenModule("LoyaltyModule");
        controller = LoyaltyController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
        favorites = LoyaltyFavoritesManager::Instance.Get();
        ASSERT_NE(favorites, nullptr);
        module = app->CurrentModule();
    }
    template <class T>
    T* Find() const {
        // The true argument takes in inactive objects, so a view is found even while its tab is
        // hidden. That is why the tests also assert ActiveInHierarchy when the shown view matters.
        return module->Object()->GetComponentInChildren<T>(true);
    }
    // Waits until no transfer is running and returns false if that does not happen within the
    // limit. An answer that has arrived may still need a step to reach the screen, hence the extra
    // driver steps after most calls.
    bool Idle() { return driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 600); }
    // Opens the tab of the module's bottom menu, then the sub-tab of its own tab group.
    void ShowTab(int tab, int subTab = -1) {
        module->tabGroup->ShowTab(tab);
        driver->Step(2);
        // The default of -1 leaves the inner tab group as it is. Otherwise the first TabGroup
        // found below the tab's content is switched, for example ShowTab(1, 1) for the list of all
        // cards.
        if (subTab >= 0) {
            auto* view = module->tabGroup->Tabs()[static_cast<std::size_t>(tab)].Content.Get();
            auto* sub = view->Object()->GetComponentInChildren<Nimbrel::UI::Controls::TabGroup>(true);
            sub->ShowTab(subTab);
        }
        // First steps let the opened view send its request, Idle waits for the answer, and the
        // last steps let the rows or tiles be built from it.
        driver->Step(2);
        Idle();
        driver->Step(2);
    }
    // The query strings in the order the backend received them, counted from the last
    // ClearRequests.
    std::vector<std::string> Queries() const {
        std::vector<std::string> out;
        for (const auto& r : server.RequestsTo("GET", GET_PATH)) out.push_back(r.query);
        return out;
    }
    // Names the tiles in grid order. A digital card gets " (QR)" so that the two cards of one
    // provider can be told apart, and empty handles are skipped.
    static std::vector<std::string> TileNames(const LoyaltyCardsGridView& grid) {
        std::vector<std::string> names;
        for (const auto& tile : grid.controls)
            if (tile) names.push_back(tile->Provider()->Name + (tile->Type() == LoyaltyGeneralType::DigitalCard ? " (QR)" : ""));
        return names;
    }

    // These stay null until Open has run, so a test calls Open before it uses them or Find and
    // ShowTab.
    LoyaltyController* controller = nullptr;
    LoyaltyFavoritesManager* favorites = nullptr;
    Orvalis::ApplicationManagement::Modules::Module* module = nullptr;
};

TEST(LoyaltyListRows, HeadingsFollowSponsoredEntriesNamesAndCase) {
    using Entry = LoyaltyProvidersListView::Entry;
    const auto card = LoyaltyGeneralType::PhysicalCard;
    // The entries are already in list order, as BuildRows puts in headings but does not sort. The
    // late sponsor, the empty name, the lower-case names and the null provider are each an edge
    // case of the heading rules.
    std::vector<Entry> data = {
        {Provider(1, "Sponzor A", true), card}, {Provider(2, "Sponzor B", true), card}, {Provider(3, "Sponzor C", true), card},
        {Provider(4, "Alfa"), card},           {Provider(5, "alfa plus"), card},       {Provider(6, ""), card},
        {Provider(7, "Beta"), card},           {Provider(8, "Kasni sponzor", true), card}, {Provider(9, "čvor"), card},
        {nullptr, card},
    };
    auto rows = LoyaltyProvidersListView::BuildRows(data, false, "Sponsored", "All cards");
    std::vector<std::string> shown;
    // Each row is flattened to one string: "+add" for the add row, "#" and the text for a heading,
    // the plain name for a provider. The whole layout can then be compared in one go.
    for (const MyListItemModel& row : rows) {
        if (row.CustomCardType) shown.push_back("+add");
        else if (row.AlphabetLetter) shown.push_back("#" + *row.AlphabetLetter);
        else shown.push_back(row.LoyaltyProvider->Name);
    }
    // The first unsponsored entry brings two headings, the list's and then its letter. "alfa plus"
    // stays under A because case is ignored, and "čvor" gets an upper-case Č. A sponsor after B
    // opens a second sponsored heading. The null entry gives no row, so 9 providers, 6 headings
    // and the add row make 16 rows.
    const std::vector<std::string> expected = {
        "+add", "#Sponsored", "Sponzor A", "Sponzor B", "Sponzor C", "#All cards", "#A", "Alfa", "alfa plus",
        "" /* no name: joins "A" */, "#B", "Beta", "#Sponsored", "Kasni sponzor", "#Č", "čvor"};
    EXPECT_EQ(shown, expected);
    // Index is the position among all rows, headings and the add row included, and not the
    // position in the source data.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Index, static_cast<int>(i));

    // Apps: no add row; the list heading comes right before the first letter heading.
    auto apps = LoyaltyProvidersListView::BuildRows({{Provider(4, "Zeta"), LoyaltyGeneralType::App}}, true, "S", "All apps");
    // One app gives three rows: the list heading, its letter and the app itself. With no sponsored
    // entry there is no sponsored heading.
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].AlphabetLetter, "All apps");
    EXPECT_EQ(apps[1].AlphabetLetter, "Z");
    EXPECT_EQ(apps[2].LoyaltyProviderType, LoyaltyGeneralType::App);
}

TEST(LoyaltyProviderLinks, TheButtonOpensOnlyAWebAddressOfItsKind) {
    // A null website or store means that the value is absent. The card and app fields hold the
    // link expected for each kind, with nullopt meaning that the button has nothing to open.
    struct Case {
        const char* website;
        const char* store;
        std::optional<std::string> card, app;
    };
    // Cards take the official website and apps the store address, and neither falls back to the
    // other. Other schemes, blank text and an address without a scheme give no link.
    const Case cases[] = {
        {nullptr, nullptr, std::nullopt, std::nullopt},
        {"https://kvart.example.org", nullptr, "https://kvart.example.org", std::nullopt},
        {nullptr, "https://store.example.org/kvart", std::nullopt, "https://store.example.org/kvart"},
        {"https://kvart.example.org", "https://store.example.org/kvart", "https://kvart.example.org",
         "https://store.example.org/kvart"},
        {"javascript:alert(1)", "file:///etc/passwd", std::nullopt, std::nullopt},
        {"   ", "kvart.example.org", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        LoyaltyProvider provider;
        if (c.website) provider.OfficialWebsiteUrl = c.website;
        std::optional<std::string> store = c.store ? std::optional<std::string>(c.store) : std::nullopt;
        SCOPED_TRACE(std::string(c.website ? c.website : "-") + " / " + (c.store ? c.store : "-"));
        EXPECT_EQ(LoyaltyProviderWindow::LinkOf(provider, LoyaltyGeneralType::PhysicalCard, store), c.card);
        EXPECT_EQ(LoyaltyProviderWindow::LinkOf(provider, LoyaltyGeneralType::DigitalCard, store), c.card);
        EXPECT_EQ(LoyaltyProviderWindow::LinkOf(provider, LoyaltyGeneralType::App, store), c.app);
        // This platform has no app store: an app's button never shows.
        EXPECT_EQ(LoyaltyProviderWindow::LinkOf(provider, LoyaltyGeneralType::App), std::nullopt);
    }
}

TEST_F(LoyaltyViewsTests, AllCardsListAsksPageByPageAndEndsAtAPageWithoutCards) {
    server.SetJson("GET", GET_PATH, Answer({ProviderJson(7, "Beta", true, true), ProviderJson(3, "Alfa", true, false, true)}));
    Open();
    // Requests sent while the module opened are dropped, so the counts below start with the ones
    // this tab causes.
    server.ClearRequests();
    ShowTab(1, 1);
    auto* list = Find<LoyaltyHomeView_AllCardsView>();
    ASSERT_TRUE(list->Object()->ActiveInHierarchy());
    ASSERT_EQ(Queries().size(), 1u);
    // A first page asks for type 0, all 14 categories, an empty search and page 1. The numbers are
    // the enum values of the categories, which is why they have gaps.
    EXPECT_EQ(Queries()[0], "type=0&categories=0,1,2,5,8,9,12,13,14,15,16,20,30,99&searchText=&pageNumber=1");
    // Beta has a physical and a digital card and Alfa just a physical one, so two providers give 2
    // + 1 = 3 entries.
    ASSERT_EQ(list->Data().size(), 3u) << "Beta's two cards and Alfa's";
    EXPECT_EQ(list->Data()[0].first->Name, "Alfa") << "sorted: the sponsored first";

    // The next page needs the pull past the end; a page whose providers have no card ends it.
    auto* adapter = list->infiniteScrollList->BasicListAdapter();
    // Position 0 is the end of the list and a negative one is a pull beyond it. Asking at 0
    // already would load page after page without the user pulling.
    adapter->ScrollPositionChanged.Raise(0.0);
    Idle();
    EXPECT_EQ(Queries().size(), 1u) << "at the end but not past it";
    server.SetJson("GET", GET_PATH, Answer({"{\"Id\":9,\"Name\":\"Samo app\",\"AndroidAppDownloadUrl\":\"https://x.example\"}"}));
    adapter->ScrollPositionChanged.Raise(-0.05);
    Idle();
    driver->Step(2);
    ASSERT_EQ(Queries().size(), 2u);
    EXPECT_NE(Queries()[1].find("pageNumber=2"), std::string::npos);
    // Page 2 did bring a provider, but one with no card flag, so it adds no entry. The end is
    // judged by the entries a page yields and not by the providers in it.
    EXPECT_TRUE(list->HasLoadedAll());
    adapter->ScrollPositionChanged.Raise(-0.05);
    Idle();
    EXPECT_EQ(Queries().size(), 2u) << "everything is loaded";

    // Deselecting every category asks for -1.
    list->sideMenu->SetValues({});
    // The menu values are set first and the handler is then called directly. The change starts
    // again from page 1 although the list had been loaded to its end, so the loaded-all state must
    // be reset too.
    list->OnSideMenuChanged();
    Idle();
    ASSERT_EQ(Queries().size(), 3u);
    EXPECT_EQ(Queries()[2], "type=0&categories=-1&searchText=&pageNumber=1");
}

TEST_F(LoyaltyViewsTests, AnAnswerFromBeforeAClearIsDroppedAndAFailedPageRetries) {
    server.SetJson("GET", GET_PATH, Answer({ProviderJson(7, "Beta", true, false)}));
    Open();
    server.SetDelay("GET", GET_PATH, 0.3);
    ShowTab(2, 1);  // apps: the list of all apps
    auto* list = Find<LoyaltyHomeView_AllAppsView>();
    ASSERT_TRUE(list->Object()->ActiveInHierarchy());
    // A search while page 1 is on its way: only the search's answer is shown.
    server.SetJson("GET", GET_PATH, Answer({"{\"Id\":5,\"Name\":\"Aplikacija\"}"}));
    // The text is set without a notification, so the submit on the next line is the one that
    // starts the search.
    list->searchBar->SetTextWithoutNotify("apl");
    list->OnSearchSubmitted("apl");
    Idle();
    driver->Step(2);
    ASSERT_EQ(list->Data().size(), 1u) << "not two pages mixed";
    // The search starts its paging afresh at page 1, so the next pull asks for page 2.
    EXPECT_EQ(list->PageNumber(), 1);

    // A failed page shows the error text; the next pull asks the same page again.
    server.SetDelay("GET", GET_PATH, 0);
    server.SetJson("GET", GET_PATH, R"({"error":"down"})", 500);
    list->OnScrollPositionChanged(-0.1);
    Idle();
    driver->Step(2);
    EXPECT_FALSE(list->IsLoading());
    // If a failure counted as the end, or moved the page number on, the entries of page 2 could no
    // longer be reached by pulling again.
    EXPECT_FALSE(list->HasLoadedAll()) << "a failure is no end of the list";
    server.SetJson("GET", GET_PATH, Answer({}));
    list->OnScrollPositionChanged(-0.1);
    Idle();
    auto queries = Queries();
    ASSERT_GE(queries.size(), 2u);
    // The last two queries are equal as whole strings, so the retry keeps the search text and the
    // categories as well as the page number.
    EXPECT_EQ(queries[queries.size() - 1], queries[queries.size() - 2]) << "page 2 asked again";

    // An empty first answer that failed says so instead of "no results".
    server.SetJson("GET", GET_PATH, R"({"error":"down"})", 500);
    list->OnSearchSubmitted("x");
    Idle();
    driver->Step(2);
    ASSERT_TRUE(list->noResultsText->Object()->ActiveSelf());
    // Just a fragment of the message is matched, so its wording may change as long as it still
    // speaks of an error; the actual text is printed on failure.
    EXPECT_NE(list->noResultsText->GetText().find("greške"), std::string::npos) << list->noResultsText->GetText();
}

TEST_F(LoyaltyViewsTests, GridsShowSavedCardsOfflineAndOnlyTheLatestRefresh) {
    Open();
    // A card the user made has no record on the backend, so its name and code can come from the
    // saved data alone.
    auto own = std::make_shared<LoyaltyProvider>();
    own->IsUserDefined = true;
    own->Name = "Teretana";
    favorites->SetCardBarcode(*own, LoyaltyGeneralType::PhysicalCard, "AB-12");
    auto kvart = Provider(7, "Kvart");
    kvart->HasDigitalCard = true;
    favorites->SetCardBarcode(*kvart, LoyaltyGeneralType::DigitalCard, "QR-7");
    // The favourite state is set through the digital card here; the last part of the test shows
    // that it counts for the provider's physical card too.
    favorites->SetCardFavoriteState(*kvart, LoyaltyGeneralType::DigitalCard, true);

    // Offline: the provider's record does not come; its saved QR code still shows.
    server.SetJson("GET", GET_PATH, R"({"error":"down"})", 500);
    ShowTab(1, 0);
    auto* mine = Find<LoyaltyHomeView_MyCardsView>();
    ASSERT_TRUE(mine->Object()->ActiveInHierarchy());
    Idle();
    driver->Step(2);
    auto names = TileNames(*mine);
    // Both sides are sorted because this check is about which tiles are there and not about their
    // order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Kvart (QR)", "Teretana"}));
    // The & comes straight after 7, so 7 is the last id in the list; the user's own card must not
    // be asked for.
    EXPECT_NE(server.RequestsTo("GET", GET_PATH).back().query.find("ids=7&type=0"), std::string::npos);

    // With the record: it replaces the stub and keeps the saved code.
    server.SetJson("GET", GET_PATH, Answer({ProviderJson(7, "Kvart Market", true, true)}));
    server.SetDelay("GET", GET_PATH, 0.3);
    mine->Refresh();
    // The delay keeps the first request running when the second starts. If both answers built
    // tiles, the names below would appear twice.
    mine->Refresh();  // overlapping: the first answer must not add its tiles too
    Idle();
    driver->Step(3);
    names = TileNames(*mine);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Kvart Market (QR)", "Teretana"})) << "the physical card has no code";
    for (const auto& tile : mine->controls)
        if (tile->Provider()->Id == 7) {
            // The record from the backend carries no code, so "QR-7" can just come from the saved
            // card. Replacing the stub without copying the code over would lose it.
            EXPECT_EQ(tile->Provider()->QRCode, "QR-7");
        }
    // An odd count shows the filler cell.
    EXPECT_FALSE(mine->dummies[0]->ActiveSelf());

    // The favourite cards: both kinds of a favourite provider, with or without a code.
    server.SetDelay("GET", GET_PATH, 0);
    ShowTab(3, 0);
    auto* favoriteCards = Find<LoyaltyFavoritesView_FavoriteCards>();
    ASSERT_TRUE(favoriteCards->Object()->ActiveInHierarchy());
    Idle();
    driver->Step(2);
    // This list is not sorted, so the order counts: the physical card stands before the digital
    // one. Teretana was not made a favourite and is missing.
    EXPECT_EQ(TileNames(*favoriteCards), (std::vector<std::string>{"Kvart Market", "Kvart Market (QR)"}));
    // Two tiles are again an even count, so the filler stays hidden.
    EXPECT_TRUE(favoriteCards->dummies[0]->ActiveSelf() == false);
}

TEST_F(LoyaltyViewsTests, CardTileShowsTheCodeOrStartsAScan) {
    server.SetJson("GET", GET_PATH, Answer({ProviderJson(7, "Kvart", true, true)}));
    Open();
    auto kvart = Provider(7, "Kvart");
    kvart->HasDigitalCard = true;
    // The physical card alone gets a code, so the same provider gives one tile with a code and one
    // without, and both paths of a click can be tried.
    favorites->SetCardBarcode(*kvart, LoyaltyGeneralType::PhysicalCard, "3850000123456");
    favorites->SetCardFavoriteState(*kvart, LoyaltyGeneralType::PhysicalCard, true);
    ShowTab(3, 0);
    auto* grid = Find<LoyaltyFavoritesView_FavoriteCards>();
    Idle();
    driver->Step(2);
    ASSERT_EQ(grid->controls.size(), 2u);
    // These pointers are good until the grid is rebuilt. Showing a code changes the click count
    // and rebuilds it, so the digital tile is fetched anew before it is clicked.
    LoyaltyCardControl* physical = grid->controls[0].Get();
    LoyaltyCardControl* digital = grid->controls[1].Get();
    ASSERT_EQ(physical->Type(), LoyaltyGeneralType::PhysicalCard);
    EXPECT_FALSE(physical->noCodeOverlayImage->ActiveSelf());
    EXPECT_TRUE(digital->noCodeOverlayImage->ActiveSelf());
    EXPECT_TRUE(physical->favoritesButton->IsActive()) << "one flag for both cards";
    EXPECT_TRUE(digital->favoritesButton->IsActive());

    // Events logged while the screens opened are dropped, so that the first one left belongs to
    // the click.
    loggedEvents.clear();
    physical->OnClicked();
    driver->Step(2);
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.front().eventName, "card_viewed");
    EXPECT_EQ(loggedEvents.front().value, "[Kvart]");
    EXPECT_TRUE(grid->codeView->IsOpen());
    EXPECT_EQ(grid->codeView->codeText->Text(), "3850000123456");
    // A card with a saved code opens the code view and must not start the scanner as well.
    EXPECT_EQ(controller->ScanScreen(), nullptr);
    grid->codeView->Close(false);

    // The click count changed: the grid was rebuilt.
    Idle();
    driver->Step(2);
    ASSERT_EQ(grid->controls.size(), 2u);
    digital = grid->controls[1].Get();
    ASSERT_EQ(digital->Type(), LoyaltyGeneralType::DigitalCard);
    digital->OnClicked();
    driver->Step(2);
    ASSERT_NE(controller->ScanScreen(), nullptr) << "no code: a scan";
    // The scan takes over the tile's kind, so the scanned code is meant for the digital card and
    // not for the physical one of the same provider.
    EXPECT_EQ(controller->ScanScreen()->loyaltyType, LoyaltyGeneralType::DigitalCard);
    controller->ScanScreen()->Exit();
    driver->Step(2);
}

TEST_F(LoyaltyViewsTests, ProviderRowLogsOnceTogglesAndIgnoresALateLogo) {
    Open();
    ShowTab(1, 1);
    auto* search = Find<LoyaltySearchView>();
    // The row is made from the search view's own template, so the button and image references are
    // those the screen uses. The null check keeps a missing template from crashing before the
    // ASSERT.
    Engine::SceneObject* made = Engine::Resources::Instantiate(search->controlTemplate, search->Object());
    LoyaltyProviderControl* row = made ? made->GetComponent<LoyaltyProviderControl>() : nullptr;
    ASSERT_NE(row, nullptr);
    row->Object()->SetActive(true);
    // The set of providers already logged is static and shared by the rows, so it is emptied to
    // make the count independent of the screens opened before.
    LoyaltyProviderControl::ClearShownIds();
    auto first = Provider(1, "Prvi");
    auto second = Provider(2, "Drugi");
    loggedEvents.clear();
    row->Initialize(first, LoyaltyGeneralType::PhysicalCard);
    row->Initialize(second, LoyaltyGeneralType::PhysicalCard);  // recycled before the first logo came
    row->Initialize(first, LoyaltyGeneralType::PhysicalCard);
    int scrolls = 0;
    for (const auto& e : loggedEvents) scrolls += e.eventName == "cards_scroll";
    // The first and the second provider log one event each. The third call brings back the first
    // provider, which is already known, so the sum is 2 and not 3.
    EXPECT_EQ(scrolls, 2) << "once per provider until the list clears";

    // The row now belongs to the second provider, though it was bound to the first one earlier.
    // Raising the first provider's event must not change the picture, or a recycled row would show
    // another shop's logo.
    row->Initialize(second, LoyaltyGeneralType::PhysicalCard);
    first->CardLogoImage = Picture();
    first->OnCardLogoImageReady.Raise();
    EXPECT_NE(row->cardLogoImage->GetSprite(), first->CardLogoImage) << "a late logo of another provider";
    second->CardLogoImage = Picture();
    second->OnCardLogoImageReady.Raise();
    EXPECT_EQ(row->cardLogoImage->GetSprite(), second->CardLogoImage);

    // The favourite button and the manager's event keep the row in step.
    row->ToggleFavorite();
    EXPECT_TRUE(favorites->ContainsCardInFavoritesList(*second).second);
    EXPECT_TRUE(row->favoritesButton->IsActive());
    // The state is changed through the manager and not the row, so the button can follow only by
    // way of the manager's event.
    favorites->SetCardFavoriteState(*second, LoyaltyGeneralType::PhysicalCard, false);
    EXPECT_FALSE(row->favoritesButton->IsActive());

    // The action button of a card starts its scan; the details open the provider window.
    row->OnActionClicked();
    driver->Step(2);
    ASSERT_NE(controller->ScanScreen(), nullptr);
    controller->ScanScreen()->Exit();
    driver->Step(2);
    // The description and website are filled in before the details open, since the window decides
    // from the provider whether it has a link to offer.
    second->CardDescription = "Opis kartice";
    second->OfficialWebsiteUrl = "https://drugi.example.org";
    row->OnDetailsClicked();
    driver->Step(2);
    auto* window = windows->GetWindow<LoyaltyProviderWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Provider(), second);
    EXPECT_TRUE(window->gotoUrlButton->Object()->ActiveSelf());
    window->ToggleFavorite();
    // The favourite was switched off above, so the toggle in the window turns it on, and the row
    // must show that as well.
    EXPECT_TRUE(row->favoritesButton->IsActive()) << "the window's callback refreshed the row";
}

TEST_F(LoyaltyViewsTests, ProviderWindowResetsMediaForTheNextProvider) {
    server.SetBytes("GET", "/media/opis.png", PngBytes(), "image/png");
    Open();
    auto* window = windows->GetWindow<LoyaltyProviderWindow>();
    ASSERT_NE(window, nullptr);
    auto withMedia = Provider(1, "Slike");
    withMedia->CardDescription = "Opis";
    withMedia->CardDescriptionImagePath = "/media/opis.png";
    withMedia->CardDescriptionImage = Picture();
    // TopAndBottom needs two media controls, one above and one below the text. Both are therefore
    // visible for this provider and both must be cleared for the next one.
    withMedia->CardDescriptionImagePosition = Orvalis::ImagePosition::TopAndBottom;
    window->Open(withMedia, LoyaltyGeneralType::PhysicalCard, nullptr, false);
    EXPECT_TRUE(window->_aboveTextVideoPlayerControl->Object()->ActiveSelf());
    EXPECT_TRUE(window->_belowTextVideoPlayerControl->Object()->ActiveSelf());
    EXPECT_FALSE(window->gotoUrlButton->Object()->ActiveSelf()) << "no website";

    auto plain = Provider(2, "Bez slika");
    plain->CardDescription = "Samo tekst";
    plain->OfficialWebsiteUrl = "https://bez.example.org";
    // The same window is opened again without being closed, so anything Open does not reset itself
    // would remain from the first provider.
    window->Open(plain, LoyaltyGeneralType::PhysicalCard, nullptr, false);
    EXPECT_FALSE(window->_aboveTextVideoPlayerControl->Object()->ActiveSelf()) << "the earlier provider's media went";
    EXPECT_FALSE(window->_belowTextVideoPlayerControl->Object()->ActiveSelf());
    EXPECT_EQ(window->_descriptionText->Text(), "Samo tekst");
    EXPECT_TRUE(window->gotoUrlButton->Object()->ActiveSelf());
    // The log is cleared first, so the single OpenURL line is known to come from this click.
    log.Clear();
    window->OnGotoUrlClicked();
    EXPECT_EQ(log.Count("OpenURL: https://bez.example.org"), 1);

    // An app on this platform: no store link, so no button; the app flag is shown.
    plain->AppDescription = "Aplikacija";
    plain->iOSAppDownloadUrl = "https://store.example.org";
    favorites->SetAppToFavoriteList(*plain, true);
    window->Open(plain, LoyaltyGeneralType::App, nullptr, false);
    // The provider still has its website, and even a store address for another platform, but for
    // an app neither counts here, so the button that was visible for the card has to go.
    EXPECT_FALSE(window->gotoUrlButton->Object()->ActiveSelf());
    EXPECT_TRUE(window->favoritesButton->IsActive());
}

TEST_F(LoyaltyViewsTests, SearchShowsOneRowPerCardKindAndTheErrorWhenItFails) {
    server.SetJson("GET", GET_PATH,
                   Answer({ProviderJson(7, "Kvart", true, true, false, ",\"AndroidAppDownloadUrl\":\"https://s.example\""),
                           ProviderJson(8, "Lipa", false, true)}));
    Open();
    ShowTab(4);
    auto* search = Find<LoyaltySearchView>();
    ASSERT_TRUE(search->Object()->ActiveInHierarchy());
    server.ClearRequests();
    search->OnSubmit("   ");
    Idle();
    // Nothing is sent for spaces alone, so the text is trimmed before it is judged empty.
    EXPECT_TRUE(Queries().empty()) << "a blank text sends nothing";
    search->OnSubmit("kv a");
    Idle();
    driver->Step(2);
    ASSERT_EQ(Queries().size(), 1u);
    // The search sends its text and nothing else, without a type or a page number, and the space
    // inside it is encoded as %20.
    EXPECT_EQ(Queries()[0], "searchText=kv%20a");
    std::vector<LoyaltyGeneralType> kinds;
    for (const auto& row : search->controls) kinds.push_back(row->Type());
    // Kvart gives two rows, physical before digital, and Lipa one for its digital card. Kvart's
    // store address adds no app row.
    EXPECT_EQ(kinds, (std::vector<LoyaltyGeneralType>{LoyaltyGeneralType::PhysicalCard, LoyaltyGeneralType::DigitalCard,
                                                      LoyaltyGeneralType::DigitalCard}))
        << "no app rows without a store on this platform";
    EXPECT_FALSE(search->noResultsText->Object()->ActiveSelf());

    server.SetJson("GET", GET_PATH, R"({"error":"down"})", 500);
    search->OnSubmit("kvart");
    Idle();
    driver->Step(2);
    // The three rows of the earlier search must go when the new one fails, or they would look like
    // results for "kvart".
    EXPECT_TRUE(search->controls.empty());
    ASSERT_TRUE(search->noResultsText->Object()->ActiveSelf());
    EXPECT_NE(search->noResultsText->GetText().find("greške"), std::string::npos);
}

}  // namespace
