// The whole app against the demo backend: once push messaging is set up, a favourite catalogue
// retailer reaches the demo's push backend as custom user data, with the location service's
// country and city, and the device token stays out of the backend's log.
#include <gtest/gtest.h>

#include <string>

#include "AppReplay.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;
using Orvalis::User::CatalogsFavoritesManager;
using Orvalis::UserData::UserDataManagerSingleton;

class UserDataReplayTests : public Testing::AppReplay {
protected:
    int PostsWith(const std::string& text) {
        int count = 0;
        for (const std::string& line : server.LogLines())
            count += line.find("push post /push/userdata:") != std::string::npos && line.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(UserDataReplayTests, AFavouriteRetailerReachesThePushBackend) {
    Launch();
    ASSERT_TRUE(WaitFor([] { return UserDataManagerSingleton::Instance && CatalogsFavoritesManager::Instance &&
                                    FirebaseCloudMessagingManagerSingleton::Instance; },
                        10));
    // As the notification step of the onboarding does when it ends.
    FirebaseCloudMessagingManagerSingleton::Instance->InitializeCloudMessaging();
    ASSERT_TRUE(WaitFor([] { return !FirebaseCloudMessagingManagerSingleton::Instance->FirebaseDeviceToken().empty(); }, 10));
    CatalogsFavoritesManager::Instance->AddToFavorite(7);
    CatalogsFavoritesManager::Instance->AddToFavorite(12);
    ASSERT_TRUE(WaitFor([&] { return PostsWith("\"Favorite_Catalog_Retailers\":\"7;12\"") > 0; }, 20));
    WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 10);
    std::string token = FirebaseCloudMessagingManagerSingleton::Instance->FirebaseDeviceToken();
    server.Stop();
    for (const std::string& line : server.LogLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
