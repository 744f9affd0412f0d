/*
 * Supplies the custom user data keys with their starting values and the text form of a coordinate.
 * The user data manager builds its dictionary from this list, so SetCustomUserData ignores a key
 * that is not in it.
 */
#include "userdata/manager/Constants.hpp"

#include <charconv>

namespace Orvalis::UserData {

const std::vector<std::pair<std::string, std::string>>& Constants::CUSTOM_USER_DATA_DEFAULT_DATA_DICTIONARY() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {CUSTOM_USER_DATA_USERNAME_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_GEOLOCATION_COUNTRY_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_GEOLOCATION_CITY_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_FAVORITE_CATALOG_RETAILERS_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_LOCATIONS_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_STORES_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_FAVORITE_TOP_OFFERS_RETAILERS_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_SHOPPING_LIST_TAGS_KEY, CUSTOM_USER_DATA_DEFAULT_SHOPPING_LIST},
        {CUSTOM_USER_DATA_USERTYPE_KEY, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_GEOLOCATION_LATITUDE, CUSTOM_USER_DATA_DEFAULT_VALUE},
        {CUSTOM_USER_DATA_GEOLOCATION_LONGITUDE, CUSTOM_USER_DATA_DEFAULT_VALUE},
    };
    return defaults;
}

// std::to_chars writes no terminating zero, so the string is cut at result.ptr. Seven digits with
// sign, point and exponent fit easily in 32 characters. Very small values take the exponent form:
// 0.00001234 becomes "1.234e-05".
std::string Constants::CoordinateText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

}  // namespace Orvalis::UserData
