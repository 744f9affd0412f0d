// The offers controller: the start-up request and its one error, the start-up record with its
// season picture and banners, and the "offers/get" and "offers/get-retailers" queries.
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Views::Offers::OffersQuery;
using Orvalis::UI::Windows::MessageWindow;
using Group = OffersController::Group;

// The canned answers and the request log are both looked up by method and path, so these must
// match the addresses the controller asks for.
constexpr const char* INIT_PATH = "/api/offers/initialization_optimized";
constexpr const char* GET_PATH = "/api/offers/get";
constexpr const char* RETAILERS_PATH = "/api/offers/get-retailers";

// Builds a small offers screen in code instead of loading a real one. A test first sets the
// start-up answer, then opens the module with Open or OpenWith, and only then uses the controller
// pointer.
class OffersControllerTests : public ShellFixture {
protected:
    OffersControllerTests() {
        NoImage::Register();
        Engine::Resources::RegisterScreen("Modules/OffersModule", [](Engine::SceneObject* parent) {
            auto* root = Engine::RectTransform::Create("OffersModule", parent)->Object();
            auto* module = root->AddComponent<Module>();
            module->moduleTag = "offers_module";
            auto* cover = Engine::RectTransform::Create("Content", root)->Object();
            module->initializerScreenCanvasGroup = cover->AddComponent<Engine::CanvasGroup>();
            // The cover starts inactive, so ContentRevealed can turn true only after something has
            // switched it on during the start.
            cover->SetActive(false);
            // Added last, when the module's tag and canvas group are already set, so the
            // controller cannot start beside a half-built module.
            root->AddComponent<OffersController>();
            return root;
        });
        // Empty but valid answers, so tests that look only at the query still get a completed
        // request. Tests that need content replace them before they call.
        server.SetJson("GET", GET_PATH, R"({"Groups": []})");
        server.SetJson("GET", RETAILERS_PATH, "[]");
    }

    // The start-up answer must be set before this call, because the controller sends that request
    // by itself once the module is open. The pointer is taken from the controller's own instance,
    // since the registered screen creates the component.
    void Open() {
        StartApp();
        driver->Step();
        app->OpenModule("OffersModule");
        controller = OffersController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    // Opens the module with an immediate start-up answer and waits until it is in.
    void OpenWith(const std::string& initialization) {
        server.SetJson("GET", INIT_PATH, initialization);
        Open();
        // The wait is bounded, so a start that never completes fails the test rather than hanging
        // it.
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
    // Also false when no module is open, so a module that was closed after an error never counts
    // as revealed.
    bool ContentRevealed() const {
        Module* module = app->CurrentModule();
        return module && module->initializerScreenCanvasGroup->Object()->ActiveSelf();
    }
    // An empty result means that there is no message window, that it is closed, or that its text
    // is empty. Tests that expect an error therefore check for a non-empty text first.
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    void ServePng(const std::string& path) { server.SetBytes("GET", path, PngBytes(), "image/png"); }
    int Requests(const char* path) const { return static_cast<int>(server.RequestsTo("GET", path).size()); }

    // One "offers/get" round trip; the raw query the server saw.
    std::string QueryOf(const OffersQuery& query) {
        server.ClearRequests();
        bool done = false;
        // The callback writes to a local by reference, so the function must wait for it before
        // returning.
        controller->GET(query, [&](std::vector<std::shared_ptr<Group>>) { done = true; });
        // A fatal assertion needs a void function, and this one returns a string, so the check is
        // a non-fatal one.
        EXPECT_TRUE(driver->RunUntil([&] { return done; }, 600));
        auto request = server.RequestsTo("GET", GET_PATH);
        return request.empty() ? "<none>" : request.back().query;
    }

    // Null until Open has run; the application owns the component.
    OffersController* controller = nullptr;
};

TEST_F(OffersControllerTests, StartLogsThenAsksForTheStartUpRecordWithTheVersion) {
    server.SetJson("GET", INIT_PATH, "{}");
    Open();
    // This single frame is enough for the log entry but not for the request, which pins the order:
    // first the event, then the start-up call.
    driver->Step();
    // Must be fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "offers_module");
    EXPECT_EQ(loggedEvents.back().eventName, "offers_module_started");
    EXPECT_EQ(loggedEvents.back().value, "");
    EXPECT_EQ(Requests(INIT_PATH), 0) << "one frame passes first";
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    auto request = server.RequestsTo("GET", INIT_PATH).at(0);
    // Only the presence of a non-empty version is checked, so the test does not depend on the
    // number of the build.
    EXPECT_TRUE(request.params.count("version"));
    EXPECT_FALSE(request.Param("version").empty());
    EXPECT_TRUE(ContentRevealed());
}

// Covers the narrow case where the answer comes late but within the limit. The clock is at about 8
// seconds when the wait begins, the module must open normally, and the check at nine seconds must
// then find nothing to do.
TEST_F(OffersControllerTests, AnAnswerAtEightSecondsRevealsAndTheNineSecondCheckStaysQuiet) {
    server.SetJson("GET", INIT_PATH, "{}");
    server.SetDelay("GET", INIT_PATH, 0.3);
    Open();
    driver->Step(2);
    // One frame of 8 seconds moves the clock close to the limit without running hundreds of small
    // frames.
    driver->Step(1, 8.0);
    ASSERT_FALSE(controller->IsInitialized()) << "the answer is still on its way";
    // Frames of one millisecond use up little of the second that is left, so the answer can arrive
    // before the clock reaches nine. At 1/60 of a second the same number of frames would take over
    // sixteen times as long.
    driver->SetFrameLength(0.001);
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 5000));
    EXPECT_TRUE(ContentRevealed());
    driver->SetFrameLength(1.0 / 60);
    // Moves the clock from a little over 8 seconds to past 10, so the nine-second check has had
    // its turn before the module and the message are looked at.
    driver->RunFor(2.0);
    EXPECT_EQ(app->CurrentModuleTag(), "offers_module");
    EXPECT_EQ(ShownMessage(), "");
}

TEST_F(OffersControllerTests, NoAnswerWithinNineSecondsClosesTheModuleWithTheLoadingText) {
    server.SetJson("GET", INIT_PATH, "{}");
    // Far longer than the limit, so the answer cannot arrive during the test and only the time-out
    // can close the module.
    server.SetDelay("GET", INIT_PATH, 30);
    Open();
    driver->Step(2);
    // The two steps sit on either side of the limit: after 8.9 seconds the module must still be
    // open, and a further 0.2 brings the total to 9.1, where it must be gone.
    driver->Step(1, 8.9);
    EXPECT_EQ(app->CurrentModuleTag(), "offers_module");
    driver->Step(1, 0.2);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_EQ(ShownMessage(), OffersController::LOADING_ERROR_TEXT);
}

TEST_F(OffersControllerTests, AFailedStartShowsItsOwnErrorOnceEvenAfterTheNineSeconds) {
    server.SetJson("GET", INIT_PATH, R"({"error":"down"})", 500);
    Open();
    ASSERT_TRUE(driver->RunUntil([&] { return app->CurrentModule() == nullptr; }, 600));
    // Kept for the comparison after the wait. It must differ from the time-out text, otherwise the
    // last check could not tell the two errors apart.
    std::string first = ShownMessage();
    EXPECT_NE(first, "");
    EXPECT_NE(first, OffersController::LOADING_ERROR_TEXT);
    // Ten seconds take the clock past the nine-second check although the module is already closed;
    // the message on show must not change.
    driver->RunFor(10);
    EXPECT_EQ(ShownMessage(), first) << "the time-out adds no second message";
}

TEST_F(OffersControllerTests, AStartUpRecordWithoutSettingsOrBannersHasEverythingOff) {
    OpenWith("{}");
    ASSERT_NE(controller->Data, nullptr);
    const auto& settings = controller->Data->OffersDisplaySettings;
    // The flags are joined with "or", so a single one that is on by default fails the check.
    EXPECT_FALSE(settings.IsTopOffer || settings.IsShoppingCenter || settings.IsStore || settings.IsOnlineStore ||
                 settings.IsCoupon || settings.IsSeason);
    EXPECT_TRUE(controller->Data->SpecialPromotions.empty());
    EXPECT_TRUE(ContentRevealed());
}

// Calls the download on a settings object directly, without opening the module. A blank path gives
// no picture and no event, a good download gives its own picture, and a failed one gives the
// placeholder but still raises the event, so a listener is told in both of the last two cases.
TEST_F(OffersControllerTests, SeasonPictureCases) {
    ServePng("/season/winter.png");
    server.SetText("GET", "/season/missing.png", "gone", 404);
    struct Case {
        const char* name;
        const char* path;
        bool raised;
        bool placeholder;
    };
    // The blank path is two spaces rather than an empty string, so a plain test for emptiness
    // would not be enough to skip the download.
    for (Case c : {Case{"blank path", "  ", false, false}, Case{"downloaded", "/season/winter.png", true, false},
                   Case{"failed", "/season/missing.png", true, true}}) {
        SCOPED_TRACE(c.name);
        OffersController::OffersDisplaySettings settings;
        settings.SeasonImagePath = c.path;
        int raised = 0;
        settings.OnSeasonImageReady.Subscribe([&] { ++raised; });
        // The application is started only if there is no database context yet, so the three cases
        // share one start.
        if (!Orvalis::Database::Controller::DatabaseContext::Instance) {
            StartApp();
            driver->Step();
        }
        Engine::Task<void> task = settings.DownAsync();
        // The settings object lives only for this pass of the loop, so the task must have
        // completed before the pass ends.
        ASSERT_TRUE(driver->RunUntil([&] { return task.IsCompleted(); }, 600));
        EXPECT_EQ(raised, c.raised ? 1 : 0);
        // The same flag serves for the event and the picture: they come together or not at all.
        EXPECT_EQ(settings.SeasonImage != nullptr, c.raised);
        if (c.raised) {
            // Compares pointers, so the failed case must hold the shared placeholder itself, not a
            // copy that looks the same.
            EXPECT_EQ(settings.SeasonImage == NoImage::Sprite(), c.placeholder);
        }
    }
}

TEST_F(OffersControllerTests, BannersDownloadOneAfterAnotherAfterTheSeasonPicture) {
    ServePng("/season.png");
    ServePng("/b1.png");
    ServePng("/p1.png");
    ServePng("/b2.png");
    ServePng("/p2.png");
    // Holds back the first banner while the other pictures have no delay, so the order below is
    // checked with uneven answer times.
    server.SetDelay("GET", "/b1.png", 0.15);
    OpenWith(R"({"OffersDisplaySettings": {"IsSeason": true, "SeasonImagePath": "/season.png", "SeasonNameHr": "Zima"},
        "SpecialPromotions": [{"Id": 1, "BannerImagePath": "/b1.png", "PromoImage1Path": "/p1.png"},
                              {"Id": 2, "BannerImagePath": "/b2.png", "PromoImage1Path": "/p2.png"}]})");
    EXPECT_TRUE(ContentRevealed()) << "revealed before any picture";
    // A reference to the controller's own list, so pictures that are filled in later are seen
    // through it.
    auto& promotions = controller->Data->SpecialPromotions;
    // The promo picture of the second banner is the last of the five downloads, so once it is set
    // the request log holds all of them.
    ASSERT_TRUE(driver->RunUntil([&] { return promotions[1]->PromoImage != nullptr; }, 900));
    std::vector<std::string> order;
    // The log also holds the start-up request, so only the picture paths are collected.
    for (const auto& r : server.Requests())
        if (r.path.find(".png") != std::string::npos) order.push_back(r.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/season.png", "/b1.png", "/p1.png", "/b2.png", "/p2.png"}));
    EXPECT_EQ(controller->Data->OffersDisplaySettings.SeasonNameHr, "Zima");
    EXPECT_NE(controller->Data->OffersDisplaySettings.SeasonImage, nullptr);
}

TEST_F(OffersControllerTests, GetQueryPieces) {
    OpenWith("{}");
    struct Case {
        const char* name;
        OffersQuery query;
        const char* expected;
    };
    // Sets every field, with a mix of true and false, so the last case fixes the order of all the
    // pieces as well as their form.
    OffersQuery full;
    full.ids = std::vector<int>{1, 2};
    full.isTopOffer = true;
    full.isShoppingCenter = false;
    full.isStore = true;
    full.isOnlineStore = false;
    full.isCoupon = true;
    full.isSeason = false;
    full.categories = std::vector<int>{1, 20};
    full.searchText = "mlijeko";
    full.pageNumber = 3;
    full.sortBySalePercentage = true;
    full.showOnlyExpiresSoon = true;
    full.userRadiusFilter = true;
    // The query gives the second component first: (15.9819, 45.815) is sent as "45.815,15.9819".
    full.userGeolocation = Engine::Vector2(15.9819f, 45.815f);
    // An unset field leaves no piece, but false is treated in two ways: isTopOffer sends "False",
    // while the sale sort and the expiry flag are dropped. The radius and the location are sent
    // only together, with the radius on. An empty list is left out, yet an empty search text keeps
    // its key. In typed text "&" becomes %26, a space %20, "#" %23 and "=" %3D, while the commas
    // between ids stay as they are.
    const Case cases[] = {
        {"nothing given", {}, ""},
        {"false flags", {.isTopOffer = false, .sortBySalePercentage = false, .showOnlyExpiresSoon = false},
         "isTopOffer=False"},
        {"radius without a location", {.userRadiusFilter = true}, ""},
        {"a location without the radius", {.userRadiusFilter = false, .userGeolocation = Engine::Vector2(1, 2)}, ""},
        {"ids and a page", {.ids = std::vector<int>{3, 17}, .pageNumber = 2}, "ids=3,17&pageNumber=2"},
        {"empty lists are left out", {.ids = std::vector<int>{}, .categories = std::vector<int>{}}, ""},
        {"an empty search text keeps its key", {.searchText = ""}, "searchText="},
        {"typed text is escaped", {.searchText = "a&b #c=d"}, "searchText=a%26b%20%23c%3Dd"},
        {"every piece in order", full,
         "ids=1,2&isTopOffer=True&isShoppingCenter=False&isStore=True&isOnlineStore=False&isCoupon=True"
         "&isSeason=False&categories=1,20&searchText=mlijeko&pageNumber=3&sortBySalePercentage=True"
         "&showOnlyExpiresSoon=True&userRadiusFilter=True&userGeolocation=45.815,15.9819"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryOf(c.query), c.expected) << c.name;

    // Looks at the built address itself, because an empty query string does not show whether a
    // lone question mark was added.
    EXPECT_EQ(Orvalis::Database::Controller::DatabaseContext::Instance->BuildGetAddress("offers/get", OffersQuery{}.ToArguments()),
              server.BaseUrl() + "/api/offers/get")
        << "no question mark without pieces";
    // The way back: the server must decode the escaped text to exactly what was typed, with "&"
    // and "#" not cutting it short.
    QueryOf({.searchText = "a&b #c"});
    EXPECT_EQ(server.RequestsTo("GET", GET_PATH).back().Param("searchText"), "a&b #c");
}

// A number facet that makes streams using its locale write 43,5 instead of 43.5.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(OffersControllerTests, CoordinatesKeepThePointUnderACommaLocale) {
    OpenWith("{}");
    // The locale object takes ownership of the facet, so it is not deleted here. The change
    // affects the whole process, and the former locale is kept so that it can be put back.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    OffersQuery query{.userRadiusFilter = true, .userGeolocation = Engine::Vector2(16.4402f, 43.5081f)};
    std::string sent = QueryOf(query);
    // Restored before the check, so the comma does not reach later tests. Had it been used, the
    // location would read "43,5081,16,4402", four numbers instead of two.
    std::locale::global(previous);
    EXPECT_EQ(sent, "userRadiusFilter=True&userGeolocation=43.5081,16.4402");
}

TEST_F(OffersControllerTests, GetBindsEveryOfferToItsGroupsRetailerAndAPageWithoutGroupsIsEmpty) {
    OpenWith("{}");
    // The offers carry no retailer of their own in this answer, so any retailer found on them
    // later was set from their group.
    server.SetJson("GET", GET_PATH, R"({"Groups": [
        {"Retailer": {"Id": 4, "Name": "Kvart"}, "Offers": [{"Id": 1}, {"Id": 2}], "MaxSalePercentage": 40},
        {"Retailer": {"Id": 9, "Name": "Luka"}, "Offers": [{"Id": 3}]}]})");
    std::vector<std::shared_ptr<Group>> groups;
    bool done = false;
    controller->GET({}, [&](std::vector<std::shared_ptr<Group>> page) {
        groups = std::move(page);
        done = true;
    });
    ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600));
    ASSERT_EQ(groups.size(), 2u);
    // The answer has no such field, and a missing text must read as empty.
    EXPECT_EQ(groups[0]->MaxSalePercentageDescriptionHeader, "");
    EXPECT_EQ(groups[0]->MaxSalePercentage, 40);
    // Compares shared pointers: the offer must refer to the same retailer object as its group, not
    // to an equal copy.
    EXPECT_EQ(groups[0]->Offers[1]->Retailer, groups[0]->Retailer);
    EXPECT_EQ(groups[1]->Offers[0]->Retailer->Name, "Luka");

    // A missing list and an explicit null are different inputs that must both end as an empty page
    // through the normal callback.
    for (const char* body : {"{}", R"({"Groups": null})"}) {
        server.SetJson("GET", GET_PATH, body);
        done = false;
        // Filled with three null entries first, so an empty result can only come from the callback
        // and not from an earlier pass.
        groups.assign(3, nullptr);
        controller->GET({}, [&](std::vector<std::shared_ptr<Group>> page) {
            groups = std::move(page);
            done = true;
        });
        ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600)) << body;
        EXPECT_TRUE(groups.empty()) << body;
    }
}

TEST_F(OffersControllerTests, GetReportsFailuresOnlyToItsErrorCallback) {
    OpenWith("{}");
    // Two kinds of failure: a server error whose body is readable, and a successful status whose
    // "Offers" is a number where a list belongs. Both must end in the error callback.
    for (auto [status, body] : {std::pair{500, "{}"}, std::pair{200, R"({"Groups": [{"Offers": 5}]})"}}) {
        server.SetJson("GET", GET_PATH, body, status);
        int completed = 0;
        // Optional, so a call with an empty error text still counts as a call.
        std::optional<std::string> error;
        controller->GET({}, [&](std::vector<std::shared_ptr<Group>>) { ++completed; },
                        [&](const std::string& e) { error = e; });
        ASSERT_TRUE(driver->RunUntil([&] { return error.has_value(); }, 600)) << body;
        EXPECT_EQ(completed, 0);
    }
}

// Follows the same rules as the offers query: unset values and an empty list leave no piece, while
// a false flag is sent as "False". The answer is a bare array, not an object with a list inside.
TEST_F(OffersControllerTests, GetRetailersPiecesAndItsArray) {
    OpenWith("{}");
    server.SetJson("GET", RETAILERS_PATH, R"([{"Id": 3, "Name": "Kvart"}, {"Id": 8, "Name": "Luka"}])");
    struct Case {
        std::optional<std::vector<int>> assortments;
        std::optional<bool> top, center, store, online;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        {std::vector<int>{}, false, std::nullopt, std::nullopt, std::nullopt, "isTopOffer=False"},
        {std::vector<int>{2, 20}, true, false, true, false,
         "assortmentIds=2,20&isTopOffer=True&isShoppingCenter=False&isStore=True&isOnlineStore=False"},
    };
    for (const Case& c : cases) {
        server.ClearRequests();
        std::vector<std::shared_ptr<Orvalis::Database::Models::Retailer>> retailers;
        bool done = false;
        controller->GetRetailers(c.assortments, c.top, c.center, c.store, c.online, [&](auto list) {
            retailers = std::move(list);
            done = true;
        });
        ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600));
        EXPECT_EQ(server.RequestsTo("GET", RETAILERS_PATH).back().query, c.expected);
        // Fatal, because the next line reads the second entry.
        ASSERT_EQ(retailers.size(), 2u);
        EXPECT_EQ(retailers[1]->Name, "Luka");
    }
}

TEST_F(OffersControllerTests, AssortmentListInWindowOrder) {
    auto list = OffersController::GetAssortment();
    std::vector<int> ids;
    for (const auto& a : list) ids.push_back(a->Id);
    // The order is fixed by hand and is not numeric: 20 follows 2, and 7 comes after 12. Position
    // 8 therefore holds id 7, which the name check below relies on.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 20, 5, 8, 9, 12, 7, 30, 99}));
    EXPECT_EQ(list[0]->NameHr, "Široka potrošnja");
    EXPECT_EQ(list[8]->NameEn, "Technical goods");
    // Compares pointers of the first entries, so a caller that changes its list does not alter the
    // one another caller gets.
    EXPECT_NE(OffersController::GetAssortment()[0], list[0]) << "a new list each time";
}

}  // namespace
