// The user-data services the shell and the modules call: push-message start-up, the location
// service's start, the custom user data, and the inbox state in the settings file.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "support/PlayerFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/location/UserDataLocationServiceController.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/notifications/NotificationsManager.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;
using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;
using Orvalis::User::ApplicationFavoritesManager;
using Orvalis::User::MessageState;
using Orvalis::UserData::UserDataLocationServiceController;
using Orvalis::UserData::UserDataManagerSingleton;

using Request = std::pair<SlideGalleryType, std::optional<SlideGalleryModuleType>>;

// The notification flag is set on each message built here, so the tests vary just the opened flag
// and the data, which is empty unless given.
Engine::PushMessage Pushed(bool opened, std::vector<std::pair<std::string, std::string>> data = {}) {
    Engine::PushMessage message;
    message.notification = true;
    message.notificationOpened = opened;
    message.data = std::move(data);
    return message;
}

// Records the gallery requests that come out of the onboarding manager's event, so a test can call
// the push and location components and compare what they asked for. The list is not cleared during
// a test: an expectation covers all requests since the constructor ran.
class UserDataServicesTest : public Testing::PlayerFixture {
protected:
    UserDataServicesTest() {
        Engine::SettingsStore::Default().Invalidate();
        auto* manager = MakeObject("Onboarding")->AddComponent<OnboardingManagerSingleton>();
        // Only its request event is wanted: a started manager asks for galleries of its own.
        manager->SetEnabled(false);
        manager->OnboardingRequestEvent.Subscribe(
            manager, [this](SlideGalleryType type, std::optional<SlideGalleryModuleType> module) {
                requests.emplace_back(type, module);
            });
    }
    std::vector<Request> requests;
};

// The same call is made twice on one component and just the stored preference changes in between,
// so the second result can come from nothing else.
TEST_F(UserDataServicesTest, PushMessagingStartsOnlyAfterTheNotificationStepWasPassed) {
    auto* push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
    push->PostFCMInitialize();
    EXPECT_FALSE(push->IsSetUp());
    Engine::Prefs::SetInt(FirebaseCloudMessagingManagerSingleton::NOTIFICATION_PERMISSION_PASS_KEY, 1);
    push->PostFCMInitialize();
    EXPECT_TRUE(push->IsSetUp());
    EXPECT_TRUE(Engine::PushMessaging::TokenRegistrationOnInitEnabled());
}

TEST_F(UserDataServicesTest, CloudMessagingTakesTheCachedTokenAndKeepsNewOnes) {
    Engine::Prefs::SetString("UserDeviceFirebaseToken", "cached-token");
    auto* push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
    // The preference was written before the component existed, yet the token is still empty: it is
    // read by InitializeCloudMessaging, not on creation.
    EXPECT_EQ(push->FirebaseDeviceToken(), "");
    push->InitializeCloudMessaging();
    EXPECT_EQ(push->FirebaseDeviceToken(), "cached-token");
    Engine::PushMessaging::DeliverToken("new-token");
    // Two driver steps run before the result is checked, so the test does not require the handler
    // to run inside DeliverToken.
    driver->Step(2);
    EXPECT_EQ(push->FirebaseDeviceToken(), "new-token");
    EXPECT_EQ(Engine::Prefs::GetString("UserDeviceFirebaseToken"), "new-token");
}

TEST_F(UserDataServicesTest, CloudMessagingRunsOncePerRun) {
    auto* push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
    push->InitializeCloudMessaging();
    push->InitializeCloudMessaging();
    // A second set of handlers would turn this one message into two requests. The value x does not
    // end up in the request, which names the gallery and no module.
    Engine::PushMessaging::DeliverMessage(Pushed(true, {{"NotificationOnboarding", "x"}}));
    driver->Step(2);
    EXPECT_EQ(requests, (std::vector<Request>{{SlideGalleryType::NotificationOnboarding, std::nullopt}}))
        << "one set of handlers";
}

TEST_F(UserDataServicesTest, OnlyOpenedMessagesCarryOutTheirKeys) {
    auto* push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
    push->InitializeCloudMessaging();
    // Two messages that must not act, each for a different reason: the first has a key but was not
    // opened, the second was opened but has no data.
    Engine::PushMessaging::DeliverMessage(Pushed(false, {{"NotificationOnboarding", ""}}));
    Engine::PushMessaging::DeliverMessage(Pushed(true));
    driver->Step(2);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(log.Contains("Message has data: False/0"));
    Engine::PushMessaging::DeliverMessage(Pushed(true, {{"OpenModule", "OffersModule"}}));
    driver->Step(2);
    EXPECT_TRUE(log.Contains("Received notification payload key: OpenModule with value:OffersModule"));
}

// IsServiceStarted and MapInitialized are separate: a call under an inactive parent sets the first
// and not the second. Since a started service ignores later calls, making the parent active
// afterwards does not bring the map up.
TEST_F(UserDataServicesTest, LocationServiceStartsOncePerRunAlsoWhenTheFirstCallFoundItInactive) {
    auto* parent = MakeObject("Parent");
    auto* location = MakeObject("Location", parent)->AddComponent<UserDataLocationServiceController>();
    auto* mapRoot = MakeObject("Map", parent);
    mapRoot->SetActive(false);
    location->mapsRootGO = mapRoot;
    parent->SetActive(false);
    location->InitializeLocationService();
    EXPECT_TRUE(location->IsServiceStarted());
    parent->SetActive(true);
    location->InitializeLocationService();
    EXPECT_FALSE(location->MapInitialized()) << "the start was used up while inactive";
    EXPECT_FALSE(mapRoot->ActiveSelf());

    // The used-up start belongs to the first component: a new one under no parent starts in full.
    auto* again = MakeObject("Location")->AddComponent<UserDataLocationServiceController>();
    auto* maps = MakeObject("Maps");
    maps->SetActive(false);
    again->mapsRootGO = maps;
    again->InitializeLocationService();
    EXPECT_TRUE(again->MapInitialized());
    EXPECT_TRUE(maps->ActiveSelf());
    // No key was set on either component, but the count is 1: the inactive start gave no warning,
    // and the repeated call below adds none.
    EXPECT_EQ(log.Count("Missing Google API Key", Engine::LogLevel::Warning), 1);
    again->InitializeLocationService();
    EXPECT_EQ(log.Count("Missing Google API Key", Engine::LogLevel::Warning), 1);
}

TEST_F(UserDataServicesTest, LocationServiceSources) {
    struct Case {
        bool ip;
        bool map;
        bool mapInitialized;
    };
    // With both sources enabled the IP source wins and the map stays uninitialized. With neither,
    // the service still counts as started. Each pass makes a new component, since a started one
    // would ignore the call.
    for (Case c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.ip << c.map);
        auto* location = MakeObject("Location")->AddComponent<UserDataLocationServiceController>();
        location->enableIPLocationService = c.ip;
        location->enableGoogleMapsLocationService = c.map;
        location->googleApiKey = "key";
        location->InitializeLocationService();
        EXPECT_TRUE(location->IsServiceStarted());
        EXPECT_EQ(location->MapInitialized(), c.mapInitialized);
    }
    EXPECT_FALSE(log.Contains("Missing Google API Key"));
}

TEST_F(UserDataServicesTest, ModuleViewsAskForTheLocationGallery) {
    auto* location = MakeObject("Location")->AddComponent<UserDataLocationServiceController>();
    // Three tags go in and two requests are expected: the offers view asks for nothing. The
    // location service is not started here, so the requests do not depend on it.
    for (const char* tag : {"working_hours_module_home_view", "promotions_module_home_view", "offers_module_home_view"})
        location->OnModuleViewOpened(tag);
    EXPECT_EQ(requests, (std::vector<Request>{{SlideGalleryType::LocationPermission, SlideGalleryModuleType::WorkingHoursModule},
                                              {SlideGalleryType::LocationPermission, SlideGalleryModuleType::PromotionsModule}}));
}

TEST_F(UserDataServicesTest, ShoppingListTagsAreStoredWhenTheyChange) {
    auto* manager = MakeObject("UserData")->AddComponent<UserDataManagerSingleton>();
    driver->Step();
    struct Case {
        std::vector<std::string> tags;
        std::string stored;
    };
    // The cases run in order on one manager. An empty list is stored as the word null. The second
    // drops the empty tag and lower-cases the rest, Č included, so lowering ASCII letters alone
    // would not do. The third differs in case alone and gives the same stored text.
    Case cases[] = {
        {{}, "null"},
        {{"Kruh", "", "MLIJEKO", "Čokolada"}, "kruh;mlijeko;čokolada"},
        {{"kruh", "Mlijeko", "čokolada"}, "kruh;mlijeko;čokolada"},
    };
    for (const Case& c : cases) {
        manager->PromoShoppingListViewTagsChanged(c.tags, ";");
        EXPECT_EQ(manager->CustomUserData().at("Shopping_List_Tags"), c.stored);
    }
}

class InboxStateTest : public UserDataServicesTest {
protected:
    ApplicationFavoritesManager* MakeManager() {
        auto* manager = MakeObject("Settings")->AddComponent<ApplicationFavoritesManager>();
        manager->Initialize();
        return manager;
    }
};

TEST_F(InboxStateTest, StatesAndReceivedIdsRoundTripThroughTheSettingsFile) {
    ApplicationFavoritesManager* manager = MakeManager();
    EXPECT_EQ(ApplicationFavoritesManager::Instance.Get(), manager);
    // Nothing has been saved in this test yet: missing keys count as a successful load and leave
    // the map empty.
    EXPECT_TRUE(manager->OnLoadUserSettings());
    EXPECT_TRUE(manager->MessageStates.empty());
    manager->MessageStates[5] = MessageState(5, true, false);
    manager->SetReceivedMessagesIDList({5, 9});
    EXPECT_TRUE(manager->OnSaveUserSettings());

    // Drops what the store holds in memory, so that the second manager gets its values from the
    // file.
    Engine::SettingsStore::Default().Invalidate();
    ApplicationFavoritesManager* again = MakeManager();
    EXPECT_TRUE(again->OnLoadUserSettings());
    EXPECT_EQ(again->MessageStates.at(5), MessageState(5, true, false));
    EXPECT_EQ(again->ReceivedMessagesIDList(), (std::vector<int>{5, 9}));
}

TEST_F(InboxStateTest, AnUnreadableKeyIsLeftInTheFileAsItIs) {
    // A string under the key of the state map cannot be read as a map, while the other key holds a
    // proper list.
    Orvalis::User::UserSettingsController::Save("messageStates", std::string("written by a later version"));
    Orvalis::User::UserSettingsController::Save("receivedMessagesIDList", std::vector<int>{3});
    ApplicationFavoritesManager* manager = MakeManager();
    EXPECT_FALSE(manager->OnLoadUserSettings());
    EXPECT_TRUE(log.Contains("ApplicationFavoritesManager: ", Engine::LogLevel::Error));
    // Saving still succeeds but must skip the unreadable key, or the empty map would replace its
    // content. The list has to come back as {3}: one bad key does not cost the other its value.
    EXPECT_TRUE(manager->OnSaveUserSettings());
    EXPECT_EQ(Orvalis::User::UserSettingsController::Load<std::string>("messageStates", ""), "written by a later version");
    EXPECT_EQ(Orvalis::User::UserSettingsController::Load("receivedMessagesIDList", std::vector<int>{}),
              (std::vector<int>{3}));
}

TEST_F(InboxStateTest, NotificationsManagerStoresNothing) {
    auto* notifications = MakeObject("Settings")->AddComponent<Orvalis::User::Management::Notifications::NotificationsManager>();
    notifications->Initialize();
    EXPECT_EQ(Orvalis::User::Management::Notifications::NotificationsManager::Instance.Get(), notifications);
    // Both calls return false and no file appears: a manager with nothing to store must not create
    // one.
    EXPECT_FALSE(notifications->OnSaveUserSettings());
    EXPECT_FALSE(notifications->OnLoadUserSettings());
    EXPECT_FALSE(Engine::SettingsStore::Default().FileExists());
}

}  // namespace
