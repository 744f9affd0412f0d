#pragma once
// One post of changed custom user data to the push backend: the device's push token, the
// changed keys with their current values (in ascending key order) and the coordinates.
#include <map>
#include <string>

namespace Orvalis::UserData {

class UserDataChange {
public:
    UserDataChange(std::string deviceToken, std::map<std::string, std::string> userCustomData, float geolocation_lat,
                   float geolocation_lon);

    std::string DeviceToken;
    std::map<std::string, std::string> UserCustomData;
    float UserGeolocation_Lat = 0;
    float UserGeolocation_Lon = 0;

    // {"DeviceToken":…,"UserCustomData":{…},"UserGeolocation_Lat":…,"UserGeolocation_Lon":…}
    std::string ToJson() const;
};

}  // namespace Orvalis::UserData
