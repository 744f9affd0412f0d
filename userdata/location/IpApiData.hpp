#pragma once
// The IP geolocation service's answer, of which the country and city are read.
#include <optional>
#include <string>

namespace Orvalis::UserData {

class IpApiData {
public:
    std::string country_name;
    std::string city;

    // Nothing when the text is not a JSON object; missing or non-text members stay empty.
    static std::optional<IpApiData> CreateFromJSON(const std::string& jsonString);
};

}  // namespace Orvalis::UserData
