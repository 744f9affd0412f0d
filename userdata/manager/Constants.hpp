#pragma once
// The custom user data's keys with their defaults, the push data keys of the user data, the
// push token's local-preferences key and the two coordinate keys the rest of the app reads.
#include <string>
#include <utility>
#include <vector>

namespace Orvalis::UserData {

class Constants {
public:
    static constexpr const char* PP_CUSTOM_USER_DATA_FIREBASE_DEVICE_TOKEN_KEY = "UserDeviceFirebaseToken";
    static constexpr double CUSTOM_USER_DATA_SEND_INTERVAL = 3.0;
    static constexpr double NOTIFICATION_ANALYTICS_DATA_SEND_DELAY = 0.15;
    // The longest wait between retries of a post that failed.
    static constexpr double CUSTOM_USER_DATA_MAX_RETRY_INTERVAL = 300.0;
    static constexpr const char* CUSTOM_USER_DATA_DEFAULT_VALUE = "null";
    static constexpr const char* CUSTOM_USER_DATA_DEFAULT_SHOPPING_LIST = "kruh;mlijeko;ulje";
    static constexpr const char* CUSTOM_USER_DATA_USERTYPE_DEBUG = "debug";
    static constexpr const char* NOTIFICATION_ANALYTICS_NOTIFICATION_ID_PREFIX = "NotificationId_";

    static constexpr const char* CUSTOM_USER_DATA_USERNAME_KEY = "Username";
    static constexpr const char* CUSTOM_USER_DATA_GEOLOCATION_COUNTRY_KEY = "Geolocation_Country";
    static constexpr const char* CUSTOM_USER_DATA_GEOLOCATION_CITY_KEY = "Geolocation_City";
    static constexpr const char* CUSTOM_USER_DATA_FAVORITE_CATALOG_RETAILERS_KEY = "Favorite_Catalog_Retailers";
    static constexpr const char* CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_LOCATIONS_KEY = "Favorite_Work_Hours_Locations";
    static constexpr const char* CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_STORES_KEY = "Favorite_Work_Hours_Stores";
    static constexpr const char* CUSTOM_USER_DATA_FAVORITE_TOP_OFFERS_RETAILERS_KEY = "Favorite_Top_Offers_Retailers";
    static constexpr const char* CUSTOM_USER_DATA_SHOPPING_LIST_TAGS_KEY = "Shopping_List_Tags";
    static constexpr const char* CUSTOM_USER_DATA_USERTYPE_KEY = "User_Type";
    static constexpr const char* CUSTOM_USER_DATA_GEOLOCATION_LATITUDE = "Geolocation_Lat";
    static constexpr const char* CUSTOM_USER_DATA_GEOLOCATION_LONGITUDE = "Geolocation_Lon";

    // The data keys of an opened push message.
    static constexpr const char* USER_PAYLOAD_NEW_RETAILER_CATALOG_KEY = "NewRetailerCatalog";
    static constexpr const char* USER_PAYLOAD_NEW_RETAILER_TOP_OFFER_KEY = "NewRetailerTopOffer";
    static constexpr const char* USER_PAYLOAD_NEW_RETAILER_TOP_OFFER_WITH_SPECIFIED_OFFER_KEY =
        "NewRetailerTopOfferWithSpecifiedOffer";
    static constexpr const char* USER_PAYLOAD_STORE_WORK_HOURS_CHANGED_KEY = "StoreWorkHoursChanged";
    static constexpr const char* USER_PAYLOAD_STORE_WORK_HOURS_CHANGED_SUNDAY_ONLY_KEY =
        "StoreWorkHoursChangedShowSundayOnly";
    static constexpr const char* USER_PAYLOAD_SHOPPING_LIST_PROMOTION_KEY = "ShoppingListPromotion";
    static constexpr const char* USER_PAYLOAD_SHOPPING_LIST_PROMOTION_NO_ORDERING_KEY = "ShoppingListPromotionNoOrdering";
    static constexpr const char* USER_PAYLOAD_OPEN_MODULE_KEY = "OpenModule";
    static constexpr const char* USER_PAYLOAD_NOTIFICATION_RECEIVED_KEY = "NotificationReceive";
    static constexpr const char* USER_PAYLOAD_NOTIFICATION_ONBOARDING_KEY = "NotificationOnboarding";
    static constexpr const char* USER_PAYLOAD_OPEN_MESSAGE_KEY = "OpenMessage";
    static constexpr const char* USER_PAYLOAD_OPEN_PROMOTION_BANNER_KEY = "OpenPromotionBanner";

    // The eleven keys with their defaults, in this order.
    static const std::vector<std::pair<std::string, std::string>>& CUSTOM_USER_DATA_DEFAULT_DATA_DICTIONARY();

    // A coordinate as the preferences keep it: at most seven significant digits with a
    // decimal point whatever the locale ("45.815", "15.9819").
    static std::string CoordinateText(float value);
};

}  // namespace Orvalis::UserData
