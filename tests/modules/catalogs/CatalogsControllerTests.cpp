// The catalogues controller: start-up with its one error and time-out, the "catalogs/get"
// query and binding, the count query, failure callbacks, and opening a catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Database::Models::Catalog;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::Catalogs::CatalogCategory;
using Orvalis::UI::Views::Catalogs::CatalogsController;
using Orvalis::UI::Windows::CatalogViewWindow;
using Orvalis::UI::Windows::MessageWindow;
using Group = CatalogsController::Group;

// These constants name both the scripted answers and the entries looked up in the request log, so
// a change to one of them moves both sides together.
constexpr const char* INIT_PATH = "/api/catalogs/initialization_optimized";
constexpr const char* GET_PATH = "/api/catalogs/get";
constexpr const char* COUNT_PATH = "/api/catalogs/get_count_per_category";

class CatalogsControllerTests : public ShellFixture {
protected:
    // The image and screen registrations and the default list answer are in place before a test
    // calls Open(). The list answer is an empty but well-formed page, so a list request that a
    // test does not script itself still gets a readable reply.
    CatalogsControllerTests() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        server.SetJson("GET", GET_PATH, R"({"Groups": []})");
    }
    // The controller pointer is fetched again on each call because StartUpOutcomes opens the
    // module several times within one test. An ASSERT in here ends this helper and not the calling
    // test, though the test is still marked as failed.
    void Open() {
        StartApp();
        driver->Step();
        app->OpenModule("CatalogsModule");
        controller = CatalogsController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    // The start-up answer has to be scripted before Open(), since the controller asks for it soon
    // after the module opens. Tests using this helper begin with an initialised controller.
    void OpenWith(const std::string& initialization) {
        server.SetJson("GET", INIT_PATH, initialization);
        Open();
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
    // With no module open this is false too, so a closed module and one with hidden content read
    // the same.
    bool ContentRevealed() const {
        Module* module = app->CurrentModule();
        return module && module->initializerScreenCanvasGroup->Object()->ActiveSelf();
    }
    // An empty result stands for no message window, a closed one, or an open one without text.
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    // One "catalogs/get" round trip: the raw query the server saw.
    std::string QueryOf(const std::vector<int>& ids, const std::vector<int>& categories,
                        const std::optional<std::string>& search, std::optional<int> page) {
        // Clearing the log first ties back() below to this call, even when a test calls the helper
        // in a loop.
        server.ClearRequests();
        bool done = false;
        controller->GET(ids, categories, search, page, [&](std::vector<std::shared_ptr<Group>>) { done = true; });
        EXPECT_TRUE(driver->RunUntil([&] { return done; }, 600));
        auto request = server.RequestsTo("GET", GET_PATH);
        return request.empty() ? "<none>" : request.back().query;
    }

    CatalogsController* controller = nullptr;
};

TEST_F(CatalogsControllerTests, StartLogsWaitsAFrameAndAsksWithoutAQuery) {
    // An empty object is a valid start-up answer: the controller must still become initialised and
    // end up with a non-null Data.
    server.SetJson("GET", INIT_PATH, "{}");
    Open();
    driver->Step();
    // This has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "catalogs_module");
    EXPECT_EQ(loggedEvents.back().eventName, "catalogs_module_started");
    EXPECT_EQ(loggedEvents.back().value, "");
    EXPECT_TRUE(server.RequestsTo("GET", INIT_PATH).empty()) << "one frame passes first";
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    EXPECT_EQ(server.RequestsTo("GET", INIT_PATH).at(0).query, "");
    EXPECT_TRUE(ContentRevealed());
    ASSERT_NE(controller->Data, nullptr);
}

// The whole life of the module runs once per case: script the answer, open, move the clock, check,
// then tear everything down so that the next case can start the app again in the same fixture.
TEST_F(CatalogsControllerTests, StartUpOutcomes) {
    // (answer delay in virtual seconds before the answer is let through, status, message shown)
    struct Case {
        const char* name;
        double answerAt;  // < 0: never answers
        int status;
        const char* body;
        bool revealed;
        bool closed;
        // True when the message must be LOADING_ERROR_TEXT itself; false with closed set means
        // that some other text is shown.
        bool fixedText;
    };
    const Case cases[] = {
        {"answer at 8.9 s", 8.9, 200, "{}", true, false, false},
        {"silent", -1, 200, "{}", false, true, true},
        {"failing at once", 0, 500, R"({"error":"down"})", false, true, false},
        {"malformed", 0, 200, "{not json", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetJson("GET", INIT_PATH, c.body, c.status);
        // The silent case still has an answer queued, but 60 seconds away, far beyond the roughly
        // 19 virtual seconds that the case runs for.
        server.SetDelay("GET", INIT_PATH, c.answerAt < 0 ? 60 : 0.2);
        Open();
        driver->Step(2);
        if (c.answerAt > 0) {
            // One long frame of 8.9 - 0.1 = 8.8 virtual seconds brings the clock close to the
            // chosen moment while the controller is still waiting.
            driver->Step(1, c.answerAt - 0.1);
            EXPECT_FALSE(controller->IsInitialized());
            // Tiny frames give the transfer many updates to finish in while the virtual clock
            // hardly moves. Even the full 20000 frames add up to no more than 20000 * 0.0005 = 10
            // seconds.
            driver->SetFrameLength(0.0005);
            ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 20000));
            driver->SetFrameLength(1.0 / 60);
        } else if (c.answerAt == 0) {
            // The result is not checked here; the comparison with c.closed below decides whether
            // the module went away.
            driver->RunUntil([&] { return app->CurrentModule() == nullptr; }, 600);
        } else {
            // After 8.8 seconds without an answer the module must still be open and no message
            // shown, so giving up any earlier fails here.
            driver->Step(1, 8.8);
            EXPECT_EQ(app->CurrentModuleTag(), "catalogs_module");
            EXPECT_EQ(ShownMessage(), "");
        }
        // Ten more seconds carry the silent case from 8.8 to beyond 18 seconds, past its time-out.
        // For the answered case they show that the time-out no longer strikes once initialisation
        // has succeeded.
        driver->RunFor(10);
        EXPECT_EQ(app->CurrentModule() == nullptr, c.closed);
        std::string shown = ShownMessage();
        if (c.closed) {
            EXPECT_NE(shown, "");
            // The comparison works both ways: the silent case must show the fixed text, and the
            // 500 and malformed cases must show something different.
            EXPECT_EQ(shown == CatalogsController::LOADING_ERROR_TEXT, c.fixedText) << shown;
        } else {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(app->CurrentModuleTag(), "catalogs_module");
        }
        // The order matters for the next pass: message, then module, then the scene itself, with
        // frames in between so that closing and destruction can take effect before Open() starts
        // the app again.
        if (auto* message = windows->GetWindow<MessageWindow>(); message && message->IsOpen()) message->Close(false);
        if (app->CurrentModule()) app->CloseModule();
        driver->RunFor(1);
        Engine::Destroy(scene);
        driver->Step(2);
    }
}

// The pieces come in the order ids, categories, searchText, pageNumber. An empty list or a missing
// optional leaves its piece out, whereas a search that is present but empty is kept as
// "searchText=".
TEST_F(CatalogsControllerTests, GetQueryPiecesInOrderWithTheSearchEscaped) {
    OpenWith("{}");
    struct Case {
        std::vector<int> ids;
        std::vector<int> categories;
        std::optional<std::string> search;
        std::optional<int> page;
        const char* query;
    };
    // In the fourth case "a&b #c" becomes "a%26b%20%23c", so the ampersand cannot start a new
    // parameter and the hash cannot cut the query short, while the commas between ids stay as they
    // are. In the last case Ž is two UTF-8 bytes, C5 BD, hence "%C5%BD".
    const Case cases[] = {
        {{4, 9}, {}, std::nullopt, 2, "ids=4,9&pageNumber=2"},
        {{}, {}, std::nullopt, std::nullopt, ""},
        {{}, {}, "", std::nullopt, "searchText="},
        {{1}, {20, 1}, "a&b #c", 1, "ids=1&categories=20,1&searchText=a%26b%20%23c&pageNumber=1"},
        {{}, {5}, "Žuta", std::nullopt, "categories=5&searchText=%C5%BDuta"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryOf(c.ids, c.categories, c.search, c.page), c.query);
}

TEST_F(CatalogsControllerTests, EveryCatalogueIsBoundToItsOwnGroupsRetailer) {
    OpenWith("{}");
    // The catalogues carry a RetailerId but no retailer object, so the link checked below has to
    // be made on the client. The second group leaves out IsSponsored, which must then read as
    // false.
    server.SetJson("GET", GET_PATH, R"({"Groups": [
        {"Retailer": {"Id": 1, "Name": "Prva"}, "IsSponsored": true,
         "Catalogs": [{"Id": 10, "Name": "A", "RetailerId": 1}, {"Id": 11, "Name": "B", "RetailerId": 1}]},
        {"Retailer": {"Id": 2, "Name": "Druga"}, "Catalogs": [{"Id": 20, "Name": "C", "RetailerId": 2, "Category": 20}]}]})");
    std::vector<std::shared_ptr<Group>> groups;
    bool done = false;
    controller->GET({}, {}, std::nullopt, std::nullopt, [&](std::vector<std::shared_ptr<Group>> g) {
        groups = std::move(g);
        done = true;
    });
    ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0]->IsSponsored);
    EXPECT_FALSE(groups[1]->IsSponsored);
    // Shared pointers compare by address, so an equal copy of the retailer would not pass.
    for (const auto& group : groups)
        for (const auto& catalog : group->Catalogs) EXPECT_EQ(catalog->Retailer, group->Retailer) << catalog->Name;
    EXPECT_EQ(groups[1]->Catalogs[0]->Category, CatalogCategory::Fashion);
}

TEST_F(CatalogsControllerTests, CountsAndFailuresReachTheCallbacksOnce) {
    OpenWith("{}");
    // Here categories arrive as numbers: 2 must be read as Cosmetics, with its count of 7.
    server.SetJson("GET", COUNT_PATH, R"({"Groups": [{"Category": 2, "Count": 7}, {"Category": 9, "Count": 1}]})");
    std::vector<std::shared_ptr<CatalogsController::CountGroup>> counts;
    controller->GET_COUNT_PER_CATEGORY([&](auto groups) { counts = std::move(groups); });
    ASSERT_TRUE(driver->RunUntil([&] { return !counts.empty(); }, 600));
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0]->Category, CatalogCategory::Cosmetics);
    EXPECT_EQ(counts[0]->Count, 7);

    // Two kinds of failure: an error status, and a 200 answer whose JSON breaks off. Both have to
    // end in the failure callback.
    for (auto [status, body] : {std::pair{500, "oops"}, std::pair{200, "{\"Groups\": 3"}}) {
        SCOPED_TRACE(body);
        server.SetText("GET", GET_PATH, body, status);
        server.SetText("GET", COUNT_PATH, body, status);
        int completes = 0, failures = 0;
        controller->GET({}, {}, std::nullopt, 1, [&](auto) { ++completes; }, [&](const std::string&) { ++failures; });
        controller->GET_COUNT_PER_CATEGORY([&](auto) { ++completes; }, [&](const std::string&) { ++failures; });
        ASSERT_TRUE(driver->RunUntil([&] { return failures == 2; }, 600));
        // The wait above stops as soon as both failures are in. A further second gives a repeated
        // or contradictory callback time to show itself in the counters.
        driver->RunFor(1);
        EXPECT_EQ(failures, 2);
        EXPECT_EQ(completes, 0);
    }
    // Without a failure callback a failure is only logged.
    controller->GET({}, {}, std::nullopt, 1, [](auto) { FAIL(); });
    // The truncated 200 answer from the last loop pass is still scripted, so this request fails as
    // well; the second lets it finish while the FAIL() in the success callback stands guard.
    driver->RunFor(1);
}

TEST_F(CatalogsControllerTests, ReadOpensTheViewerAndNoneOpensNothing) {
    OpenWith("{}");
    controller->Read(nullptr);
    driver->Step();
    // Going through all windows by type also catches a viewer that was created but not opened.
    for (auto* window : windows->GetAllWindows()) EXPECT_EQ(dynamic_cast<CatalogViewWindow*>(window), nullptr);

    server.SetBytes("GET", "/c/7/0001.jpg", PngBytes(), "image/png");
    auto catalog = std::make_shared<Catalog>();
    catalog->Name = "Katalog";
    catalog->Page1Path = "/c/7/0001.jpg";
    catalog->PageCount = 1;
    controller->Read(catalog);
    auto* viewer = windows->GetWindow<CatalogViewWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->IsOpen());
    EXPECT_EQ(viewer->Catalog(), catalog);
    // No frame is stepped between Read() and this check, so the viewer has to be fully visible at
    // once.
    EXPECT_EQ(viewer->GetFadeState(), Nimbrel::UI::Views::View::FadeState::FadedIn) << "no fade";
}

}  // namespace
