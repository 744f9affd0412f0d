/*
 * Turns a place text or a position into a request address, sends it under tightened limits and
 * hands back the raw answer text; reading that text into results is a separate step for the
 * caller. Failures come back in the Answer: an unconfigured service gives an empty address, which
 * Send answers without touching the network. ReadResults skips what it cannot use instead of
 * failing.
 */
#include "engine/map/Geocoder.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/map/MapServices.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "engine/net/WebRequest.hpp"

namespace Engine {

namespace {

// Coordinates in the invariant form whatever the process locale: "45.8150000".
std::string Coordinate(double value) {
    // Seven decimals are about a centimetre of latitude. The longest valid coordinate,
    // "-180.0000000", takes 12 characters, so the buffer has ample room.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 7);
    return std::string(buffer, result.ptr);
}

// Joins with "&" when the base already carries a query: "geo?lang=hr" gives
// "geo?lang=hr&address=Split", while "geo" gives "geo?address=Split". The query must arrive
// escaped; only the key is escaped here. An empty base stays empty, which Send relies on.
std::string WithQuery(const std::string& base, const std::string& query, const std::string& key) {
    if (base.empty()) return "";
    std::string url = base + (base.find('?') == std::string::npos ? "?" : "&") + query;
    if (!key.empty()) url += "&key=" + UrlEncoding::EscapeQueryValue(key);
    return url;
}

// Takes the address by value, so the coroutine owns its text and does not depend on the caller's
// string.
Task<Geocoder::Answer> Send(std::string url) {
    Geocoder::Answer answer;
    if (url.empty()) {
        answer.error = "No geocoding service configured";
        co_return answer;
    }
    WebRequest request = WebRequest::Get(std::move(url));
    TransferLimits limits = WebRequest::DefaultLimits();
    // The limits are only ever tightened: a default of 5 seconds stays 5, one of 30 becomes 10.
    limits.connectTimeout = std::min(limits.connectTimeout, 10.0);
    // Zero needs its own case, since the smaller of 0 and 15 would be 0 and leave no stall limit.
    // So 0 gives 15, 30 gives 15 and 5 stays 5.
    limits.lowSpeedTime = limits.lowSpeedTime > 0 ? std::min(limits.lowSpeedTime, 15.0) : 15.0;
    limits.maxBodyBytes = std::min<std::size_t>(limits.maxBodyBytes, 4u * 1024 * 1024);
    request.SetLimits(limits);
    request.SetTimeout(Geocoder::TIMEOUT_SECONDS);
    co_await request.Send();
    if (request.Result() == WebRequestResult::Success) {
        answer.ok = true;
        answer.text = request.Text();
    } else {
        // Falls back to the result's name, so a failure does not show an empty reason when the
        // request gave no text.
        answer.error = request.Error().empty() ? ResultName(request.Result()) : request.Error();
    }
    co_return answer;
}

}  // namespace

std::string Geocoder::FindUrl(const std::string& address, const std::string& key) {
    return WithQuery(MapServices::GeocoderUrl(), "address=" + UrlEncoding::EscapeQueryValue(address), key);
}

std::string Geocoder::FindReverseUrl(GeoCoordinate position, const std::string& key) {
    return WithQuery(MapServices::ReverseGeocoderUrl(),
                     "latlng=" + Coordinate(position.latitude) + "," + Coordinate(position.longitude), key);
}

// Not a coroutine itself: the address is built from the settings as they are at the call, so later
// changes do not affect a lookup already made.
Task<Geocoder::Answer> Geocoder::Find(std::string address, std::string key) {
    return Send(FindUrl(address, key));
}

Task<Geocoder::Answer> Geocoder::FindReverse(GeoCoordinate position, std::string key) {
    return Send(FindReverseUrl(position, key));
}

std::vector<GeocodingResult> Geocoder::ReadResults(std::string_view text) {
    std::vector<GeocodingResult> out;
    // The last argument turns exceptions off, so malformed text gives a discarded value, which the
    // next line catches.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return out;
    auto status = root.find("status");
    // The type is checked before the value is read, because get throws on a JSON value of another
    // type.
    if (status == root.end() || !status->is_string() || status->get<std::string>() != "OK") return out;
    auto results = root.find("results");
    if (results == root.end() || !results->is_array()) return out;
    for (const nlohmann::json& entry : *results) {
        if (!entry.is_object()) continue;
        auto geometry = entry.find("geometry");
        if (geometry == entry.end() || !geometry->is_object()) continue;
        auto location = geometry->find("location");
        if (location == geometry->end() || !location->is_object()) continue;
        auto lat = location->find("lat");
        auto lng = location->find("lng");
        if (lat == location->end() || lng == location->end() || !lat->is_number() || !lng->is_number()) continue;
        GeocodingResult result;
        result.location = {lat->get<double>(), lng->get<double>()};
        // The ends of the ranges are allowed: latitude 90 is kept, 90.5 drops the whole result.
        if (result.location.latitude < -90 || result.location.latitude > 90 || result.location.longitude < -180 ||
            result.location.longitude > 180)
            continue;
        // Address and components are optional; without them the result keeps its location and
        // leaves these fields empty.
        if (auto address = entry.find("formatted_address"); address != entry.end() && address->is_string())
            result.formattedAddress = address->get<std::string>();
        if (auto components = entry.find("address_components"); components != entry.end() && components->is_array()) {
            for (const nlohmann::json& c : *components) {
                if (!c.is_object()) continue;
                GeocodingAddressComponent component;
                if (auto name = c.find("long_name"); name != c.end() && name->is_string())
                    component.longName = name->get<std::string>();
                if (auto types = c.find("types"); types != c.end() && types->is_array())
                    for (const nlohmann::json& type : *types)
                        if (type.is_string()) component.types.push_back(type.get<std::string>());
                // A component without a name or types is still added, with those fields empty.
                result.addressComponents.push_back(std::move(component));
            }
        }
        out.push_back(std::move(result));
    }
    return out;
}

}  // namespace Engine
