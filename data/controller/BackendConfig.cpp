/*
 * Turns the backend's JSON configuration into checked optional values and hands them to the
 * client, the analytics sender and the engine's location, transfer and map services. The path
 * comes from the arguments, the environment or the default; Load reads that file and Parse checks
 * it member by member, giving up at the first bad one, so a partly valid file yields no
 * configuration. ApplyTo then copies only the members that were present. The overload for the
 * database client also stores the whole configuration in a file-wide copy, which Applied() exposes
 * to readers that start later.
 */
#include "data/controller/BackendConfig.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>

#include "data/analytics/NimbrelAnalytics.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/location/LocationSources.hpp"
#include "engine/map/MapServices.hpp"

namespace Orvalis::Database::Controller {

namespace {

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Reads one address member; absent leaves `out` empty, anything but text is an error.
bool ReadAddress(const nlohmann::json& root, const char* key, std::optional<std::string>& out, std::string& error) {
    // The Read helpers share one contract: true with `out` untouched when the member is absent or
    // null, true with `out` set when it is good, false with `error` filled when it is bad.
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = WithoutTrailingSlash(it->get<std::string>());
    if (!BackendConfig::IsWebAddress(*out)) {
        error = std::string("\"") + key + "\" must be an http or https address with a host, not \"" + *out + "\"";
        return false;
    }
    return true;
}

// {"latitude": number, "longitude": number}, each within its range.
bool ReadLocation(const nlohmann::json& root, std::optional<Engine::GeoCoordinate>& out, std::string& error) {
    auto it = root.find("fixedLocation");
    if (it == root.end() || it->is_null()) return true;
    // Both limits are inclusive: latitude 90 passes, 90.5 does not. A missing or non-numeric
    // member fails as well, so half a position is never accepted.
    auto number = [&](const char* key, double limit, double& value) {
        auto member = it->find(key);
        if (member == it->end() || !member->is_number()) return false;
        value = member->get<double>();
        return value >= -limit && value <= limit;
    };
    Engine::GeoCoordinate position;
    if (!it->is_object() || !number("latitude", 90, position.latitude) || !number("longitude", 180, position.longitude)) {
        error = "\"fixedLocation\" must hold a latitude (-90 to 90) and a longitude (-180 to 180)";
        return false;
    }
    out = position;
    return true;
}

// The "transfers" member: each limit a number, times in seconds, the body cap in bytes.
bool ReadTransferLimits(const nlohmann::json& root, std::optional<Engine::TransferLimits>& out, std::string& error) {
    auto it = root.find("transfers");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) {
        error = "\"transfers\" must be an object";
        return false;
    }
    // Starts from the defaults of TransferLimits, so a member left out keeps its default while the
    // others change.
    Engine::TransferLimits limits;
    // `apply` runs only after the type and range checks, so the lambdas below can store the value
    // without checking it again.
    auto number = [&](const char* key, double min, double max, auto apply) {
        auto member = it->find(key);
        if (member == it->end() || member->is_null()) return true;
        if (!member->is_number() || member->get<double>() < min || member->get<double>() > max) {
            // The bounds are converted to integers for the message because std::to_string of a
            // double would print 600 as "600.000000".
            error = std::string("\"transfers\".\"") + key + "\" must be a number from " + std::to_string(static_cast<long long>(min)) +
                    " to " + std::to_string(static_cast<long long>(max));
            return false;
        }
        apply(member->get<double>());
        return true;
    };
    // The chain stops at the first bad limit, and its message is the one reported. The byte cap
    // may run from 1024 to 1073741824, which keeps the conversion to std::size_t in range; a
    // fraction is cut off, so 1536.7 becomes 1536.
    if (!number("connectTimeoutSeconds", 1, 600, [&](double v) { limits.connectTimeout = v; }) ||
        !number("stallSeconds", 0, 3600, [&](double v) { limits.lowSpeedTime = v; }) ||
        !number("maxAnswerBytes", 1024, 1024.0 * 1024 * 1024, [&](double v) { limits.maxBodyBytes = static_cast<std::size_t>(v); }))
        return false;
    out = limits;
    return true;
}

// A route appended to a base address: path characters only, no scheme, no query.
bool ReadRoute(const nlohmann::json& root, const char* key, std::optional<std::string>& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    // Leading slashes are removed before the checks, so "/user/data" is stored as "user/data",
    // while "/" alone becomes empty and is refused.
    std::string route = it->get<std::string>();
    while (!route.empty() && route.front() == '/') route.erase(route.begin());
    // Two dots in a row are refused wherever they stand, even inside a name such as "a..b". The
    // character test below rules out ':' and '?', and with them a scheme or a query.
    bool good = !route.empty() && route.find("..") == std::string::npos;
    for (char c : route)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '_' || c == '.')) good = false;
    if (!good) {
        error = std::string("\"") + key + "\" must be a path such as \"user/data\"";
        return false;
    }
    out = route;
    return true;
}

bool ReadPin(const nlohmann::json& root, std::optional<std::string>& out, std::string& error) {
    auto it = root.find("pushCertificatePin");
    if (it == root.end() || it->is_null()) return true;
    // A value that is not text becomes an empty string and so fails the length check below,
    // sharing its message.
    std::string pin = it->is_string() ? it->get<std::string>() : "";
    // Lower-casing first lets the file use either case while the stored pin has one form. A
    // SHA-256 has 32 bytes, two hex digits each, hence 64.
    for (char& c : pin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (pin.size() != 64 || pin.find_first_not_of("0123456789abcdef") != std::string::npos) {
        error = "\"pushCertificatePin\" must be the 64 hex digits of a SHA-256";
        return false;
    }
    out = pin;
    return true;
}

// Default-constructed, so its members are empty until a configuration is applied to the database
// client.
BackendConfig gApplied;

}  // namespace

// The reference is to the shared copy itself, so a caller that keeps it sees the values of a later
// ApplyTo.
const BackendConfig& BackendConfig::Applied() { return gApplied; }

bool BackendConfig::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::size_t start = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0) return false;
    // Spaces, control characters and backslashes are refused anywhere in the address, not just in
    // the host.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') return false;
    // The authority runs to the first '/', '?' or '#'; its host is what follows any "user@"
    // and comes before any ":port".
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An address with user information is refused outright. Only the authority is searched, so an
    // '@' later in the path is accepted.
    if (authority.find('@') != std::string::npos) return false;
    std::string host = authority;
    // A bracketed IPv6 host contains colons itself, so it is handled before the port split. In
    // "[::1]:80" the bracket closes at 4 and ":80" remains, which must be a colon followed by
    // digits; "[]" and "[::1]:" are refused.
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return false;
        std::string rest = host.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || rest.size() == 1 ||
                              rest.find_first_not_of("0123456789", 1) != std::string::npos))
            return false;
        return true;
    }
    std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
        std::string port = host.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return false;
        host = host.substr(0, colon);
    }
    return !host.empty();
}

std::filesystem::path BackendConfig::DefaultPath() { return Engine::Paths::ResourcesPath() / "config" / "backend.json"; }

std::filesystem::path BackendConfig::ResolvePath(const std::vector<std::string>& args) {
    const std::string option = COMMAND_LINE_OPTION;
    // The first usable option wins. A "--config" that is the last argument has no path after it
    // and is passed over, so the environment variable or the default decides.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == option && i + 1 < args.size()) return args[i + 1];
        // For "--config=b.json" the option has 8 characters and the '=' is one more, so the path
        // starts at index 9.
        if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    }
    // A variable that is set but empty counts as not set, here and in PathNamed.
    if (const char* env = std::getenv(ENVIRONMENT_VARIABLE); env && *env) return env;
    return DefaultPath();
}

bool BackendConfig::PathNamed(const std::vector<std::string>& args) {
    const std::string option = COMMAND_LINE_OPTION;
    // A bare "--config" counts as naming a file even with no path after it, so CheckForStart then
    // demands that the resolved file exists.
    for (const std::string& arg : args)
        if (arg == option || arg.rfind(option + "=", 0) == 0) return true;
    const char* env = std::getenv(ENVIRONMENT_VARIABLE);
    return env && *env;
}

std::optional<std::string> BackendConfig::CheckForStart(const std::vector<std::string>& args) {
    std::filesystem::path path = ResolvePath(args);
    std::error_code ec;
    // The overloads taking an error code are used so that a file system error does not throw.
    if (!PathNamed(args) && !std::filesystem::exists(path, ec)) return std::nullopt;
    if (std::filesystem::is_directory(path, ec)) return "the backend configuration " + path.string() + " is a folder";
    // The file is loaded only to learn whether it is good; the result is dropped and nothing is
    // applied. LoadAndApply reads it again.
    auto config = Load(path);
    if (!config) return "the backend configuration cannot be used: " + config.Error();
    return std::nullopt;
}

Engine::JsonResult<BackendConfig> BackendConfig::Parse(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return Engine::JsonResult<BackendConfig>::Failure("not valid JSON");
    if (!root.is_object()) return Engine::JsonResult<BackendConfig>::Failure("the configuration must be a JSON object");

    BackendConfig config;
    if (auto it = root.find("environmentMode"); it != root.end() && !it->is_null()) {
        // Only whole numbers are taken here: 1 is a mode, while 1.0 is a floating-point value and
        // falls through to the failure below.
        if (it->is_number_integer()) {
            int value = it->get<int>();
            if (value < 0 || value > 2)
                return Engine::JsonResult<BackendConfig>::Failure("unknown environmentMode " + std::to_string(value));
            config.environmentMode = static_cast<EnvironmentMode>(value);
        } else if (it->is_string()) {
            config.environmentMode = EnvironmentModeFromName(it->get<std::string>());
            if (!config.environmentMode)
                return Engine::JsonResult<BackendConfig>::Failure("unknown environmentMode \"" + it->get<std::string>() + "\"");
        } else {
            return Engine::JsonResult<BackendConfig>::Failure("environmentMode must be a name or a number");
        }
    }
    std::string error;
    // The || chain stops at the first member that fails, so `error` holds that member's message. A
    // new member needs a line here as well as a field, or it stays empty whatever the file says.
    if (!ReadAddress(root, "productionWebUrl", config.productionWebUrl, error) ||
        !ReadAddress(root, "productionBackendUrl", config.productionBackendUrl, error) ||
        !ReadAddress(root, "stagingWebUrl", config.stagingWebUrl, error) ||
        !ReadAddress(root, "stagingBackendUrl", config.stagingBackendUrl, error) ||
        !ReadAddress(root, "analyticsUrl", config.analyticsUrl, error) ||
        !ReadAddress(root, "mapTilesUrl", config.mapTilesUrl, error) ||
        !ReadAddress(root, "geocoderUrl", config.geocoderUrl, error) ||
        !ReadAddress(root, "reverseGeocoderUrl", config.reverseGeocoderUrl, error) ||
        !ReadAddress(root, "ipEchoUrl", config.ipEchoUrl, error) ||
        !ReadAddress(root, "ipGeolocationUrl", config.ipGeolocationUrl, error) ||
        !ReadAddress(root, "pushBackendUrl", config.pushBackendUrl, error) ||
        !ReadRoute(root, "pushUserDataRoute", config.pushUserDataRoute, error) ||
        !ReadRoute(root, "pushNotificationOpenRoute", config.pushNotificationOpenRoute, error) ||
        !ReadPin(root, config.pushCertificatePin, error) ||
        !ReadLocation(root, config.fixedLocation, error) || !ReadTransferLimits(root, config.transferLimits, error))
        return Engine::JsonResult<BackendConfig>::Failure(error);
    if (auto it = root.find("googleApiKey"); it != root.end() && !it->is_null()) {
        if (!it->is_string()) return Engine::JsonResult<BackendConfig>::Failure("\"googleApiKey\" must be a text");
        config.googleApiKey = it->get<std::string>();
    }
    if (auto it = root.find("analyticsKey"); it != root.end() && !it->is_null()) {
        // The message names the member but never its value, which keeps the key out of logs that
        // print the error.
        if (!it->is_string()) return Engine::JsonResult<BackendConfig>::Failure("\"analyticsKey\" must be a text");
        config.analyticsKey = it->get<std::string>();
    }
    if (auto it = root.find("storageUrls"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) return Engine::JsonResult<BackendConfig>::Failure("\"storageUrls\" must be a list of addresses");
        // The list is built aside and stored only when every entry has passed. An empty list is
        // still stored, and ApplyTo then replaces the client's list with it; a missing member
        // leaves that list alone.
        std::vector<std::string> urls;
        for (const auto& url : *it) {
            if (!url.is_string() || !IsWebAddress(url.get<std::string>()))
                return Engine::JsonResult<BackendConfig>::Failure("\"storageUrls\" must hold http or https addresses with a host");
            urls.push_back(url.get<std::string>());
        }
        config.storageUrls = std::move(urls);
    }
    return Engine::JsonResult<BackendConfig>::Success(std::move(config));
}

Engine::JsonResult<BackendConfig> BackendConfig::Load(const std::filesystem::path& path) {
    auto text = Engine::AtomicFile::Read(path);
    if (!text) return Engine::JsonResult<BackendConfig>::Failure("cannot read " + path.string());
    auto config = Parse(*text);
    // The path is put in front because Parse sees only the text and cannot say which file is at
    // fault.
    if (!config) return Engine::JsonResult<BackendConfig>::Failure(path.string() + ": " + config.Error());
    return config;
}

// Members that are absent change nothing, so values set earlier remain. The location, transfer and
// map settings go to static setters and therefore affect more than this one client.
void BackendConfig::ApplyTo(DatabaseContext& context) const {
    if (environmentMode) context.environmentMode = *environmentMode;
    if (productionWebUrl) context.productionWebUrl = *productionWebUrl;
    if (productionBackendUrl) context.productionBackendUrl = *productionBackendUrl;
    if (stagingWebUrl) context.stagingWebUrl = *stagingWebUrl;
    if (stagingBackendUrl) context.stagingBackendUrl = *stagingBackendUrl;
    if (googleApiKey) context.googleApiKey = *googleApiKey;
    if (storageUrls) context.storageUrls = *storageUrls;
    if (fixedLocation) Engine::LocationSources::SetFixedPosition(fixedLocation);
    if (transferLimits) Engine::WebRequest::SetDefaultLimits(*transferLimits);
    if (mapTilesUrl) Engine::MapServices::SetTileUrlTemplate(*mapTilesUrl);
    if (geocoderUrl) Engine::MapServices::SetGeocoderUrl(*geocoderUrl);
    if (reverseGeocoderUrl) Engine::MapServices::SetReverseGeocoderUrl(*reverseGeocoderUrl);
    // The same key serves both the client and the geocoder.
    if (googleApiKey) Engine::MapServices::SetGeocoderKey(*googleApiKey);
    // The IP lookup and push members are not handed to any service above; they can be read through
    // Applied() once this copy is made. It replaces the previous one as a whole, including members
    // that are now empty.
    gApplied = *this;
}

// Leaves the copy behind Applied() as it is; only the overload for the database client updates it.
void BackendConfig::ApplyTo(Nimbrel::Analytics::NimbrelAnalytics& analytics) const {
    if (analyticsUrl) analytics.collectionUrl = *analyticsUrl;
    if (analyticsKey) analytics.signingKey = *analyticsKey;
}

bool BackendConfig::LoadAndApply(Nimbrel::Analytics::NimbrelAnalytics& analytics, const std::vector<std::string>& args) {
    // Resolves and reads the file itself, so it does not depend on the other overload having run
    // before.
    auto config = Load(ResolvePath(args));
    if (!config) return false;
    config->ApplyTo(analytics);
    return true;
}

bool BackendConfig::LoadAndApply(DatabaseContext& context, const std::vector<std::string>& args) {
    auto config = Load(ResolvePath(args));
    // A failed load returns before anything is applied, so both the client and Applied() keep what
    // they had.
    if (!config) {
        Engine::Log::Error("Backend configuration not applied: " + config.Error());
        return false;
    }
    config->ApplyTo(context);
    return true;
}

}  // namespace Orvalis::Database::Controller
