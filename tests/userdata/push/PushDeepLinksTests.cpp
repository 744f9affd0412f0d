// Opened push messages against the main scene with its menu and test modules, the backend on a
// loopback server and the module screens recorded by a stand-in: every data key with good and
// unparsable values, the module rules by open module and menu state, the waits of each chain
// on the virtual clock, and chains whose module or window went away during a wait.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/Message.hpp"
#include "data/models/Offer.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"
#include "userdata/push/IPushDeepLinkTargets.hpp"

namespace {

using namespace GalleryTesting;
using Nimbrel::UI::Views::View;
using Nimbrel::UI::Views::Window;
using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;
using Orvalis::FirebaseCloudMessaging::IPushDeepLinkTargets;

// Two empty types are enough, since windows are looked up by type. The offers list has its own, so
// it can stay open, or be closed, apart from the offer opened after it.
class PushListWindow : public Window {};
class PushOtherWindow : public Window {};

template <class T>
void RegisterTestWindow(const std::string& name) {
    // The name is captured by copy because the builder runs later, when the reference passed in
    // may be gone.
    Engine::Resources::RegisterScreen("Windows/" + name, [name](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        auto* root = Engine::RectTransform::Create(name, parent)->Object();
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::CanvasGroup>();
        root->AddComponent<T>()->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>();
        return root;
    });
}

// The module screens, as calls in the order they came, each with the real time it came at.
class RecordingTargets : public Engine::Component, public IPushDeepLinkTargets {
public:
    // Runs in step with times: entry i of one belongs to entry i of the other. A test that clears
    // calls and then reads times by index has to clear both.
    std::vector<std::string> calls;
    std::vector<double> times;
    // The answer FindPromotionsHome gives. A test changes it to play a module whose home view or
    // search filters are absent.
    PromotionsHome promotionsHome = PromotionsHome::Found;

    Window* OpenCatalog(std::shared_ptr<Catalog> catalog) override {
        Record("catalog " + std::to_string(catalog->Id));
        return OpenWindow<PushOtherWindow>();
    }
    Window* OpenRetailerOffers(std::shared_ptr<Retailer> retailer,
                               const std::vector<std::shared_ptr<Offer>>& offers) override {
        // Builds texts such as "12:5,6", the retailer before the colon and its offers in the order
        // given. A missing retailer shows as -1.
        std::string ids;
        for (const auto& offer : offers) ids += (ids.empty() ? "" : ",") + std::to_string(offer->Id);
        Record("offers " + std::to_string(retailer ? retailer->Id : -1) + ":" + ids);
        // Every offer was bound to its group's retailer.
        for (const auto& offer : offers)
            if (offer->Retailer != retailer) Record("unbound offer " + std::to_string(offer->Id));
        // The window is really opened, so that a test can close it during the wait before the
        // single offer.
        return OpenWindow<PushListWindow>();
    }
    Window* OpenOffer(std::shared_ptr<Retailer>, std::shared_ptr<Offer> offer) override {
        Record("offer " + std::to_string(offer->Id));
        return OpenWindow<PushOtherWindow>();
    }
    Engine::Component* ShowStoreInAllStores(Module& module, std::shared_ptr<RetailerStore> store) override {
        // The retailer is named only when the store has one, so "of 30" in an expected call shows
        // that the store was bound to its group's retailer.
        Record("all stores " + store->Handle + (store->Retailer ? " of " + std::to_string(store->Retailer->Id) : ""));
        // The module itself serves as the view that shows the stores, so closing the module takes
        // this component away too.
        return &module;
    }
    Window* OpenStoreDetails(std::shared_ptr<RetailerStore> store, bool showSundayOnly) override {
        Record("details " + store->Handle + (showSundayOnly ? " sunday" : ""));
        return OpenWindow<PushOtherWindow>();
    }
    void StartAllStoresBanner(Engine::Component&) override { Record("banner restart"); }
    PromotionsHome FindPromotionsHome(Module&) override { return promotionsHome; }
    void GoToPromotionsHome(Module&) override { Record("promotions home"); }
    void SetPromotionsSortBySale(Module&, bool sortBySale) override { Record(sortBySale ? "sort on" : "sort off"); }
    void SubmitPromotionsSearch(Module&, const std::string& text) override { Record("search " + text); }
    View* FindOffersHome(Module& module) override { return module.GetView<View>(); }
    void OpenTopOffers(View&) override { Record("top offers"); }
    std::optional<SpecialPromotions> SpecialPromotionsOf(const std::string& moduleTag) override {
        // No value means that the module has no banner data at all, which is a different case from
        // a list without the wanted id.
        if (moduleTag != "catalogs_module" && moduleTag != "working_hours_module") return std::nullopt;
        SpecialPromotions promotions;
        // Id 5 is there twice on purpose. Titles carry the position, so "catalogs_module 2" for id
        // 5 shows that the first match is taken and not the third entry.
        for (int id : {4, 5, 5}) {
            promotions.push_back(std::make_shared<SpecialPromotion>());
            promotions.back()->Id = id;
            promotions.back()->Title = moduleTag + " " + std::to_string(promotions.size());
        }
        return promotions;
    }
    Window* OpenPromotionBanner(std::shared_ptr<SpecialPromotion> promotion) override {
        Record("banner " + promotion->Title);
        return OpenWindow<PushOtherWindow>();
    }

private:
    void Record(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(Engine::Time::RealtimeSinceStartup());
    }
    template <class T>
    Window* OpenWindow() {
        T* window = WindowsController::Instance->GetWindow<T>();
        // A window that cannot be found is handed back as null and nothing is opened, but the call
        // has been recorded by then.
        if (window) window->Open(true);
        return window;
    }
};

using Calls = std::vector<std::string>;

// Runs the menu app with the module screens replaced by RecordingTargets. A test calls Start, sets
// the backend's answers, delivers a message and compares the recorded calls. The screens are
// registered in the constructor, before Start brings up the app.
class PushDeepLinksTest : public GalleryFixture {
protected:
    PushDeepLinksTest() {
        RegisterTestWindow<PushListWindow>("PushListWindow");
        RegisterTestWindow<PushOtherWindow>("PushOtherWindow");
        // The offers module with a home view for the top-offers step.
        RegisterModuleScreen({.name = "OffersModule", .tag = "offers_module"},
                             [](Module& module) { AddModuleView(module.Object(), "OffersHome"); });
        // The default answers hold no data, so a key opens no module screen from the backend
        // unless a test gives it something. Catalogues come as an array, offers and stores as an
        // object with groups.
        server.SetJson("GET", CATALOGS_PATH, "[]");
        server.SetJson("GET", OFFERS_PATH, "{}");
        server.SetJson("GET", STORES_PATH, "{}");
    }

    static constexpr const char* CATALOGS_PATH = "/api/catalogs/get_test";
    static constexpr const char* OFFERS_PATH = "/api/offers/get";
    static constexpr const char* STORES_PATH = "/api/workinghours/get_by_handles";

    // A later start (welcome tutorial done, no galleries left) with push messaging set up.
    void Start() {
        // The tutorial is marked as done before the app starts, and the start's own gallery
        // requests are waited out, so that deep links meet a menu at rest.
        MarkWelcomeCompleted();
        StartMenuApp();
        ASSERT_TRUE(WaitForGalleryRequests(2));
        ASSERT_TRUE(WaitIdle());
        targets = MakeObject("Targets")->AddComponent<RecordingTargets>();
        // The recorder is in place before messaging is set up, so whatever is handled from then on
        // finds it.
        Engine::Service<IPushDeepLinkTargets>::Provide(targets);
        push = FirebaseCloudMessagingManagerSingleton::Instance.Get();
        ASSERT_NE(push, nullptr);
        push->InitializeCloudMessaging();
        driver->Step();
    }

    // The data is a list of pairs, not a map, so the order is kept and one message can hold the
    // same key twice.
    void Deliver(std::vector<std::pair<std::string, std::string>> data, bool opened = true) {
        Engine::PushMessage message;
        message.notification = true;
        message.notificationOpened = opened;
        message.data = std::move(data);
        Engine::PushMessaging::DeliverMessage(std::move(message));
        // One frame is enough for the message to be handled. Tests that look right after Deliver
        // rely on this to show that something happened without a wait.
        driver->Step();
    }

    // Opens `name` from the menu and lets the menu's transition finish.
    Module* OpenSettled(const std::string& name) {
        push->OpenModule(name);
        driver->RunFor(1.0);
        // Gives the module that is open once the transition is over, whatever OpenModule itself
        // returned.
        return app->CurrentModule();
    }

    std::string OpenTag() const { return app->CurrentModule() ? app->CurrentModule()->ModuleTag() : "none"; }
    // Adds up the three paths that push keys ask, so gallery and inbox requests do not disturb the
    // count.
    std::size_t Requests() const {
        return server.RequestsTo("GET", CATALOGS_PATH).size() + server.RequestsTo("GET", OFFERS_PATH).size() +
               server.RequestsTo("GET", STORES_PATH).size();
    }
    // Runs until `count` calls came (or a few seconds went by), then a second more so that
    // anything that should not come has had its chance.
    void Settle(std::size_t count) {
        // The result is left alone because callers compare the calls themselves. With a count of 0
        // this ends at once and only the second below is spent.
        driver->RunUntil([&] { return targets->calls.size() >= count; }, 300);
        driver->RunFor(1.0);
    }

    RecordingTargets* targets = nullptr;
    FirebaseCloudMessagingManagerSingleton* push = nullptr;
};

// The last primary one is neither the first nor the last entry, so picking 2 cannot be mistaken
// for either of those rules.
const char* CATALOGS_TWO_PRIMARY = R"([{"Id": 1, "PrimaryWeekly": true}, {"Id": 2, "PrimaryWeekly": true}, {"Id": 3}])";
const char* CATALOGS_NO_PRIMARY = R"([{"Id": 1}, {"Id": 3}])";
// Offer 7 belongs to the second group only. Asking for it after the first group was opened plays
// an offer that is not among the retailer's.
const char* OFFER_GROUPS = R"({"Groups": [
    {"Retailer": {"Id": 12}, "Offers": [{"Id": 5}, {"Id": 6}]},
    {"Retailer": {"Id": 13}, "Offers": [{"Id": 7}]}]})";
// The wanted handle holds a space and an ampersand and has another store beside it, so the
// recorded call shows which store was taken.
const char* STORE_GROUPS = R"({"Groups": [{"Retailer": {"Id": 30}, "StoreTypes": [],
    "Stores": [{"Handle": "a b&c"}, {"Handle": "other"}]}]})";

// One message and all it should lead to. An empty answer stands for the default one without data,
// and a calls list left empty means that no module screen may be touched.
struct KeyCase {
    const char* name;
    std::string key;
    std::string value;
    std::string catalogs;  // the backend's answers
    std::string offers;
    std::string stores;
    // Zero means that the value was refused before the backend was asked, which is how unparsable
    // ids are told apart from answers without data.
    std::size_t requests;  // backend requests the key makes
    // The tag of the module open at the end, or "none" when the menu should stay.
    std::string moduleAfter;
    Calls calls;
};

TEST_F(PushDeepLinksTest, EveryKeyWithGoodAndUnparsableValues) {
    // Values are checked as a whole before anything opens: " 7 " is trimmed and used, while "7.5",
    // "12,x" and "12,6,7" make no request. Once the value is good, a chain goes as far as its data
    // allows. "12,6" opens the list and then offer 6; "12,7" stops at the list, because offer 7 is
    // in another group.
    const std::vector<KeyCase> cases = {
        {"catalogue: the last primary weekly", "NewRetailerCatalog", "7", CATALOGS_TWO_PRIMARY, "", "", 1,
         "catalogs_module", {"catalog 2"}},
        {"catalogue: none primary, the last", "NewRetailerCatalog", " 7 ", CATALOGS_NO_PRIMARY, "", "", 1,
         "catalogs_module", {"catalog 3"}},
        {"catalogue: an empty answer opens nothing", "NewRetailerCatalog", "7", "[]", "", "", 1, "none", {}},
        {"catalogue: not a whole number", "NewRetailerCatalog", "7;DROP", CATALOGS_TWO_PRIMARY, "", "", 0, "none", {}},
        {"catalogue: a fraction", "NewRetailerCatalog", "7.5", CATALOGS_TWO_PRIMARY, "", "", 0, "none", {}},
        {"top offers: the first group", "NewRetailerTopOffer", "12", "", OFFER_GROUPS, "", 1, "offers_module",
         {"offers 12:5,6"}},
        {"top offers: not a number", "NewRetailerTopOffer", "twelve", "", OFFER_GROUPS, "", 0, "none", {}},
        {"top offers: no groups", "NewRetailerTopOffer", "12", "", "{\"Groups\": []}", "", 1, "none", {}},
        {"one offer after the list", "NewRetailerTopOfferWithSpecifiedOffer", "12,6", "", OFFER_GROUPS, "", 1,
         "offers_module", {"offers 12:5,6", "offer 6"}},
        {"an offer not among the retailer's", "NewRetailerTopOfferWithSpecifiedOffer", "12,7", "", OFFER_GROUPS, "", 1,
         "offers_module", {"offers 12:5,6"}},
        {"one offer: no separator", "NewRetailerTopOfferWithSpecifiedOffer", "12", "", OFFER_GROUPS, "", 0, "none", {}},
        {"one offer: three parts", "NewRetailerTopOfferWithSpecifiedOffer", "12,6,7", "", OFFER_GROUPS, "", 0, "none",
         {}},
        {"one offer: offer id not a number", "NewRetailerTopOfferWithSpecifiedOffer", "12,x", "", OFFER_GROUPS, "", 0,
         "none", {}},
        {"store hours", "StoreWorkHoursChanged", "a b&c", "", "", STORE_GROUPS, 1, "working_hours_module",
         {"all stores a b&c of 30", "details a b&c", "banner restart"}},
        {"store Sunday hours", "StoreWorkHoursChangedShowSundayOnly", "a b&c", "", "", STORE_GROUPS, 1,
         "working_hours_module", {"all stores a b&c of 30", "details a b&c sunday", "banner restart"}},
        {"store: no stores", "StoreWorkHoursChanged", "x", "", "", R"({"Groups": [{"Stores": []}]})", 1, "none", {}},
        {"shopping-list tag sorted", "ShoppingListPromotion", "kruh", "", "", "", 0, "promotions_module",
         {"sort on", "search kruh"}},
        {"shopping-list tag unsorted", "ShoppingListPromotionNoOrdering", "kruh", "", "", "", 0, "promotions_module",
         {"sort off", "search kruh"}},
        {"shopping-list: no tag", "ShoppingListPromotion", "", "", "", "", 0, "none", {}},
        {"module", "OpenModule", "LoyaltyModule", "", "", "", 0, "loyalty_module", {}},
        {"promotions without ordering", "OpenModule", "PromotionsModuleNoOrdering", "", "", "", 0, "promotions_module",
         {"sort off"}},
        {"promotions", "OpenModule", "PromotionsModule", "", "", "", 0, "promotions_module", {"sort on"}},
        {"offers' top offers", "OpenModule", "OffersModule", "", "", "", 0, "offers_module", {"top offers"}},
        {"no such module", "OpenModule", "ShopModule", "", "", "", 0, "none", {}},
        {"banner in its module", "OpenPromotionBanner", "5;CatalogsModule", "", "", "", 0, "catalogs_module",
         {"banner catalogs_module 2"}},
        {"banner: a module without banner data", "OpenPromotionBanner", "5;LoyaltyModule", "", "", "", 0,
         "loyalty_module", {}},
        {"banner: no such promotion", "OpenPromotionBanner", "9;CatalogsModule", "", "", "", 0, "catalogs_module", {}},
        {"banner: id not a number", "OpenPromotionBanner", "x;CatalogsModule", "", "", "", 0, "none", {}},
        {"banner: no separator", "OpenPromotionBanner", "5", "", "", "", 0, "none", {}},
        {"banner: three parts", "OpenPromotionBanner", "5;CatalogsModule;x", "", "", "", 0, "none", {}},
        {"an unknown key", "SomethingElse", "7", "", "", "", 0, "none", {}},
    };
    Start();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one running app, so each has to begin from the menu, with its transition
        // over and the calls and requests of the case before cleared.
        if (app->CurrentModule()) app->CloseModule();
        driver->RunFor(1.0);
        targets->calls.clear();
        server.ClearRequests();
        server.SetJson("GET", CATALOGS_PATH, c.catalogs.empty() ? "[]" : c.catalogs);
        server.SetJson("GET", OFFERS_PATH, c.offers.empty() ? "{}" : c.offers);
        server.SetJson("GET", STORES_PATH, c.stores.empty() ? "{}" : c.stores);
        Deliver({{c.key, c.value}});
        // Some cases expect a request but no call, and Settle would not wait for those. Waiting
        // for the request first gives the answer time to come before the result is judged.
        if (c.requests > 0) driver->RunUntil([&] { return Requests() >= c.requests; }, 300);
        Settle(c.calls.size());
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(OpenTag(), c.moduleAfter);
        EXPECT_EQ(targets->calls, c.calls);
    }
}

TEST_F(PushDeepLinksTest, RequestsCarryTheIdAndTheEncodedHandle) {
    Start();
    Deliver({{"NewRetailerCatalog", "+7"}});
    // The space before the offer id is allowed. That id stays out of the request, because the
    // offer is looked up in the answer.
    Deliver({{"NewRetailerTopOfferWithSpecifiedOffer", "12, 6"}});
    Deliver({{"StoreWorkHoursChanged", "a b&c=d,e"}});
    ASSERT_TRUE(driver->RunUntil([&] { return Requests() == 3; }, 300));
    auto catalogs = server.RequestsTo("GET", CATALOGS_PATH);
    auto offers = server.RequestsTo("GET", OFFERS_PATH);
    auto stores = server.RequestsTo("GET", STORES_PATH);
    // The number is sent as parsed, not as written, so the plus sign is gone.
    EXPECT_EQ(catalogs.at(0).query, "retailerIds=7");
    EXPECT_EQ(offers.at(0).query, "ids=12");
    // The handle stays one value, whatever it holds.
    EXPECT_EQ(stores.at(0).query, "handles=a%20b%26c%3Dd%2Ce");
    // Decoding gives the handle back whole; an unescaped & or = would have split it into further
    // parameters.
    EXPECT_EQ(stores.at(0).Param("handles"), "a b&c=d,e");
}

TEST_F(PushDeepLinksTest, FailedRequestsOpenNothingAndTheCatalogueOneIsLogged) {
    Start();
    server.SetJson("GET", CATALOGS_PATH, "{}", 500);
    server.SetJson("GET", OFFERS_PATH, "{}", 500);
    // This answer arrives with a good status but cannot be parsed, so both ways of failing are
    // covered along with the two 500s.
    server.SetJson("GET", STORES_PATH, "not json");
    Deliver({{"NewRetailerCatalog", "7"}, {"NewRetailerTopOffer", "12"}, {"StoreWorkHoursChanged", "x"}});
    ASSERT_TRUE(driver->RunUntil([&] { return Requests() == 3; }, 300));
    // The requests have only been counted so far. The second lets the failures reach the chains
    // before the test claims that nothing opened.
    driver->RunFor(1.0);
    EXPECT_TRUE(log.Contains("Error fetching retailer data: ", Engine::LogLevel::Error));
    EXPECT_EQ(OpenTag(), "none");
    EXPECT_TRUE(targets->calls.empty());
}

TEST_F(PushDeepLinksTest, TopOffersArgumentsInTheBackendsOrder) {
    FirebaseCloudMessagingManagerSingleton::TopOffersQuery query;
    query.ids = {3, 4};
    // Each argument brings its own leading "&", and what was not set is left out.
    EXPECT_EQ(query.ToArguments(), "&ids=3,4");
    query.isTopOffer = true;
    query.isShoppingCenter = false;
    query.isStore = true;
    query.isOnlineStore = false;
    query.categories = std::vector<int>{8, 9};
    query.searchText = "mlijeko & kruh";
    query.pageNumber = 2;
    // Set to false, this one is missing from the expected text, while isShoppingCenter set to
    // false is written as False.
    query.sortBySalePercentage = false;
    query.showOnlyExpiresSoon = true;
    query.userRadiusFilter = true;
    // The two numbers change places on the way out: the vector holds 15.98 first, and the argument
    // gives 45.81 first.
    query.userGeolocation = Engine::Vector2{15.98f, 45.81f};
    EXPECT_EQ(query.ToArguments(),
              "&ids=3,4&isTopOffer=True&isShoppingCenter=False&isStore=True&isOnlineStore=False&categories=8,9"
              "&searchText=mlijeko%20%26%20kruh&pageNumber=2&showOnlyExpiresSoon=True"
              "&userRadiusFilter=True&userGeolocation=45.81,15.98");
    // The radius filter is still on here, but it means nothing without a position, so both
    // arguments go.
    query.userGeolocation.reset();
    EXPECT_EQ(query.ToArguments().find("userRadiusFilter"), std::string::npos) << "no radius without a position";
}

TEST_F(PushDeepLinksTest, WaitsOfEachChainOnTheVirtualClock) {
    Start();
    server.SetJson("GET", OFFERS_PATH, OFFER_GROUPS);
    Deliver({{"NewRetailerTopOfferWithSpecifiedOffer", "12,5"}});
    // Steps until the module appears, so the time taken next is at most about a frame late, well
    // inside the 0.05 s allowed below.
    ASSERT_TRUE(driver->RunUntil([&] { return app->CurrentModule() != nullptr; }, 300));
    double opened = Engine::Time::RealtimeSinceStartup();
    Settle(2);
    ASSERT_EQ(targets->calls, (Calls{"offers 12:5,6", "offer 5"}));
    // The chain waits twice, 0.25 s from the module to the offers list and the same again from the
    // list to the single offer.
    EXPECT_NEAR(targets->times[0] - opened, 0.25, 0.05);
    EXPECT_NEAR(targets->times[1] - targets->times[0], 0.25, 0.05);

    // The offers module's top offers come three times the module delay after it opened.
    app->CloseModule();
    driver->RunFor(1.0);
    targets->calls.clear();
    // Cleared along with the calls, or times[0] below would still be that of the first chain.
    targets->times.clear();
    Deliver({{"OpenModule", "OffersModule"}});
    double asked = Engine::Time::RealtimeSinceStartup();
    Settle(1);
    ASSERT_EQ(targets->calls, Calls{"top offers"});
    // No request comes before this chain, so the time is measured from the delivery: 3 times 0.25
    // s is 0.75 s.
    EXPECT_NEAR(targets->times[0] - asked, 0.75, 0.05);
}

TEST_F(PushDeepLinksTest, AMessageNotOpenedOrWithoutDataDoesNothing) {
    Start();
    // The backend has catalogues to give, so the first message would open something if it counted
    // as opened.
    server.SetJson("GET", CATALOGS_PATH, CATALOGS_TWO_PRIMARY);
    Deliver({{"NewRetailerCatalog", "7"}, {"OpenModule", "LoyaltyModule"}}, false);
    Deliver({});
    driver->RunFor(1.0);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(OpenTag(), "none");
    EXPECT_TRUE(targets->calls.empty());
}

TEST_F(PushDeepLinksTest, KeysOfOneMessageActInMapOrderAndChainsAreNotQueued) {
    Start();
    // The module is open and at rest before the message comes, so neither chain meets one that is
    // still moving in.
    OpenSettled("OffersModule");
    server.SetJson("GET", OFFERS_PATH, OFFER_GROUPS);
    // The first key is logged with its empty value and leads to no call. The other two are the
    // same key twice, and both have to be carried out.
    Deliver({{"NotificationOnboarding", ""}, {"NewRetailerTopOffer", "12"}, {"NewRetailerTopOffer", "13"}});
    Settle(2);
    // Two requests show that the second key is neither merged with the first nor dropped. The
    // answer is the same for both, so both lists show retailer 12, although the second asked for
    // 13.
    EXPECT_EQ(server.RequestsTo("GET", OFFERS_PATH).size(), 2u);
    // Both chains ran to their window, the second one beside the first.
    EXPECT_EQ(targets->calls, (Calls{"offers 12:5,6", "offers 12:5,6"}));
    std::vector<std::string> keys;
    const std::string prefix = "Received notification payload key: ";
    // Searching backwards from position 0 can only match at the start, so this keeps just the
    // lines that begin with the prefix.
    for (const Engine::LogLine& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0) keys.push_back(line.text.substr(prefix.size()));
    EXPECT_EQ(keys, (std::vector<std::string>{"NotificationOnboarding with value:", "NewRetailerTopOffer with value:12",
                                              "NewRetailerTopOffer with value:13"}));
}

TEST_F(PushDeepLinksTest, AModuleStillMovingInIsNoneToWorkIn) {
    Start();
    server.SetJson("GET", CATALOGS_PATH, CATALOGS_NO_PRIMARY);
    // Two answers close together: the first opens the module, the second finds it still moving in.
    Deliver({{"NewRetailerCatalog", "7"}, {"NewRetailerCatalog", "8"}});
    Settle(1);
    EXPECT_EQ(server.RequestsTo("GET", CATALOGS_PATH).size(), 2u);
    // Both requests were made, but only one catalogue opens: the later chain gets no module while
    // the menu is in transition, and gives up instead of waiting.
    EXPECT_EQ(targets->calls, Calls{"catalog 3"});
    EXPECT_EQ(OpenTag(), "catalogs_module");
}

TEST_F(PushDeepLinksTest, AChainWhoseModuleOrWindowWentAwayDuringAWaitEndsQuietly) {
    Start();
    server.SetJson("GET", CATALOGS_PATH, CATALOGS_TWO_PRIMARY);
    Deliver({{"NewRetailerCatalog", "7"}});
    ASSERT_TRUE(driver->RunUntil([&] { return app->CurrentModule() != nullptr; }, 300));
    // Closes the module in the wait between its opening and the catalogue. The chain must notice
    // that its module is gone before it acts.
    app->CloseModule();
    driver->RunFor(1.0);
    EXPECT_TRUE(targets->calls.empty()) << "no catalogue over the menu";

    server.SetJson("GET", OFFERS_PATH, OFFER_GROUPS);
    Deliver({{"NewRetailerTopOfferWithSpecifiedOffer", "12,6"}});
    ASSERT_TRUE(driver->RunUntil([&] { return !targets->calls.empty(); }, 300));
    // Only the windows close here and the offers module stays open, so it is the missing list that
    // ends the chain.
    windows->CloseAllOpenWindows();
    driver->RunFor(1.0);
    EXPECT_EQ(targets->calls, Calls{"offers 12:5,6"}) << "no offer once its list was closed";

    // Back to the bare menu with no calls, so that the stores chain starts afresh.
    windows->CloseAllOpenWindows();
    app->CloseModule();
    driver->RunFor(1.0);
    targets->calls.clear();
    server.SetJson("GET", STORES_PATH, STORE_GROUPS);
    Deliver({{"StoreWorkHoursChanged", "a b&c"}});
    ASSERT_TRUE(driver->RunUntil([&] { return !targets->calls.empty(); }, 300));
    // The store has been shown but its details have not. With the module gone, neither the details
    // nor the banner restart may follow.
    app->CloseModule();
    driver->RunFor(1.0);
    EXPECT_EQ(targets->calls, Calls{"all stores a b&c of 30"});
}

TEST_F(PushDeepLinksTest, PromotionsSearchNeedsTheHomeViewAndItsFilters) {
    Start();
    // The module still opens; the chain then stops in the same frame with the error, before any
    // sort or search.
    targets->promotionsHome = IPushDeepLinkTargets::PromotionsHome::NoView;
    Deliver({{"ShoppingListPromotion", "kruh"}});
    EXPECT_TRUE(log.Contains("No promotions module view is active!", Engine::LogLevel::Error));
    driver->RunFor(1.0);
    targets->promotionsHome = IPushDeepLinkTargets::PromotionsHome::NoSearchFilters;
    // The promotions module is open by now, so it is kept and sent back to its home view. That is
    // the one call expected at the end; the sort is not reached without filters.
    Deliver({{"OpenModule", "PromotionsModule"}});
    EXPECT_TRUE(log.Contains("Can't find search filters in the current module view!", Engine::LogLevel::Error));
    driver->RunFor(1.0);
    EXPECT_EQ(OpenTag(), "promotions_module");
    EXPECT_EQ(targets->calls, Calls{"promotions home"}) << "only the step back to the home view";
}

// One request for a module, made from a given state. sameInstance is looked at only when a module
// was open before, and tells a kept module from one that was closed and replaced.
struct ModuleRuleCase {
    const char* name;
    std::string openBefore;  // "" for the menu
    bool settled;            // the menu's transition into that module has finished
    std::string asked;
    std::string tagAfter;
    bool sameInstance;
    Calls calls;
};

TEST_F(PushDeepLinksTest, OpenModuleByOpenModuleAndMenuState) {
    // Loyalty and invoices do not push out a module that is already open, while offers,
    // catalogues, working hours and promotions replace another one. A module asked for again is
    // kept. During a transition nothing changes, whatever is asked.
    const std::vector<ModuleRuleCase> cases = {
        {"from the menu", "", true, "LoyaltyModule", "loyalty_module", false, {}},
        {"from the menu, an unknown name", "", true, "ShopModule", "none", false, {}},
        {"loyalty while offers are open", "OffersModule", true, "LoyaltyModule", "offers_module", true, {}},
        {"invoices while loyalty is open", "LoyaltyModule", true, "InvoicesModule", "loyalty_module", true, {}},
        {"offers while offers are open", "OffersModule", true, "OffersModule", "offers_module", true, {}},
        {"offers while loyalty is open", "LoyaltyModule", true, "OffersModule", "offers_module", false, {}},
        {"catalogues while invoices are open", "InvoicesModule", true, "CatalogsModule", "catalogs_module", false, {}},
        {"working hours while offers are open", "OffersModule", true, "WorkingHoursModule", "working_hours_module",
         false, {}},
        {"promotions while catalogues are open", "CatalogsModule", true, "PromotionsModule", "promotions_module", false,
         {}},
        {"promotions while promotions are open", "PromotionsModule", true, "PromotionsModule", "promotions_module",
         true, {"promotions home"}},
        {"during the menu's transition", "OffersModule", false, "CatalogsModule", "offers_module", true, {}},
    };
    Start();
    for (const ModuleRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (app->CurrentModule()) app->CloseModule();
        driver->RunFor(1.0);
        Module* before = nullptr;
        if (!c.openBefore.empty()) {
            push->OpenModule(c.openBefore);
            // Leaving this out is what puts the next request in the middle of the transition.
            if (c.settled) driver->RunFor(1.0);
            before = app->CurrentModule();
            ASSERT_NE(before, nullptr);
        }
        targets->calls.clear();
        Module* given = push->OpenModule(c.asked);
        // The result is the module now open, not always the one asked for: loyalty asked for while
        // offers are open gives back the offers module. From the menu an unknown name gives null,
        // which matches no module being open.
        EXPECT_EQ(given, c.settled ? app->CurrentModule() : nullptr) << "none while the menu is still moving in";
        EXPECT_EQ(OpenTag(), c.tagAfter);
        if (before) {
            EXPECT_EQ(app->CurrentModule() == before, c.sameInstance);
        }
        EXPECT_EQ(targets->calls, c.calls);
        // Lets a module opened by this case finish moving in before the next case closes it.
        driver->RunFor(1.0);
    }
}

TEST_F(PushDeepLinksTest, OpenModuleWithTheMenuHiddenAndNothingOpenOpensNothing) {
    Start();
    // With the camera's object inactive the menu does not count as showing, and no module is open
    // either, so there is nowhere to open from.
    Menu()->menuCamera->Object()->SetActive(false);
    EXPECT_EQ(push->OpenModule("LoyaltyModule"), nullptr);
    EXPECT_TRUE(log.Contains("No Module currently open!"));
}

TEST_F(PushDeepLinksTest, BannerWaitsForTheNewModuleAndNotForAModuleThatNeverOpens) {
    Start();
    Module* catalogs = OpenSettled("CatalogsModule");
    ASSERT_NE(catalogs, nullptr);
    int ready = 0;
    // Subscribed once the catalogues module is ready, so the count starts at 0 and the first one
    // counted is the module opened by the second message.
    app->OnModuleReady.Subscribe(app, [&] { ++ready; });

    // Its module is open: at once, without reloading it.
    Deliver({{"OpenPromotionBanner", "4;CatalogsModule"}});
    // Looked at right after the one frame of Deliver, so a wait before the banner would fail here.
    // Id 4 is the first promotion, hence the 1.
    EXPECT_EQ(targets->calls, Calls{"banner catalogs_module 1"});
    EXPECT_EQ(app->CurrentModule(), catalogs);

    // Another module: that one closes, the banner comes a wait after the new one is ready.
    targets->calls.clear();
    Deliver({{"OpenPromotionBanner", "5;WorkingHoursModule"}});
    EXPECT_EQ(OpenTag(), "working_hours_module");
    ASSERT_TRUE(driver->RunUntil([&] { return ready == 1; }, 300));
    // The module is ready but the banner has not come, which shows that the wait starts only at
    // this point.
    EXPECT_TRUE(targets->calls.empty());
    double readyAt = Engine::Time::TimeSinceStart();
    ASSERT_TRUE(driver->RunUntil([&] { return !targets->calls.empty(); }, 300));
    // The call came in the frame just stepped, so the clock read now is the banner's own time,
    // 0.25 s after the module was ready.
    EXPECT_NEAR(Engine::Time::TimeSinceStart() - readyAt, 0.25, 0.05);
    EXPECT_EQ(targets->calls, Calls{"banner working_hours_module 2"});

    // A module that does not open leaves no handler behind for the next one.
    app->CloseModule();
    driver->RunFor(1.0);
    targets->calls.clear();
    Deliver({{"OpenPromotionBanner", "5;ShopModule"}});
    // Opening the catalogues module raises the ready event. That module has a promotion with id 5,
    // so a handler left from the message above would show its banner.
    OpenSettled("CatalogsModule");
    driver->RunFor(1.0);
    EXPECT_TRUE(targets->calls.empty());
}

TEST_F(PushDeepLinksTest, OpenMessageOpensTheInboxAndTheMessage) {
    server.SetJson("GET", MESSAGES_PATH, R"([{"Id": 3, "Subject": "Tri"}, {"Id": 4, "Subject": "Četiri"}])");
    Start();
    // Closing a module unloads the stored resources the inbox makes its rows from.
    OpenSettled("OffersModule");
    auto* inbox = windows->GetWindow<Orvalis::UI::Windows::InboxWindow>();
    auto* message = windows->GetWindow<Orvalis::UI::Windows::InboxMessageWindow>();
    ASSERT_NE(inbox, nullptr);
    ASSERT_NE(message, nullptr);
    // Taken after the start's own requests, so that a higher count later proves that opening the
    // message loaded the inbox again.
    int refreshes = MessageRequests();

    Deliver({{"OpenMessage", "4"}});
    // Checked one frame after the delivery, when the message window need not be open yet.
    EXPECT_EQ(app->CurrentModule(), nullptr) << "the open module closes first";
    bool messageOpened = driver->RunUntil([&] { return message->IsOpen(); }, 300);
    ASSERT_TRUE(messageOpened);
    EXPECT_TRUE(inbox->IsOpen());
    EXPECT_GT(MessageRequests(), refreshes);
    ASSERT_NE(message->Message(), nullptr);
    // Id 4 is the second entry, so simply taking the first message would fail.
    EXPECT_EQ(message->Message()->Id, 4);

    // An id that is not in the inbox, or not a number, leaves the inbox open with nothing selected.
    for (const char* value : {"9", "four"}) {
        SCOPED_TRACE(value);
        // Both windows may be open from the round before. They have to be closed first, or the
        // wait for the inbox would be over at once and prove nothing.
        windows->CloseAllOpenWindows();
        driver->RunFor(1.0);
        Deliver({{"OpenMessage", value}});
        ASSERT_TRUE(driver->RunUntil([&] { return inbox->IsOpen(); }, 300));
        // The inbox opens before a message would, so the second gives a wrong selection time to
        // show up.
        driver->RunFor(1.0);
        EXPECT_FALSE(message->IsOpen());
    }
}

TEST_F(PushDeepLinksTest, TheDebugOverrideClosesTheWindowsAndCarriesOutTheScenesKey) {
    Start();
    auto* window = windows->GetWindow<PushOtherWindow>();
    ASSERT_NE(window, nullptr);
    // Opened so that there is a window to close; without it the count of 0 below would hold
    // anyway.
    window->Open(true);
    push->_debugFCMPayloadKey = "OpenModule";
    push->_debugFCMPayloadValue = "LoyaltyModule";
    // Called directly, without a message or a frame in between: the windows are closed and the
    // module opened by the time it returns.
    push->FCMPayloadOverride();
    EXPECT_EQ(windows->OpenWindowsCount(), 0);
    EXPECT_EQ(OpenTag(), "loyalty_module");
    EXPECT_TRUE(log.Contains("Received notification payload key: OpenModule with value:LoyaltyModule"));
}

TEST(PushTextsTest, InsertSpaceBeforeUpperCase) {
    // An underscore goes before each capital except at the very start, and the capital is lowered.
    // This turns module names into tags, as with WorkingHoursModule. A digit starts no new word,
    // so "Module2Go" gives "module2_go", and text that is already a tag stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"WorkingHoursModule", "working_hours_module"},
        {"PromotionsModule", "promotions_module"},
        {"CatalogsModule", "catalogs_module"},
        {"loyaltyModule", "loyalty_module"},
        {"ABC", "a_b_c"},
        {"X", "x"},
        {"", ""},
        {"offers_module", "offers_module"},
        {"Module2Go", "module2_go"},
        {"\xC4\x8C" "asopis", "\xC4\x8C" "asopis"},  // bytes beyond ASCII pass unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirebaseCloudMessagingManagerSingleton::InsertSpaceBeforeUpperCase(c.first), c.second) << c.first;
}

TEST(PushTextsTest, WholeNumbers) {
    // Spaces and tabs around the number and one sign are accepted; anything else makes the whole
    // text invalid, so "7 8" is not read as 7. The largest int is 2147483647, and one more gives
    // no value instead of wrapping to a negative id.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"7", 7},           {" 7\t", 7},          {"+4", 4},       {"-3", -3},          {"0", 0},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt},
        {"7a", std::nullopt}, {"1.5", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
        {"+-1", std::nullopt}, {"7 8", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirebaseCloudMessagingManagerSingleton::ParseWholeNumber(c.first), c.second) << "'" << c.first << "'";
}

}  // namespace
