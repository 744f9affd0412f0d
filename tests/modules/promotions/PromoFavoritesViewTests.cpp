// The favourites tab: the handles query, the list grouped by the module's retailers, stale and
// failed answers, and the leaflet run from the share button to the page viewer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/RetailerSeparator.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/views/PromoFavoritesView.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::TextControl;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Controls::ProductControl;
using Orvalis::UI::Views::Promotions::PromoFavoritesView;
using Orvalis::UI::Views::Promotions::PromotionsController;
using Orvalis::UI::Windows::CatalogViewWindow;
using Orvalis::UI::Windows::MessageType;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::User::FavoritesManager;

constexpr const char* PRODUCTS = "/api/promotions/productsbyhandles";
constexpr const char* LEAFLET = "/api/promotions/generatepromopdf";
// The constructor registers a builder under each of these two names and BuildView() hands the same
// names to the view, so both places must use these constants.
constexpr const char* TILE = "Test/ProductTile";
constexpr const char* SEPARATOR = "Test/RetailerSeparator";

// Each pair is a product id and a retailer id: {12, 1} becomes Id 12, Handle "h12", Name "P12",
// RetailerId 1. The server gives this answer whatever handles were asked for, so a test can also
// return products that are not among the favourites.
std::string ProductsJson(const std::vector<std::pair<int, int>>& idAndRetailer) {
    nlohmann::json list = nlohmann::json::array();
    for (auto [id, retailer] : idAndRetailer)
        list.push_back({{"Id", id}, {"Handle", "h" + std::to_string(id)}, {"Name", "P" + std::to_string(id)}, {"RetailerId", retailer}});
    return list.dump();
}

// The app is started in the constructor, so each test begins with a running app, an empty view and
// two known retailers. Tests change favourites and server replies and then call Refresh(),
// directly or through Load().
class PromoFavoritesViewTest : public ShellTesting::ShellFixture {
protected:
    PromoFavoritesViewTest() {
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        // A bare tile with nothing but the control on it, enough for the tests to read its product
        // and display style.
        Engine::Resources::RegisterScreen(TILE, [](Engine::SceneObject* parent) {
            Engine::BuildScope scope;
            Engine::SceneObject* tile = Engine::RectTransform::Create("Tile", parent)->Object();
            tile->AddComponent<ProductControl>();
            return tile;
        });
        Engine::Resources::RegisterScreen(SEPARATOR, [](Engine::SceneObject* parent) {
            Engine::BuildScope scope;
            Engine::SceneObject* row = Engine::RectTransform::Create("Separator", parent)->Object();
            // The row and its label are one object; SeparatorNames() reads the retailer's name
            // back from this text.
            row->AddComponent<RetailerSeparator>()->nameText = row->AddComponent<Engine::Text>();
            return row;
        });
        StartApp();
        driver->Step();
        favorites = MakeObject("Favorites")->AddComponent<FavoritesManager>();
        favorites->Initialize();
        controller = MakeObject("Promotions")->AddComponent<PromotionsController>();
        controller->SetEnabled(false);  // its start-up data is set here, not fetched
        controller->Data = std::make_shared<PromotionsController::InitializationData>();
        // Beta with id 2 comes before Alfa with id 1, which is neither the order of the ids nor of
        // the names. A list that begins with Beta has therefore followed this vector and not a
        // sort.
        for (auto [id, name] : {std::pair{2, "Beta"}, std::pair{1, "Alfa"}}) {
            auto retailer = std::make_shared<Retailer>();
            retailer->Id = id;
            retailer->Name = name;
            controller->Data->Retailers.push_back(retailer);
        }
        BuildView();
        messages = windows->GetWindow<MessageWindow>();
    }

    void BuildView() {
        Engine::BuildScope scope;
        Engine::SceneObject* root = Engine::RectTransform::Create("Favorites", scene)->Object();
        view = root->AddComponent<PromoFavoritesView>();
        view->controlTemplate = TILE;
        Engine::RectTransform* content = Engine::RectTransform::Create("Content", root);
        view->scrollView = content;
        Engine::SceneObject* note = Engine::RectTransform::Create("NoResults", root)->Object();
        view->noResultsText = note->AddComponent<TextControl>();
        view->noResultsText->text = note->AddComponent<Engine::Text>();
        view->retailerSeparatorTemplate = SEPARATOR;
        Engine::SceneObject* share = Engine::RectTransform::Create("Share", root)->Object();
        view->shareButton = share->AddComponent<ButtonControl>();
        view->shareButton->button = share->AddComponent<Engine::Button>();
    }

    // Writes the manager's list directly, so the view learns of it only at the next Refresh().
    void SetFavorites(std::vector<std::string> handles) { favorites->favorites = std::move(handles); }
    bool NoteShown() const { return view->noResultsText->Object()->ActiveSelf(); }
    // The ids in the order in which the view holds its tiles, so comparing them checks the
    // grouping as well as the content.
    std::vector<int> ListedIds() const {
        std::vector<int> ids;
        for (auto* control : view->Controls()) ids.push_back(control->Product()->Id);
        return ids;
    }
    std::vector<std::string> SeparatorNames() const {
        std::vector<std::string> names;
        for (auto* separator : view->Separators()) names.push_back(separator->nameText->GetText());
        return names;
    }
    // Waits until no work is in flight and then runs on for a moment, so that follow-up work and
    // animations end too. It returns true in any case; the checks after it decide the test.
    bool Settle() {
        driver->RunUntil([&] { return player->WorkInFlight() == 0; }, 2000);
        driver->RunFor(1);
        return true;
    }
    bool Load(const std::string& answer) {
        server.SetJson("GET", PRODUCTS, answer);
        // The wait compares with the count before the refresh because one test may load several
        // times. Without it, Settle() could find nothing in flight before the request has even
        // gone out. It needs at least one favourite, since an empty list sends no request.
        int before = static_cast<int>(server.RequestsTo("GET", PRODUCTS).size());
        view->Refresh();
        driver->RunUntil([&] { return static_cast<int>(server.RequestsTo("GET", PRODUCTS).size()) > before; });
        return Settle();
    }
    // A list of two products, ready to be made into a leaflet.
    void ListTwo() {
        SetFavorites({"h12", "h40"});
        Load(ProductsJson({{12, 1}, {40, 2}}));
        // Product 40 belongs to retailer 2, which is first in the module's order, so it stands
        // before 12 although the answer has them the other way round.
        ASSERT_EQ(ListedIds(), (std::vector<int>{40, 12}));
    }
    // Sets up both halves of a run: the answer that names the file and the file itself under that
    // same path. The four bytes are enough because the tests look at the saved path and not at the
    // content.
    void ServeLeaflet(const std::string& fileName = "Letak.pdf") {
        server.SetJson("POST", LEAFLET,
                       nlohmann::json{{"IsSuccess", true},
                                      {"Message", ""},
                                      {"WebRootPathToFile", "/files/" + fileName},
                                      {"UserFriendlyFileName", fileName},
                                      {"Page1Path", "/files/pages/0001.jpg"},
                                      {"PageCount", 2}}
                           .dump());
        server.SetBytes("GET", "/files/" + fileName, {'%', 'P', 'D', 'F'}, "application/pdf");
    }
    CatalogViewWindow* Viewer() { return windows->GetWindow<CatalogViewWindow>(); }

    FavoritesManager* favorites = nullptr;
    PromotionsController* controller = nullptr;
    PromoFavoritesView* view = nullptr;
    MessageWindow* messages = nullptr;
};

// The comma between handles stays as it is, while a comma inside a handle becomes %2C, so "x,y"
// remains one handle and "a", "b" remain two. The table checks the text of the query, and the
// request after it checks what the server reads from it.
TEST_F(PromoFavoritesViewTest, HandlesAreJoinedAndEachEncoded) {
    struct Case {
        std::vector<std::string> handles;
        const char* query;
    };
    const Case cases[] = {
        {{}, ""},
        {{"a", "b"}, "&handles=a,b"},
        {{"a&b", "c d"}, "&handles=a%26b,c%20d"},
        {{"x,y"}, "&handles=x%2Cy"},
    };
    for (const Case& c : cases) {
        SetFavorites(c.handles);
        EXPECT_EQ(favorites->GetActiveSearchFiltersQuery(), c.query);
    }
    SetFavorites({"a&b", "c d"});
    Load("[]");
    auto sent = server.RequestsTo("GET", PRODUCTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("handles"), "a&b,c d");
    // An ampersand sent as it is would have ended the value after "a" and started a parameter
    // named "b".
    EXPECT_EQ(sent[0].params.count("b"), 0u);
}

TEST_F(PromoFavoritesViewTest, NoFavouritesSendsNothingAndShowsTheNote) {
    SetFavorites({});
    // Refresh() is called directly and not through Load(), which waits for a request that must not
    // come here.
    view->Refresh();
    Settle();
    EXPECT_TRUE(server.RequestsTo("GET", PRODUCTS).empty());
    EXPECT_TRUE(NoteShown());
    EXPECT_TRUE(view->Controls().empty());
}

TEST_F(PromoFavoritesViewTest, ProductsAreGroupedInTheModulesRetailerOrder) {
    SetFavorites({"h1", "h2", "h3", "h4", "h5"});
    // Interleaved, with one retailer the module does not know.
    Load(ProductsJson({{1, 1}, {2, 2}, {3, 1}, {4, 9}, {5, 2}}));
    // Beta, retailer 2, takes products 2 and 5, and Alfa, retailer 1, takes 1 and 3, each group in
    // the order of the answer. Product 4 belongs to retailer 9, which the module does not have, so
    // it gets neither a tile nor a separator.
    EXPECT_EQ(ListedIds(), (std::vector<int>{2, 5, 1, 3}));
    EXPECT_EQ(SeparatorNames(), (std::vector<std::string>{"Beta", "Alfa"}));
    EXPECT_FALSE(NoteShown());
    for (auto* control : view->Controls()) EXPECT_EQ(control->GetDisplayStyle(), ProductControl::DisplayStyle::PromoList);

    // Only unknown retailers: nothing is listed, and the note says so.
    Load(ProductsJson({{4, 9}, {6, 7}}));
    // The second load also has to clear away the tiles and separators of the first; an answer that
    // is not empty but lists nothing counts as no results.
    EXPECT_TRUE(view->Controls().empty());
    EXPECT_TRUE(view->Separators().empty());
    EXPECT_TRUE(NoteShown());
}

TEST_F(PromoFavoritesViewTest, RetailersAreTakenWhenTheListIsBuilt) {
    // The same answer is loaded twice and only the retailers differ. A view that had copied them
    // when it was built would still list nothing the second time.
    controller->Data->Retailers.clear();
    SetFavorites({"h1"});
    Load(ProductsJson({{1, 3}}));
    EXPECT_TRUE(view->Controls().empty());
    // The start-up data arrives later; the next refresh lists the product.
    auto retailer = std::make_shared<Retailer>();
    retailer->Id = 3;
    retailer->Name = "Gama";
    controller->Data->Retailers.push_back(retailer);
    Load(ProductsJson({{1, 3}}));
    EXPECT_EQ(ListedIds(), std::vector<int>{1});
    EXPECT_EQ(SeparatorNames(), std::vector<std::string>{"Gama"});
}

TEST_F(PromoFavoritesViewTest, AFailedRefreshKeepsTheListAndTellsTheUser) {
    SetFavorites({"h1", "h2"});
    Load(ProductsJson({{1, 1}, {2, 2}}));
    // The failure comes only after a good load, so there is a list that could be lost. The order
    // 2, 1 below is the grouped one from that load, still untouched.
    server.SetText("GET", PRODUCTS, "down", 500);
    view->Refresh();
    ASSERT_TRUE(driver->RunUntil([&] { return messages->IsOpen(); }));
    EXPECT_EQ(messages->MessageText(), "Omiljeni proizvodi nisu učitani. Pokušajte ponovo.");
    EXPECT_EQ(ListedIds(), (std::vector<int>{2, 1}));
    EXPECT_FALSE(NoteShown());
}

TEST_F(PromoFavoritesViewTest, AnOlderRefreshsAnswerIsDropped) {
    SetFavorites({"h1", "h2"});
    Testing::ServerReply slow;
    slow.body = ProductsJson({{1, 1}});
    slow.contentType = "application/json";
    slow.delaySeconds = 0.3;
    server.Set("GET", PRODUCTS, slow);
    view->Refresh();
    // The first request must have reached the server before the reply is exchanged, or it would
    // get the quick answer as well and the two answers would not cross.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", PRODUCTS).size() == 1; }));
    server.SetJson("GET", PRODUCTS, ProductsJson({{2, 2}}));
    // This answer, product 2, is back while the older one is still held for 0.3 seconds. When
    // product 1 then arrives last, it must not replace the newer list.
    view->Refresh();
    Settle();
    // Shows that both requests really went out, so the result is not due to the second refresh
    // having been skipped.
    ASSERT_EQ(server.RequestsTo("GET", PRODUCTS).size(), 2u);
    EXPECT_EQ(ListedIds(), std::vector<int>{2});
}

TEST_F(PromoFavoritesViewTest, TheLeafletIsMadeDownloadedAndOpenedInTheViewer) {
    ListTwo();
    ServeLeaflet();
    std::vector<std::string> texts;
    view->OnShareButtonClicked();
    view->OnShareButtonClicked();  // a second tap while the first run goes starts nothing
    EXPECT_EQ(messages->MessageText(), "Letak u pripremi...");
    EXPECT_FALSE(view->shareButton->Interactable());
    // The texts are collected while the run goes on, since each shows only for a time. A text is
    // added only when it differs from the last one, so a message that stays for many steps counts
    // once.
    ASSERT_TRUE(driver->RunUntil([&] {
        if (messages->IsOpen() && (texts.empty() || texts.back() != messages->MessageText()))
            texts.push_back(messages->MessageText());
        return Viewer()->IsOpen();
    }));
    EXPECT_EQ(texts, (std::vector<std::string>{"Letak u pripremi...", "Otvaram..."}));
    ASSERT_EQ(server.RequestsTo("POST", LEAFLET).size(), 1u);
    auto body = nlohmann::json::parse(server.RequestsTo("POST", LEAFLET)[0].body);
    // The products go out in the order they are listed, 40 before 12. Nobody is signed in, so both
    // user fields are null, and the locale is the one the app starts with.
    EXPECT_EQ(body, nlohmann::json::parse(R"({"UserId": null, "UserName": null, "ProductIds": [40, 12], "Locale": "HR"})"));

    CatalogViewWindow* viewer = Viewer();
    EXPECT_EQ(viewer->Catalog()->Name, "Letak.pdf");
    EXPECT_EQ(viewer->Catalog()->Page1Path, "/files/pages/0001.jpg");
    EXPECT_EQ(viewer->Catalog()->PageCount, 2);
    // The download is stored in the persistent data folder under the friendly name from the
    // answer, and the viewer shares that local copy and not the server's path.
    EXPECT_EQ(viewer->ShareFilePath(), (Engine::Paths::PersistentDataPath() / "Letak.pdf").string());
    EXPECT_FALSE(messages->IsOpen());
    // The end of the run frees the button again; as long as the flag is set, a further tap starts
    // nothing.
    EXPECT_FALSE(view->IsGeneratingPdf());
    EXPECT_TRUE(view->shareButton->Interactable());
}

TEST_F(PromoFavoritesViewTest, EnglishTextsAndLocale) {
    // The language is switched before the run starts, because both the window's text and the
    // Locale field of the request depend on it.
    Orvalis::ApplicationManagement::LocalizationController::Instance->SetLocale(Orvalis::ApplicationManagement::Locale::EN);
    ListTwo();
    ServeLeaflet();
    view->OnShareButtonClicked();
    EXPECT_EQ(messages->MessageText(), "Generating leaflet...");
    ASSERT_TRUE(driver->RunUntil([&] { return Viewer()->IsOpen(); }));
    EXPECT_EQ(nlohmann::json::parse(server.RequestsTo("POST", LEAFLET)[0].body)["Locale"], "EN");
}

// A refusal shows the server's own words after the prefix. A server error and an unreadable answer
// share one fixed text, and a failed download has its own. All cases use the same view one after
// the other, so each also needs the run before it to have ended fully.
TEST_F(PromoFavoritesViewTest, FailuresCloseTheLoadingWindowAndSayWhat) {
    struct Case {
        const char* name;
        std::function<void(Testing::TestServer&)> serve;
        const char* message;
    };
    const Case cases[] = {
        {"refused", [](Testing::TestServer& s) {
             s.SetJson("POST", LEAFLET, R"({"IsSuccess": false, "Message": "Previše proizvoda"})");
         }, "Greška: Previše proizvoda"},
        {"server error", [](Testing::TestServer& s) { s.SetText("POST", LEAFLET, "no", 500); },
         "Greška: Letak nije moguće izraditi."},
        {"undecodable", [](Testing::TestServer& s) { s.SetJson("POST", LEAFLET, "{not json"); },
         "Greška: Letak nije moguće izraditi."},
        {"download", [](Testing::TestServer& s) {
             // The leaflet itself is made without trouble here; only fetching the file fails, so
             // this case reaches the second stage of the run.
             s.SetJson("POST", LEAFLET, R"({"IsSuccess": true, "WebRootPathToFile": "/files/gone.pdf", "UserFriendlyFileName": "gone.pdf", "PageCount": 1})");
             s.SetText("GET", "/files/gone.pdf", "Not Found", 404);
         }, "Greška: Letak nije moguće preuzeti."},
    };
    ListTwo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server);
        view->OnShareButtonClicked();
        // The loading text shows in the same message window, so waiting for an open window alone
        // would stop too early; the wait is for the exact text.
        ASSERT_TRUE(driver->RunUntil([&] { return messages->IsOpen() && messages->MessageText() == c.message; }));
        EXPECT_FALSE(view->IsGeneratingPdf());
        EXPECT_TRUE(view->shareButton->Interactable());
        EXPECT_FALSE(Viewer()->IsOpen());
        // The window is closed between cases, so that an error text left from one cannot satisfy
        // the wait of the next, as the two cases with the same text would otherwise allow.
        messages->Close(false);
        driver->RunFor(1);
    }
}

TEST_F(PromoFavoritesViewTest, ABlankFilePathOpensTheViewerWithoutAFileToShare) {
    ListTwo();
    // A null path is not a failure: there is nothing to download, and the viewer still opens with
    // the pages named in the answer.
    server.SetJson("POST", LEAFLET, R"({"IsSuccess": true, "WebRootPathToFile": null, "UserFriendlyFileName": "Letak", "Page1Path": "/p/0001.jpg", "PageCount": 1})");
    view->OnShareButtonClicked();
    ASSERT_TRUE(driver->RunUntil([&] { return Viewer()->IsOpen(); }));
    EXPECT_EQ(Viewer()->ShareFilePath(), "");
}

TEST_F(PromoFavoritesViewTest, AnAnswerAfterTheLoadingWindowWasClosedIsLeftAlone) {
    ListTwo();
    ServeLeaflet();
    server.SetDelay("POST", LEAFLET, 0.3);
    view->OnShareButtonClicked();
    // The window is closed only once the request is at the server, so that an answer is surely on
    // its way when the run ends.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("POST", LEAFLET).size() == 1; }));
    messages->Close(true);  // the user ends the run
    // Closing the window ends the run at once, without waiting for the answer, so the button can
    // be used again straight away.
    EXPECT_FALSE(view->IsGeneratingPdf());
    EXPECT_TRUE(view->shareButton->Interactable());
    Settle();
    // The late answer has arrived by now and names a file, but no download follows, which shows
    // that it was dropped before the next stage.
    EXPECT_TRUE(server.RequestsTo("GET", "/files/Letak.pdf").empty());
    EXPECT_FALSE(Viewer()->IsOpen());
}

TEST_F(PromoFavoritesViewTest, AnEmptyListIsNotMadeIntoALeaflet) {
    SetFavorites({});
    view->Refresh();
    view->OnShareButtonClicked();
    // The message is up right after the tap without a step between, since the empty list is
    // noticed before anything is sent.
    EXPECT_TRUE(messages->IsOpen());
    EXPECT_EQ(messages->MessageText(), "Lista je prazna!");
    // The work is let finish before the server is asked, so that a request sent late would still
    // be counted.
    Settle();
    EXPECT_TRUE(server.RequestsTo("POST", LEAFLET).empty());
}

}  // namespace
