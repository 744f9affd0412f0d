// The loyalty controller: start-up with its offline fallback and late answer, the
// "loyalty/get" query and its failure paths, the scan screen's life, and card separation.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::Loyalty::LoyaltyController;
using Orvalis::UI::Windows::MessageWindow;
using ProviderList = LoyaltyController::ProviderList;

constexpr const char* INIT_PATH = "/api/loyalty/initialization_optimized";
constexpr const char* GET_PATH = "/api/loyalty/get";
// One promotion is enough to tell a real answer from the start-up fallback, whose promotion list
// is empty.
constexpr const char* BANNER = R"({"SpecialPromotions": [{"Id": 5, "Name": "Jesen"}]})";

class LoyaltyControllerTests : public ShellFixture {
protected:
    // Screens are registered here, before a test starts the app, because Open goes straight on to
    // opening the module. The empty provider list is the default answer that lets QueryOf finish
    // its calls; GetAnswersAndFailures replaces it with its own answers.
    LoyaltyControllerTests() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Loyalty::RegisterLoyaltyScreens();
        server.SetJson("GET", GET_PATH, R"({"LoyaltyProviders": []})");
    }
    // Starts the app, lets one frame pass, opens the module and takes the controller from its
    // instance reference. The pointer belongs to that opening of the module, so a test that closes
    // the module and calls Open again gets a new one here. Set up the start-up answer first, since
    // the request goes out soon after.
    void Open() {
        StartApp();
        driver->Step();
        app->OpenModule("LoyaltyModule");
        controller = LoyaltyController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    // For tests that need a finished start-up. The answer is set before Open, and the wait gives
    // up after 600 frames, so a start-up that never completes fails here and not in a later check.
    void OpenWith(const std::string& initialization) {
        server.SetJson("GET", INIT_PATH, initialization);
        Open();
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
    Engine::CanvasGroup* Initializer() const { return app->CurrentModule()->initializerScreenCanvasGroup.Get(); }
    bool ContentRevealed() const { return Initializer()->Object()->ActiveSelf(); }
    // Gives an empty string when there is no message window and also when it is closed, so
    // comparing with "" means that the user sees no message.
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    std::string QueryOf(const std::vector<int>& ids, std::optional<int> type, std::optional<int> cardType,
                        const std::vector<int>& categories, const std::optional<std::string>& search,
                        std::optional<int> page) {
        server.ClearRequests();
        bool done = false;
        controller->GET(ids, type, cardType, categories, search, page, [&](ProviderList) { done = true; });
        EXPECT_TRUE(driver->RunUntil([&] { return done; }, 600));
        auto requests = server.RequestsTo("GET", GET_PATH);
        return requests.empty() ? "<none>" : requests.back().query;
    }

    LoyaltyController* controller = nullptr;
};

// Open has already run one frame before the module opens, so the next step is the module's own
// first frame: the event is logged by then, but the request is not out yet. The single logged
// value is empty, and the request carries no query.
TEST_F(LoyaltyControllerTests, StartLogsWaitsAFrameAndRevealsWithTheBanners) {
    server.SetJson("GET", INIT_PATH, BANNER);
    Open();
    driver->Step();
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "loyalty_module");
    EXPECT_EQ(loggedEvents.back().eventName, "loyalty_module_started");
    EXPECT_EQ(loggedEvents.back().value, "");
    EXPECT_TRUE(server.RequestsTo("GET", INIT_PATH).empty()) << "one frame passes first";
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    EXPECT_EQ(server.RequestsTo("GET", INIT_PATH).at(0).query, "");
    EXPECT_TRUE(ContentRevealed());
    EXPECT_FALSE(controller->HasError());
    ASSERT_NE(controller->Data, nullptr);
    ASSERT_EQ(controller->Data->SpecialPromotions.size(), 1u);
    EXPECT_EQ(controller->Data->SpecialPromotions[0]->Name, "Jesen");
}

// Runs the whole start-up three times, once per way of missing the record. In each case the
// controller must end up initialized, with the error flag set and with Data present but empty, so
// screens can read Data without a null check. The late case goes on to show that the real answer
// still replaces that fallback.
TEST_F(LoyaltyControllerTests, WithoutTheStartUpRecordTheModuleOpensEmptyAndALateAnswerStillCompletes) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool answersLate;  // held past the 9 seconds, then let through
    };
    const Case cases[] = {
        {"failing at once", 500, R"({"error":"down"})", false},
        {"malformed at once", 200, "{not json", false},
        {"silent for 9 s, then answering", 200, BANNER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetJson("GET", INIT_PATH, c.body, c.status);
        // The delay has to outlast the long frames below, which add up to more than 9 seconds of
        // frame time. It therefore cannot be counted in frame lengths, or the 8.8 second frame
        // alone would let the answer through.
        server.SetDelay("GET", INIT_PATH, c.answersLate ? 0.5 : 0);
        Open();
        double opened = Engine::Time::TimeSinceStart();
        // The first frame is the wait before the request, so after two frames the request has had
        // its chance to go out.
        driver->Step(2);
        if (c.answersLate) {
            // At 1/60 s a frame, the two frames above and this one come to about 8.83 s, just
            // short of the limit. The two frames of 0.2 s that follow bring it to about 9.23 s, so
            // the fallback has to come between the two checks.
            driver->Step(1, 8.8);
            EXPECT_FALSE(controller->IsInitialized()) << "nothing before the 9 seconds";
            driver->Step(2, 0.2);
        } else {
            ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
            EXPECT_LT(Engine::Time::TimeSinceStart() - opened, 9) << "the fallback runs at once on a failure";
        }
        EXPECT_TRUE(controller->IsInitialized());
        EXPECT_TRUE(controller->HasError());
        ASSERT_NE(controller->Data, nullptr);
        EXPECT_TRUE(controller->Data->SpecialPromotions.empty());
        EXPECT_TRUE(ContentRevealed());
        EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
        EXPECT_EQ(ShownMessage(), "") << "the fallback tells nobody";

        // Holding the fallback by shared pointer keeps it alive, so a later Data object cannot
        // land on the same address. Comparing pointers then tells for certain whether Data was
        // replaced.
        std::shared_ptr<LoyaltyController::InitializationData> fallback = controller->Data;
        // Half a second lets the reveal finish. Alpha must stand at 1 here, or the drop below 1
        // checked after the late answer would prove nothing.
        driver->RunFor(0.5);
        ASSERT_EQ(Initializer()->Alpha(), 1.0f);
        if (c.answersLate) {
            // Many short frames poll for the answer while the frame clock moves little: 20000
            // frames of 0.0005 s are at most 10 s. The normal length is put back before the next
            // step, because that step has to move the reveal by an ordinary frame.
            driver->SetFrameLength(0.0005);
            ASSERT_TRUE(driver->RunUntil([&] { return controller->Data != fallback; }, 20000));
            driver->SetFrameLength(1.0 / 60);
            EXPECT_EQ(controller->Data->SpecialPromotions.size(), 1u);
            driver->Step();
            EXPECT_LT(Initializer()->Alpha(), 1.0f) << "the late answer reports completion again";
        } else {
            // Ten more seconds carry the failed cases past the 9 second limit. The same pointer
            // afterwards shows that the time limit does not run the fallback a second time.
            driver->RunFor(10);
            EXPECT_EQ(controller->Data, fallback) << "at 9 seconds nothing more happens";
        }
        EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
        // One request in all, in the late case too: neither the failure nor the time limit asks
        // again.
        EXPECT_EQ(server.RequestsTo("GET", INIT_PATH).size(), 1u);
        // The next case starts the app anew, so the module and the scene are taken down first,
        // with frames in between for the destruction to happen. The request list is cleared last,
        // since the next case again expects exactly one.
        app->CloseModule();
        driver->RunFor(1);
        Engine::Destroy(scene);
        driver->Step(2);
        server.ClearRequests();
    }
}

// The order is ids, type, cardType, categories, searchText, pageNumber. An empty list or an unset
// optional adds no piece, but a set value does even when it is 0 or an empty string: type 0 gives
// "type=0" and an empty search gives "searchText=".
TEST_F(LoyaltyControllerTests, GetQueryPiecesInOrder) {
    OpenWith("{}");
    struct Case {
        std::vector<int> ids;
        std::optional<int> type, cardType;
        std::vector<int> categories;
        std::optional<std::string> search;
        std::optional<int> page;
        const char* query;
    };
    // List commas stay as they are, while the search text is percent-encoded byte by byte in
    // UTF-8: "&" becomes %26, a space %20, "#" %23, and "Č" the two bytes %C4%8C. In the last row
    // the escape ends at 8C and "okolada" follows.
    const Case cases[] = {
        {{}, {}, {}, {}, {}, {}, ""},
        {{}, {}, {}, {}, "", {}, "searchText="},
        {{4, 12}, 0, {}, {}, {}, {}, "ids=4,12&type=0"},
        {{}, 1, {}, {0, 1, 99}, "", 2, "type=1&categories=0,1,99&searchText=&pageNumber=2"},
        {{7}, 0, 1, {-1}, "a&b #c", 1, "ids=7&type=0&cardType=1&categories=-1&searchText=a%26b%20%23c&pageNumber=1"},
        {{}, {}, {}, {}, "Čokolada", {}, "searchText=%C4%8Cokolada"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryOf(c.ids, c.type, c.cardType, c.categories, c.search, c.page), c.query);
}

TEST_F(LoyaltyControllerTests, GetAnswersAndFailures) {
    OpenWith("{}");
    server.SetJson("GET", GET_PATH, R"({"LoyaltyProviders": [{"Id": 3, "Name": "Pekara", "HasLoyaltyCard": true},
                                                             {"Id": 1, "Name": "Auto"}]})");
    ProviderList providers;
    bool done = false;
    controller->GET({}, 0, {}, {}, {}, 1, [&](ProviderList p) {
        providers = std::move(p);
        done = true;
    });
    ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600));
    // Providers come back in the order of the answer, Pekara before Auto, because sorting is left
    // to SeparateCards.
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_EQ(providers[0]->Name, "Pekara");
    EXPECT_TRUE(providers[0]->HasLoyaltyCard);

    // Two ways to fail: an error status, and a success status whose JSON is cut off. Both must
    // reach the caller by the same route.
    for (auto [status, body] : {std::pair{500, "oops"}, std::pair{200, "{\"LoyaltyProviders\": 3"}}) {
        SCOPED_TRACE(body);
        server.SetText("GET", GET_PATH, body, status);
        // A non-empty list adds 100 to empties, so one wrong answer can never pass for the single
        // empty answer the wait looks for.
        int completes = 0, failures = 0, empties = 0;
        controller->GET({}, 0, {}, {}, {}, 1, [&](ProviderList) { ++completes; }, [&](const std::string&) { ++failures; });
        controller->GET({}, 0, {}, {}, {}, 1, [&](ProviderList p) { empties += p.empty() ? 1 : 100; });
        // With no callbacks at all the failure has nobody to tell, and the call must simply end
        // without calling the null function.
        controller->GET({}, 0, {}, {}, {}, 1, nullptr);
        ASSERT_TRUE(driver->RunUntil([&] { return failures == 1 && empties == 1; }, 600));
        // The wait stops as soon as both counters reach one. This extra second gives a second
        // report time to arrive and break the exact counts below.
        driver->RunFor(1);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(completes, 0) << "a caller with a failure path hears only the failure";
        EXPECT_EQ(empties, 1) << "a caller without one gets no providers, once";
    }
}

// A stand-in scan screen resource: just the component, so that its life can be watched.
void RegisterBareScanScreen() {
    Engine::Resources::RegisterScreen(LoyaltyController::SCAN_SCREEN_RESOURCE, [](Engine::SceneObject* parent) {
        Engine::SceneObject* root = Engine::SceneObject::Create("CodeScan", parent);
        // The builder attaches the component to a root under the parent it is given and returns
        // that root, with no camera or layout behind it.
        root->AddComponent<CodeScan>();
        return root;
    });
}

TEST_F(LoyaltyControllerTests, ScanScreenLife) {
    OpenWith("{}");
    RegisterBareScanScreen();
    ASSERT_FALSE(app->rootCanvases.empty());
    // The first root canvas stands for the rest of the interface: it is switched off while a scan
    // screen is open and must come back on when the scan ends, however it ends.
    Engine::Canvas* canvas = app->rootCanvases.front().Get();
    controller->StopScan();
    EXPECT_TRUE(canvas->Enabled()) << "stopping without a screen does nothing";

    auto shop = std::make_shared<LoyaltyProvider>();
    shop->Id = 12;
    std::vector<std::string> results;
    // Each report becomes one string, such as "ok /123" for a success with an empty name and the
    // code 123. The final comparison of the whole list therefore also shows that nothing else was
    // reported.
    auto record = [&](bool ok, const std::string& name, const std::string& code) {
        results.push_back(std::string(ok ? "ok " : "no ") + name + "/" + code);
    };
    controller->StartScan(shop, LoyaltyGeneralType::DigitalCard, true, record);
    CodeScan* first = controller->ScanScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->provider, shop);
    EXPECT_EQ(first->loyaltyType, LoyaltyGeneralType::DigitalCard);
    EXPECT_TRUE(first->isNew);
    EXPECT_FALSE(canvas->Enabled()) << "only the scan screen is drawn";

    // Try again from inside the first screen's own handler: a fresh screen with the same
    // arguments; the first goes at the end of the frame and reports nothing.
    Engine::Ref<CodeScan> firstRef(first);
    controller->RestartScanWithCachedProperties();
    CodeScan* second = controller->ScanScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->provider, shop);
    EXPECT_EQ(second->loyaltyType, LoyaltyGeneralType::DigitalCard);
    EXPECT_TRUE(second->isNew);
    EXPECT_FALSE(canvas->Enabled());
    driver->Step();
    EXPECT_FALSE(firstRef) << "the replaced screen is gone";
    // The first screen is destroyed after the second has become the instance, so its destruction
    // must not clear the instance.
    EXPECT_EQ(CodeScan::Instance.Get(), second);

    // The result is delivered by onScanComplete and the screen is closed by onDone, which adds no
    // report of its own. The controller lets go of the screen and the canvas returns at once,
    // while the object itself goes with the next frame.
    second->onScanComplete(true, "", "123");
    second->onDone();
    EXPECT_EQ(results, std::vector<std::string>{"ok /123"});
    EXPECT_EQ(controller->ScanScreen(), nullptr);
    EXPECT_TRUE(canvas->Enabled());
    driver->Step();
    EXPECT_EQ(CodeScan::Instance.Get(), nullptr);

    // Closing the module ends an open scan.
    controller->StartScan(shop, LoyaltyGeneralType::PhysicalCard, false, record);
    Engine::Ref<CodeScan> open(controller->ScanScreen());
    app->CloseModule();
    driver->Step(2);
    EXPECT_FALSE(open);
    EXPECT_TRUE(canvas->Enabled());
}

std::shared_ptr<LoyaltyProvider> Card(int id, const std::string& name, bool physical, bool digital, int clicks = 0,
                                      bool sponsored = false, const std::string& barCode = "",
                                      const std::string& qrCode = "") {
    auto provider = std::make_shared<LoyaltyProvider>();
    provider->Id = id;
    provider->Name = name;
    provider->HasLoyaltyCard = physical;
    provider->HasDigitalCard = digital;
    provider->Clicks = clicks;
    provider->IsCardSponsored = sponsored;
    provider->BarCode = barCode;
    provider->QRCode = qrCode;
    return provider;
}

// "name:P" / "name:D" per entry.
std::string Entries(const ProviderList& loyaltyProviders, bool mustHaveData) {
    // The two lists run in parallel, with the kind at an index belonging to the provider at that
    // index, so a provider with both cards appears twice. The id is added after the letter to tell
    // cards of the same name apart, as in "Isti:P2".
    auto [entries, kinds] = LoyaltyController::SeparateCards(loyaltyProviders, mustHaveData);
    EXPECT_EQ(entries.size(), kinds.size());
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) text += " ";
        text += entries[i]->Name + ":" + (kinds[i] == LoyaltyGeneralType::PhysicalCard ? "P" : "D") +
                std::to_string(entries[i]->Id);
    }
    return text;
}

TEST_F(LoyaltyControllerTests, SeparateCards) {
    StartApp();  // names sort by the app's language, Croatian at first
    driver->Step();
    struct Case {
        const char* name;
        ProviderList providers;
        bool mustHaveData;
        const char* entries;
    };
    // Physical entries come first as one sorted block, then the digital ones. In the sponsored row
    // Zeleni leads with 0 clicks, Pekara follows with 5, and Auto and Bazen tie on 1 and go by
    // name; Zeleni's digital entry comes after all of them. With mustHaveData, a physical entry
    // needs a bar code and a digital one a QR code.
    const Case cases[] = {
        {"empty", {}, false, ""},
        {"both cards: physical first", {Card(1, "Dućan", true, true)}, false, "Dućan:P1 Dućan:D1"},
        {"only a QR code saved", {Card(1, "Dućan", true, true, 0, false, "", "QR")}, true, "Dućan:D1"},
        {"a code of spaces is none", {Card(1, "Dućan", true, false, 0, false, "  ")}, true, ""},
        {"sponsored, then clicks, then name; a digital entry is never sponsored",
         {Card(1, "Auto", true, false, 1), Card(2, "Zeleni", true, true, 0, true), Card(3, "Pekara", true, false, 5),
          Card(4, "Bazen", true, false, 1)},
         false, "Zeleni:P2 Pekara:P3 Auto:P1 Bazen:P4 Zeleni:D2"},
        {"Croatian letters sort after their base letter, case after letters",
         {Card(1, "Dućan", true, false), Card(2, "Cvjećarna", true, false), Card(3, "Čarapa", true, false),
          Card(4, "dućan", true, false), Card(5, "Ćevapi", true, false), Card(6, "Dinamo", true, false)},
         false, "Cvjećarna:P2 Čarapa:P3 Ćevapi:P5 Dinamo:P6 dućan:P4 Dućan:P1"},
        {"equal on all keys: by id", {Card(9, "Isti", true, false), Card(2, "Isti", true, false), Card(5, "Isti", true, false)},
         false, "Isti:P2 Isti:P5 Isti:P9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Entries(c.providers, c.mustHaveData), c.entries) << c.name;
}

TEST_F(LoyaltyControllerTests, NamesSortByTheAppLanguage) {
    StartApp();
    driver->Step();
    auto* localization = LocalizationController::Instance.Get();
    ASSERT_NE(localization, nullptr);
    ProviderList providers{Card(1, "Čarapa", true, false), Card(2, "Dinamo", true, false), Card(3, "Cvijet", true, false)};
    // In Croatian Č is a letter of its own after C, so Cvijet goes before Čarapa. In English the
    // two initials count as equal and the second letter decides, "a" before "v", which swaps them.
    // The list is the same both times, so only the language can change the order.
    localization->SetLocale(Locale::HR);
    driver->RunFor(1);
    EXPECT_EQ(Entries(providers, false), "Cvijet:P3 Čarapa:P1 Dinamo:P2");
    localization->SetLocale(Locale::EN);
    driver->RunFor(1);
    EXPECT_EQ(Entries(providers, false), "Čarapa:P1 Cvijet:P3 Dinamo:P2") << "in English Č is a C";
}

}  // namespace
