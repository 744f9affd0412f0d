/*
 * Reads the country and city from a JSON text, taking each only if it is a string.
 */
#include "userdata/location/IpApiData.hpp"

#include <nlohmann/json.hpp>

namespace Orvalis::UserData {

std::optional<IpApiData> IpApiData::CreateFromJSON(const std::string& jsonString) {
    // The false argument turns parse exceptions off, so malformed text gives a discarded value,
    // tested next.
    nlohmann::json root = nlohmann::json::parse(jsonString, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    IpApiData data;
    if (auto it = root.find("country_name"); it != root.end() && it->is_string()) data.country_name = it->get<std::string>();
    if (auto it = root.find("city"); it != root.end() && it->is_string()) data.city = it->get<std::string>();
    return data;
}

}  // namespace Orvalis::UserData
