#pragma once
// The backend client's configuration: the environment mode and the website and backend base
// addresses of each environment. It is read from a small JSON file,
// resources/config/backend.json unless `--config PATH` or ORVALIS_BACKEND_CONFIG names another:
//   { "environmentMode": "Production",            // or 0, 1, 2
//     "productionWebUrl": "...", "productionBackendUrl": "...",
//     "stagingWebUrl": "...",    "stagingBackendUrl": "...",
//     "fixedLocation": { "latitude": 45.81, "longitude": 15.98 },   // the device position
//     "googleApiKey": "...",                                        // the map web-service key
//     "analyticsUrl": "...",     "analyticsKey": "...",   // the collection endpoint and its key
//     "storageUrls": ["https://..."],               // object storage the backend's presigned addresses may name
//     "transfers": { "connectTimeoutSeconds": 15, "stallSeconds": 30, "maxAnswerBytes": 67108864 },
//     "mapTilesUrl": "https://.../{z}/{x}/{y}.png",                // the map's tile server
//     "geocoderUrl": "...", "reverseGeocoderUrl": "...",          // place and position lookups
//     "ipEchoUrl": "...", "ipGeolocationUrl": "...",              // the IP-based location lookup
//     "pushBackendUrl": "...", "pushUserDataRoute": "...", "pushNotificationOpenRoute": "...",
//     "pushCertificatePin": "<SHA-256 of the push server's public key, hex>" }
// "transfers" sets the limits of every request (Engine::TransferLimits; stallSeconds 0 turns
// the stall check off); members left out keep their defaults.
// Members left out keep the client's defaults; a trailing '/' of an address is dropped, since
// every path appended to it brings its own. An address must be http or https with a host.
// A file that is named (option or variable) must exist and be good; the app refuses to start
// otherwise (CheckForStart). Only the default file may be missing.
// The analytics endpoint and key have no default: without them no event leaves the device.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/controller/EnvironmentMode.hpp"
#include "engine/json/JsonResult.hpp"
#include "engine/location/LocationSource.hpp"
#include "engine/net/WebRequest.hpp"

namespace Orvalis::Database::Controller {

class DatabaseContext;
}
namespace Nimbrel::Analytics {
class NimbrelAnalytics;
}
namespace Orvalis::Database::Controller {

class BackendConfig {
public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "ORVALIS_BACKEND_CONFIG";
    static constexpr const char* COMMAND_LINE_OPTION = "--config";

    std::optional<EnvironmentMode> environmentMode;
    std::optional<std::string> productionWebUrl;
    std::optional<std::string> productionBackendUrl;
    std::optional<std::string> stagingWebUrl;
    std::optional<std::string> stagingBackendUrl;
    // A position that every location service reports instead of the device's.
    std::optional<Engine::GeoCoordinate> fixedLocation;
    std::optional<std::string> googleApiKey;
    std::optional<Engine::TransferLimits> transferLimits;
    std::optional<std::string> analyticsUrl;
    std::optional<std::string> analyticsKey;
    std::optional<std::vector<std::string>> storageUrls;
    std::optional<std::string> mapTilesUrl;
    std::optional<std::string> geocoderUrl;
    std::optional<std::string> reverseGeocoderUrl;
    std::optional<std::string> ipEchoUrl;
    std::optional<std::string> ipGeolocationUrl;
    std::optional<std::string> pushBackendUrl;
    std::optional<std::string> pushUserDataRoute;
    std::optional<std::string> pushNotificationOpenRoute;
    // Lower-case hex SHA-256 of the push server's SubjectPublicKeyInfo.
    std::optional<std::string> pushCertificatePin;

    // The configuration last applied to the backend client (the services that start after it
    // read their addresses here); empty members until then.
    static const BackendConfig& Applied();

    // resources/config/backend.json under the resources folder.
    static std::filesystem::path DefaultPath();
    // `--config PATH` (or `--config=PATH`) among the arguments, else the environment
    // variable, else the default file.
    static std::filesystem::path ResolvePath(const std::vector<std::string>& args);
    // Whether the arguments or the environment name the file (else it is the default one).
    static bool PathNamed(const std::vector<std::string>& args);
    // What stops the app from starting with this configuration: a named file that is missing,
    // unreadable or bad, or a default file that is there but bad. Nothing when all is well.
    static std::optional<std::string> CheckForStart(const std::vector<std::string>& args);
    // Whether `url` is an http or https address with a host.
    static bool IsWebAddress(const std::string& url);

    static Engine::JsonResult<BackendConfig> Parse(const std::string& text);
    static Engine::JsonResult<BackendConfig> Load(const std::filesystem::path& path);

    // Sets the client's fields and the fixed position of the location services; call before
    // the client is created (in its scene builder).
    void ApplyTo(DatabaseContext& context) const;
    void ApplyTo(Nimbrel::Analytics::NimbrelAnalytics& analytics) const;
    // Loads the resolved file and applies it; a missing or bad file is logged and the
    // client keeps its defaults. Returns whether a file was applied.
    static bool LoadAndApply(DatabaseContext& context, const std::vector<std::string>& args);
    // The same for the analytics sender; a bad file was reported by the backend's load.
    static bool LoadAndApply(Nimbrel::Analytics::NimbrelAnalytics& analytics, const std::vector<std::string>& args);
};

}  // namespace Orvalis::Database::Controller
