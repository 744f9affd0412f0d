/*
 * Builds the JSON body in which changed user data is posted. The outer object is put together by
 * hand so that the coordinates keep their short float text, while the token and the map go through
 * the JSON library for escaping.
 */
#include "userdata/manager/UserDataChange.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace Orvalis::UserData {

namespace {

// The float's own shortest text ("45.815", not the double 45.81499862670898).
std::string FloatNumber(float value) {
    // JSON has no notation for infinity or NaN, so either becomes 0 and the body stays parseable.
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDataChange::UserDataChange(std::string deviceToken, std::map<std::string, std::string> userCustomData,
                               float geolocation_lat, float geolocation_lon)
    : DeviceToken(std::move(deviceToken)), UserCustomData(std::move(userCustomData)),
      UserGeolocation_Lat(geolocation_lat), UserGeolocation_Lon(geolocation_lon) {}

std::string UserDataChange::ToJson() const {
    using Json = nlohmann::ordered_json;
    Json data = Json::object();
    for (const auto& [key, value] : UserCustomData) data[key] = value;
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default handler would
    // throw.
    auto dump = [](const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); };
    return "{\"DeviceToken\":" + dump(Json(DeviceToken)) + ",\"UserCustomData\":" + dump(data) +
           ",\"UserGeolocation_Lat\":" + FloatNumber(UserGeolocation_Lat) +
           ",\"UserGeolocation_Lon\":" + FloatNumber(UserGeolocation_Lon) + "}";
}

}  // namespace Orvalis::UserData
