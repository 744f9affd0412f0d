// The custom user data: the join rule, which keys go out and when, the push token, failed
// posts retried with a doubling wait, favourites lists re-read at focus gain, the debug user
// type and the opened-notification posts, all against a loopback push backend.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Prefs.hpp"
#include "engine/device/PushMessaging.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"
#include "userdata/manager/Constants.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;
using Orvalis::UserData::CustomUserDataSource;
using Orvalis::UserData::UserDataManagerSingleton;
using Json = nlohmann::json;

// These are the paths as the server sees them, with a leading slash. Start gives the manager the
// same routes without it, so both spellings have to change together.
constexpr const char* USER_DATA = "/push/userdata";
constexpr const char* OPENED = "/push/opened";

// A favourites list in the shape of the modules' managers.
struct FakeFavorites {
    bool exists = true;
    std::vector<int> ids;
    Engine::Event<int> OnAdded, OnRemoved;
    // The id is stored before the event is raised, because the subscriber re-reads the whole list:
    // with 3 and 17 held, adding 5 must already read as "3;17;5".
    void Add(int id) {
        ids.push_back(id);
        OnAdded.Raise(id);
    }
    // Raises OnRemoved once with 0, however many ids went. Subscribers here ignore the number and
    // read the list again.
    void Clear() {
        ids.clear();
        OnRemoved.Raise(0);
    }
};

// Gives each test a backend that accepts both kinds of post and an empty set of sources. A test
// calls WithToken and Start in the order its case needs: the token first where posts should flow,
// Start alone where they must be held back.
class UserDataManagerTest : public Testing::PlayerFixture {
protected:
    UserDataManagerTest() {
        server.SetJson("POST", USER_DATA, R"({"status":200})");
        server.SetJson("POST", OPENED, R"({"status":200})");
        // Sources are registered through static methods, not on a manager object, so what one test
        // adds would still be there for the next. They are cleared on the way in and on the way
        // out.
        UserDataManagerSingleton::ClearSources();
    }
    ~UserDataManagerTest() override { UserDataManagerSingleton::ClearSources(); }

    // Stores the token as a preference first and only then sets up messaging. It may also be
    // called after Start, which is how a token that becomes known late is played out.
    void WithToken(const std::string& token = "device-token") {
        Engine::Prefs::SetString("UserDeviceFirebaseToken", token);
        push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
        push->InitializeCloudMessaging();
    }
    // The routes and the debug switch are filled in between AddComponent and the first Step, so
    // they are in place before the manager gets a frame.
    UserDataManagerSingleton* Start(bool debugBuild = false) {
        manager = MakeObject("UserData")->AddComponent<UserDataManagerSingleton>();
        manager->_fcmBackendURL = server.BaseUrl();
        manager->_userDataChangeRoute = "push/userdata";
        manager->_userNotificationOpenRoute = "push/opened";
        manager->_debugBuild = debugBuild;
        driver->Step();
        return manager;
    }
    std::vector<Json> Posts(const char* path = USER_DATA) const {
        std::vector<Json> out;
        for (const auto& request : server.RequestsTo("POST", path)) out.push_back(Json::parse(request.body));
        return out;
    }
    // Steps until the backend has `count` posts; the virtual time of each arrival is kept.
    bool WaitForPosts(std::size_t count, double seconds, const char* path = USER_DATA) {
        // The limit is a number of steps, 60 for each second asked, so 5 gives 300. With longer
        // frames the same limit covers more virtual time.
        return driver->RunUntil(
            [&] {
                // Posts that came in between two looks get the same time. The list is shared by
                // all paths, so a test that measures intervals should wait on one path only.
                std::size_t now = server.RequestsTo("POST", path).size();
                while (arrivals.size() < now) arrivals.push_back(player->RealtimeSinceStartup());
                return now >= count;
            },
            static_cast<int>(seconds * 60));
    }

    Testing::TestServer server;
    // Null until WithToken has run, just as manager is null until Start has.
    FirebaseCloudMessagingManagerSingleton* push = nullptr;
    UserDataManagerSingleton* manager = nullptr;
    std::vector<double> arrivals;
};

}  // namespace

TEST(UserDataJoinRuleTest, EntriesJoinWithTheSeparatorAfterEveryEntryButTheLast) {
    EXPECT_EQ(UserDataManagerSingleton::IntListToString({3, 17}, ";"), "3;17");
    EXPECT_EQ(UserDataManagerSingleton::IntListToString({}, ";"), "null");
    // An empty first entry leaves no separator behind, but an empty last one does: {"", "a"} gives
    // "a" and {"a", ""} gives "a;". Only a list without entries gives "null"; one empty entry
    // gives an empty text.
    struct Case {
        std::vector<std::string> texts;
        std::string joined;
    } cases[] = {{{}, "null"}, {{"", "a"}, "a"}, {{"a", ""}, "a;"}, {{"a", "b", "c"}, "a;b;c"}, {{""}, ""}};
    for (const Case& c : cases) EXPECT_EQ(UserDataManagerSingleton::StringListToString(c.texts, ";"), c.joined);
}

TEST_F(UserDataManagerTest, AFreshInstallPostsTheDefaultShoppingListOnceAndNothingStillAtNull) {
    WithToken();
    Start();
    manager->SetCustomUserData("Geolocation_Country", "Croatia");
    ASSERT_TRUE(WaitForPosts(1, 5));
    Json post = Posts().at(0);
    EXPECT_EQ(post["DeviceToken"], push->FirebaseDeviceToken());
    EXPECT_FALSE(push->FirebaseDeviceToken().empty());
    // The whole object is compared, so a key that went out while still at "null" would fail here.
    EXPECT_EQ(post["UserCustomData"], Json({{"Geolocation_Country", "Croatia"}, {"Shopping_List_Tags", "kruh;mlijeko;ulje"}}));
    EXPECT_EQ(post["UserGeolocation_Lat"], 0);
    EXPECT_EQ(post["UserGeolocation_Lon"], 0);
    // Twelve seconds is several times the 3.1 s between the repeated posts of a debug build, so a
    // second post would have had time to come.
    driver->RunFor(12);
    EXPECT_EQ(Posts().size(), 1u) << "the user type stays \"null\" and is never sent";
    EXPECT_EQ(Engine::Prefs::GetString("Shopping_List_Tags"), "kruh;mlijeko;ulje");
    EXPECT_FALSE(Engine::Prefs::HasKey("User_Type"));
}

TEST_F(UserDataManagerTest, OnlyTheElevenKeysAreStoredAndAnUnchangedValueSendsNothing) {
    WithToken();
    // A stored value counts as already sent. Storing the default list keeps it out of the post,
    // and the body then holds only what the test changes.
    Engine::Prefs::SetString("Shopping_List_Tags", "kruh;mlijeko;ulje");
    Start();
    manager->SetCustomUserData("Favourite_Colour", "green");
    // A key outside the fixed set reads back as an empty text, not as "null", and does not grow
    // the set.
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Favourite_Colour"), "");
    EXPECT_EQ(manager->CustomUserData().size(), 11u);
    // The name is at "null" already, so this is no change and no send begins.
    manager->SetCustomUserData("Username", "null");
    EXPECT_FALSE(manager->IsSending());
    // Tags are lowered, letters beyond ASCII included, and empty ones are dropped before joining,
    // so four entries give three tags.
    manager->PromoShoppingListViewTagsChanged({"Kruh", "", "MLIJEKO", "Čokolada"}, ";");
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Shopping_List_Tags"), "kruh;mlijeko;čokolada");
    ASSERT_TRUE(WaitForPosts(1, 5));
    EXPECT_EQ(Posts().at(0)["UserCustomData"], Json({{"Shopping_List_Tags", "kruh;mlijeko;čokolada"}}));
}

TEST_F(UserDataManagerTest, WithoutATokenNothingIsPostedOrRecordedUntilOneIsKnown) {
    Start();
    manager->SetCustomUserData("Geolocation_Country", "Croatia");
    driver->RunFor(8);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_FALSE(Engine::Prefs::HasKey("Geolocation_Country"));
    WithToken("late-token");
    // The country set before there was a token is still pending, so one post carries it together
    // with this city and the default list.
    manager->SetCustomUserData("Geolocation_City", "Zagreb");
    ASSERT_TRUE(WaitForPosts(1, 5));
    EXPECT_EQ(Posts().at(0)["UserCustomData"],
              Json({{"Geolocation_City", "Zagreb"}, {"Geolocation_Country", "Croatia"}, {"Shopping_List_Tags", "kruh;mlijeko;ulje"}}));
}

TEST_F(UserDataManagerTest, AFailedPostIsNotRecordedAndIsRetriedWithADoublingWait) {
    WithToken();
    server.SetText("POST", USER_DATA, "down", 503);
    Start();
    manager->SetCustomUserData("Geolocation_City", "Zagreb");
    ASSERT_TRUE(WaitForPosts(4, 60));
    // A value is recorded only once a post succeeded; after four failures the preference must
    // still be absent.
    EXPECT_FALSE(Engine::Prefs::HasKey("Shopping_List_Tags"));
    // Each wait, plus the 0.1 s restart, is twice the one before: 3, 6, 12 s. An arrival is
    // seen a few frames late on a busy machine, never early.
    ASSERT_GE(arrivals.size(), 4u);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 3.1, 1);
    EXPECT_NEAR(arrivals[2] - arrivals[1], 6.1, 1);
    EXPECT_NEAR(arrivals[3] - arrivals[2], 12.1, 1);
    server.SetJson("POST", USER_DATA, R"({"status":200})");
    // The next wait is 24 s, so a limit of 30 is enough for the fifth post.
    ASSERT_TRUE(WaitForPosts(5, 30));
    // The server counts a request when it arrives, before the manager has dealt with the answer.
    // The extra second lets the success be recorded and the wait go back to 0.
    driver->RunFor(1);
    EXPECT_EQ(Engine::Prefs::GetString("Shopping_List_Tags"), "kruh;mlijeko;ulje");
    EXPECT_EQ(manager->RetryInterval(), 0);
    driver->RunFor(30);
    EXPECT_EQ(Posts().size(), 5u);
}

TEST_F(UserDataManagerTest, TheWaitStopsDoublingAtFiveMinutes) {
    WithToken();
    // The connection drops without any HTTP status, which has to count as a failure just like the
    // 503.
    server.SetFault("POST", USER_DATA, Testing::ServerFault::CloseConnection);
    Start();
    manager->SetCustomUserData("Geolocation_City", "Zagreb");
    // The waits add up to 3+6+12+24+48+96+192+300 = 681 s, so half-second frames keep the number
    // of steps low. The eighth wait, between the last two of the nine posts, is the first one held
    // at the limit.
    driver->SetFrameLength(0.5);
    ASSERT_TRUE(WaitForPosts(9, 3600));
    EXPECT_EQ(manager->RetryInterval(), 300);
    // Not the 384 s the next doubling would give; arrivals are seen a few frames late.
    EXPECT_NEAR(arrivals[8] - arrivals[7], 300.1, 20);
}

TEST_F(UserDataManagerTest, FavouritesAreReadAtStartFollowedAndReReadWhenFocusReturns) {
    FakeFavorites favorites;
    favorites.ids = {3, 17};
    CustomUserDataSource source;
    source.key = "Favorite_Catalog_Retailers";
    source.exists = [&] { return favorites.exists; };
    source.read = [&] { return UserDataManagerSingleton::IntListToString(favorites.ids, ";"); };
    source.attach = [&](std::function<void()> changed) {
        return std::vector<Engine::Connection>{favorites.OnAdded.Subscribe([changed](int) { changed(); }),
                                               favorites.OnRemoved.Subscribe([changed](int) { changed(); })};
    };
    // Relies on attach returning its connections in this order: the added event at 0, the removed
    // one at 1.
    source.detach = [&](const std::vector<Engine::Connection>& c) {
        favorites.OnAdded.Unsubscribe(c[0]);
        favorites.OnRemoved.Unsubscribe(c[1]);
    };
    // Added before Start because the manager reads its sources at start. There is no token, so the
    // test looks at the current value and not at posts.
    UserDataManagerSingleton::AddSource(source);
    Start();
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Favorite_Catalog_Retailers"), "3;17");
    favorites.Add(5);
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Favorite_Catalog_Retailers"), "3;17;5");

    // The pause drops the subscriptions, so clearing the list goes unnoticed until focus returns
    // and the source is read again.
    player->Pause(true);
    favorites.Clear();
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Favorite_Catalog_Retailers"), "3;17;5") << "detached";
    player->Pause(false);
    EXPECT_EQ(manager->GetCurrentCustomUserDataValue("Favorite_Catalog_Retailers"), "null") << "re-read at focus gain";
}

TEST_F(UserDataManagerTest, AListThatBecomesEmptyIsSentAsNullOnlyAfterAValueWasSent) {
    WithToken();
    Engine::Prefs::SetString("Shopping_List_Tags", "kruh;mlijeko;ulje");
    Start();
    // An empty list joins to "null". That differs from the stored value, so it has to be sent to
    // replace it.
    manager->PromoShoppingListViewTagsChanged({}, ";");
    ASSERT_TRUE(WaitForPosts(1, 5));
    EXPECT_EQ(Posts().at(0)["UserCustomData"], Json({{"Shopping_List_Tags", "null"}}));
    // A key never sent and back at "null" has nothing to say.
    manager->SetCustomUserData("Geolocation_City", "Split");
    // No frame runs between the two changes, so the city is back where it began before a post
    // could leave.
    manager->SetCustomUserData("Geolocation_City", "null");
    driver->RunFor(8);
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(UserDataManagerTest, ADebugBuildPostsItsUserTypeForEver) {
    WithToken();
    Engine::Prefs::SetString("Shopping_List_Tags", "kruh;mlijeko;ulje");
    Start(true);
    ASSERT_TRUE(WaitForPosts(4, 20));
    // Other keys stop going out once a post succeeded; the debug type is in each of these posts
    // although the backend accepted them.
    for (const Json& post : Posts()) EXPECT_EQ(post["UserCustomData"]["User_Type"], "debug");
    EXPECT_NEAR(arrivals[3] - arrivals[2], 3.1, 1);
}

TEST_F(UserDataManagerTest, CoordinatesGoOutAsTheNumbersGiven) {
    WithToken();
    Start();
    manager->SetGeolocation(45.815f, 15.9819f);
    manager->SetCustomUserData("Geolocation_Lat", "45.815");
    ASSERT_TRUE(WaitForPosts(1, 5));
    std::string body = server.RequestsTo("POST", USER_DATA).at(0).body;
    // The raw text is searched because a float widened to double would show as about 45.8149986.
    // The closing brace also pins the coordinates to the end of the object.
    EXPECT_NE(body.find("\"UserGeolocation_Lat\":45.815,\"UserGeolocation_Lon\":15.9819}"), std::string::npos) << body;
}

TEST_F(UserDataManagerTest, EveryOpenedNotificationPostCarriesAllIdsOfTheRun) {
    WithToken();
    Engine::Prefs::SetString("Shopping_List_Tags", "kruh;mlijeko;ulje");
    Start();
    manager->NotificationOpened("7");
    manager->NotificationOpened("7");
    manager->NotificationOpened("9");
    ASSERT_TRUE(WaitForPosts(1, 5, OPENED));
    driver->RunFor(1);
    // Three calls before the next frame make one post, and the repeated 7 is listed once.
    EXPECT_EQ(Posts(OPENED), (std::vector<Json>{Json::array({"NotificationId_7", "NotificationId_9"})}));
    manager->NotificationOpened("11");
    ASSERT_TRUE(WaitForPosts(2, 5, OPENED));
    EXPECT_EQ(Posts(OPENED).at(1), Json::array({"NotificationId_7", "NotificationId_9", "NotificationId_11"}));
}

TEST(UserDataCertificateTest, OnlyTheConfiguredPublicKeyIsAccepted) {
    const std::string pin = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    UserDataManagerSingleton::AcceptAllCertificatesSignedWithASpecificKeyHandler handler(
        "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
    Engine::CertInfo info;
    info.publicKeySha256 = pin;
    EXPECT_TRUE(handler.ValidateCertificate(info));
    // Only the first byte differs, so a comparison that skipped the start would be caught.
    info.publicKeySha256 = "ff" + pin.substr(2);
    EXPECT_FALSE(handler.ValidateCertificate(info));
    UserDataManagerSingleton::AcceptAllCertificatesSignedWithASpecificKeyHandler unset("");
    info.publicKeySha256 = "";
    EXPECT_FALSE(unset.ValidateCertificate(info));
}
