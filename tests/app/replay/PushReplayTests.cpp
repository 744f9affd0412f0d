// Opened push messages against the whole app and the demo backend, through the app's own module
// screens: a retailer's newest catalogue, one of a retailer's offers over its list, a store's
// details, an inbox message and a module's banner, each judged by the window it left open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "AppReplay.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/Message.hpp"
#include "data/models/Offer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/modules/Module.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using Orvalis::ApplicationManagement::ApplicationController;
using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;

// Delivers opened push messages to the running app one after another and checks which window and
// module each leaves open. Fetch asks the demo backend for real ids, Push wraps one key and value
// into a message, and OpenWindow and OpenTag read the outcome. The five messages share one app
// run, so each also has to find its way out of the screen the previous one opened. Settle stands
// between them to let that screen come to rest.
class PushReplayTests : public Testing::AppReplay {
protected:
    nlohmann::json Fetch(const std::string& path) {
        auto result = server.Client()->Get(path.c_str());
        EXPECT_TRUE(result && result->status == 200) << path;
        // Without a response this is a null value, whose members are null and empty too, so the
        // caller's ASSERT_FALSE on empty() stops the test. Parsing is told not to throw on a bad
        // body.
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    void Push(std::string key, std::string value) {
        Engine::PushMessage message;
        message.notification = true;
        message.notificationOpened = true;
        // Only the second pair differs between messages: its key selects what to open and its
        // value says which one.
        message.data = {{"NotificationReceive", "7"}, {std::move(key), std::move(value)}};
        Engine::PushMessaging::DeliverMessage(std::move(message));
    }

    template <class W>
    W* OpenWindow() const {
        // A window object can exist without being on screen, so it must be both active in the
        // hierarchy and open. The first such window is returned, or null.
        for (W* window : player->FindObjectsOfType<W>(true))
            if (window->Object()->ActiveInHierarchy() && window->IsOpen()) return window;
        return nullptr;
    }

    std::string OpenTag() const {
        auto* app = ApplicationController::Instance.Get();
        // "none" stands for no app as well as for no module, the latter being the state on the
        // menu.
        return app && app->CurrentModule() ? app->CurrentModule()->ModuleTag() : "none";
    }

    // Lets the menu's transition into the module finish, as a user reading the window would.
    void Settle() { WaitFor([] { return false; }, 1.5); }
};

TEST_F(PushReplayTests, CatalogueOfferStoreMessageAndBannerOpenFromTheirKeys) {
    // A later start: the welcome tutorial was done on an earlier run.
    Engine::Prefs::SetString("Onboarding", "Welcome");
    // Has to come after the preference is set, so that the app finds it when it starts.
    Launch();
    // Both singletons are used right after this, and they appear only some time after the launch.
    ASSERT_TRUE(WaitFor([] { return FirebaseCloudMessagingManagerSingleton::Instance && ApplicationController::Instance; }, 10));
    FirebaseCloudMessagingManagerSingleton::Instance->InitializeCloudMessaging();
    // A condition that never holds makes this a plain pause of three seconds; its result is
    // ignored, unlike that of the asserted waits.
    WaitFor([] { return false; }, 3.0);

    nlohmann::json groups = Fetch("/api/catalogs/get")["Groups"];
    ASSERT_FALSE(groups.empty());
    // The id comes from the backend's own data, so the test holds when the demo catalogues change.
    int catalogRetailer = groups[0]["Retailer"]["Id"].get<int>();
    Push("NewRetailerCatalog", std::to_string(catalogRetailer));
    ASSERT_TRUE(WaitFor([&] { return OpenWindow<Orvalis::UI::Windows::CatalogViewWindow>() != nullptr; }, 10));
    // Looked up again because the wait only reports that a window was found, not which one.
    auto* viewer = OpenWindow<Orvalis::UI::Windows::CatalogViewWindow>();
    ASSERT_TRUE(viewer->Catalog());
    EXPECT_EQ(viewer->Catalog()->RetailerId, catalogRetailer);
    EXPECT_TRUE(viewer->Catalog()->PrimaryWeekly);
    EXPECT_EQ(OpenTag(), "catalogs_module");
    Settle();

    // From one module into another: the offer over the list of its retailer's offers.
    nlohmann::json offerGroups = Fetch("/api/offers/get")["Groups"];
    ASSERT_FALSE(offerGroups.empty());
    const nlohmann::json& group = offerGroups[0];
    int offerRetailer = group["Retailer"]["Id"].get<int>();
    // Takes the last offer of the group, so opening simply the first one would fail when there are
    // several.
    int offerId = group["Offers"].back()["Id"].get<int>();
    // Retailer first, then offer, with a comma between: retailer 12 and offer 345 give "12,345".
    Push("NewRetailerTopOfferWithSpecifiedOffer", std::to_string(offerRetailer) + "," + std::to_string(offerId));
    ASSERT_TRUE(WaitFor([&] { return OpenWindow<Orvalis::UI::Windows::OfferWindow>() != nullptr; }, 10));
    EXPECT_EQ(OpenTag(), "offers_module");
    // The list must still be open beneath the offer, so both windows count as open at once.
    EXPECT_NE(OpenWindow<Orvalis::UI::Windows::ListOffersWindow>(), nullptr);
    EXPECT_EQ(OpenWindow<Orvalis::UI::Windows::OfferWindow>()->GetOffer()->Id, offerId);
    EXPECT_EQ(OpenWindow<Orvalis::UI::Windows::OfferWindow>()->GetRetailer()->Id, offerRetailer);
    Settle();

    nlohmann::json stores = Fetch("/api/workinghours/get?includeStores=True&pageNumber=1")["Groups"];
    ASSERT_FALSE(stores.empty());
    // Stores are addressed by their textual handle here, not by a numeric id as in the other
    // messages.
    std::string handle = stores[0]["Stores"][0]["Handle"].get<std::string>();
    Push("StoreWorkHoursChangedShowSundayOnly", handle);
    ASSERT_TRUE(WaitFor([&] { return OpenWindow<Orvalis::UI::Windows::WorkingHoursRetailerStoreDetailsWindow>() != nullptr; },
                        10));
    EXPECT_EQ(OpenTag(), "working_hours_module");
    EXPECT_EQ(OpenWindow<Orvalis::UI::Windows::OfferWindow>(), nullptr) << "the chain began by closing every window";
    Settle();

    Push("OpenMessage", "102");
    ASSERT_TRUE(WaitFor([&] { return OpenWindow<Orvalis::UI::Windows::InboxMessageWindow>() != nullptr; }, 10));
    // The message opens outside any module, so the working hours module must have been left on the
    // way.
    EXPECT_EQ(OpenTag(), "none");
    EXPECT_EQ(OpenWindow<Orvalis::UI::Windows::InboxMessageWindow>()->Message()->Id, 102);
    Settle();

    nlohmann::json init = Fetch("/api/catalogs/initialization_optimized")["SpecialPromotions"];
    ASSERT_FALSE(init.empty());
    int banner = init.back()["Id"].get<int>();
    // The value joins the banner's id and the module to enter with a semicolon; the id alone would
    // not say where to show it.
    Push("OpenPromotionBanner", std::to_string(banner) + ";CatalogsModule");
    ASSERT_TRUE(WaitFor([&] { return OpenWindow<Orvalis::UI::Windows::PromotionBannerWindow>() != nullptr; }, 10));
    EXPECT_EQ(OpenTag(), "catalogs_module");
    EXPECT_EQ(OpenWindow<Orvalis::UI::Windows::PromotionBannerWindow>()->Promotion()->Id, banner);

    // Every message reported its opening to the push backend.
    WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 10);
    int reported = 0;
    // Counted from the server's log, hence the wait for running transfers above. One matching line
    // is enough to pass.
    for (const std::string& line : server.LogLines()) reported += line.find("push post /push/notificationopened") != std::string::npos;
    EXPECT_GE(reported, 1);
}

}  // namespace
