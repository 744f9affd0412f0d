/*
 * Finds the user's country, city and coordinates and hands them to the user data manager. One path
 * follows the location service: its events store the coordinates, and its initialization also
 * starts a reverse geocode for the place names. The other makes two web requests, first for the
 * public IP address and then for its country and city. That lookup runs at start and on resume
 * when IP location is enabled, and as a fallback when the location service turns out to have no
 * source. Both paths store place names through StoreCountryAndCity.
 */
#include "userdata/location/UserDataLocationServiceController.hpp"

#include <arpa/inet.h>

#include <algorithm>

#include "data/controller/BackendConfig.hpp"
#include "engine/core/Log.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/map/Geocoder.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/net/WebRequest.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "userdata/manager/Constants.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"

namespace Orvalis::UserData {

using PermissionOnboarding::OnboardingManagerSingleton;
using PermissionOnboarding::Enums::SlideGalleryModuleType;
using PermissionOnboarding::Enums::SlideGalleryType;

namespace {

// Limits are only ever tightened, so a stricter default stays in force: a connect timeout of 5
// seconds remains 5, while 30 becomes 10. The body is capped at 65536 bytes, since both answers
// are short.
Engine::WebRequest LookupRequest(std::string url) {
    Engine::WebRequest request = Engine::WebRequest::Get(std::move(url));
    Engine::TransferLimits limits = request.Limits();
    limits.connectTimeout = std::min(limits.connectTimeout, 10.0);
    // A value of zero or less would win a plain std::min, so it is replaced by 10 seconds instead.
    limits.lowSpeedTime = limits.lowSpeedTime > 0 ? std::min(limits.lowSpeedTime, 10.0) : 10.0;
    limits.maxBodyBytes = std::min<std::size_t>(limits.maxBodyBytes, 64 * 1024);
    request.SetLimits(limits);
    request.SetTimeout(UserDataLocationServiceController::IP_LOOKUP_TIMEOUT);
    return request;
}

// A status outside 200 to 299 is a failure even if the transfer itself succeeded, so an error page
// is not read as an address or a place.
bool Succeeded(const Engine::WebRequest& request) {
    return request.Result() == Engine::WebRequestResult::Success && request.ResponseCode() >= 200 &&
           request.ResponseCode() < 300;
}

}  // namespace

void UserDataLocationServiceController::Awake() {
    Instance = this;
    Engine::Service<ApplicationManagement::ILocationService>::Provide(this);
    Engine::Service<ApplicationManagement::IModuleViewLocationRequests>::Provide(this);
}

void UserDataLocationServiceController::Start() {
    ApplyConfiguration();
    AttachLocationHandlers();
    // The app gains focus as it starts.
    if (enableIPLocationService) StartIpLookup();
}

void UserDataLocationServiceController::OnDestroy() {
    if (locationService) {
        locationService->OnInitialized.Unsubscribe(this, &UserDataLocationServiceController::OnLocationInitialized);
        locationService->OnPositionChanged.Unsubscribe(this, &UserDataLocationServiceController::OnLocationChanged);
    }
    // Clears the pointer only if it still names this controller, so a successor that has already
    // registered itself is kept.
    if (Instance.Get() == this) Instance = nullptr;
}

void UserDataLocationServiceController::OnApplicationPause(bool paused) {
    if (!paused && enableIPLocationService) StartIpLookup();
}

void UserDataLocationServiceController::ApplyConfiguration() {
    const auto& config = Database::Controller::BackendConfig::Applied();
    // Values set on the scene win; the configuration fills only those left empty.
    if (ipEchoUrl.empty() && config.ipEchoUrl) ipEchoUrl = *config.ipEchoUrl;
    if (ipGeolocationUrl.empty() && config.ipGeolocationUrl) ipGeolocationUrl = *config.ipGeolocationUrl;
    if (googleApiKey.empty()) googleApiKey = Engine::MapServices::GeocoderKey();
}

void UserDataLocationServiceController::AttachLocationHandlers() {
    // Start and InitializeLocationService both call this. The flag is set only when the
    // subscription really happens, so a call without a location service leaves a later one free to
    // attach, and a repeated call does not subscribe twice.
    if (handlersAttached_ || !enableGoogleMapsLocationService || !locationService) return;
    handlersAttached_ = true;
    locationService->OnInitialized.Subscribe(this, &UserDataLocationServiceController::OnLocationInitialized);
    locationService->OnPositionChanged.Subscribe(this, &UserDataLocationServiceController::OnLocationChanged);
}

void UserDataLocationServiceController::InitializeLocationService() {
    if (_initialized) return;
    _initialized = true;
    if (!Object()->ActiveInHierarchy()) return;
    // IP location takes precedence when both switches are on: the map root is not activated here
    // and MapInitialized stays false.
    if (enableIPLocationService) {
        StartIpLookup();
        return;
    }
    if (!enableGoogleMapsLocationService) return;
    if (debugLog) Engine::Log::Info("GOOGLE MAPS USER LOCATION SERVICE INITIALIZED", Object());
    AttachLocationHandlers();
    if (mapsRootGO) mapsRootGO->SetActive(true);
    // A missing key only warns, because positions are read without it; just the reverse geocode
    // uses it.
    if (ExtensionMethods::TryTrim(googleApiKey).empty()) Engine::Log::Warning("Missing Google API Key", Object());
    _mapInitialized = true;
    if (locationService) StartRoutine(WatchDeviceSource(), "WatchDeviceSource");
}

Engine::Routine UserDataLocationServiceController::WatchDeviceSource() {
    // The location service takes its source when it starts, a frame after its object woke.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    // With a source present the location service's events do the work, and no web lookup is
    // needed.
    if (!locationService || locationService->HasSource()) co_return;
    Engine::Log::Warning("No device location is known; the public address is used instead", Object());
    StartIpLookup();
}

void UserDataLocationServiceController::OnModuleViewOpened(const std::string& moduleViewTag) {
    if (moduleViewTag == "working_hours_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::LocationPermission, SlideGalleryModuleType::WorkingHoursModule);
    else if (moduleViewTag == "promotions_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::LocationPermission, SlideGalleryModuleType::PromotionsModule);
}

std::optional<std::string> UserDataLocationServiceController::IpLiteral(const std::string& echoAnswer) {
    std::string text = ExtensionMethods::TryTrim(echoAnswer);
    // No text form of an IP address is longer than 45 characters, so longer answers are dropped
    // before parsing. The 16-byte buffer fits an IPv6 address, the larger of the two kinds, and
    // its content is not used; only the parse result counts.
    if (text.empty() || text.size() > 45) return std::nullopt;
    unsigned char buffer[16];
    if (::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1) return text;
    return std::nullopt;
}

void UserDataLocationServiceController::StartIpLookup() {
    // Start, resume and the fallback can all ask for a lookup, so a request made while one is
    // running is ignored.
    if (ipLookup_.IsRunning() || !Object()->ActiveInHierarchy()) return;
    ipLookup_ = StartRoutine(IpLookup(), "IpLookup");
}

// The second request needs the address from the first, so they run in turn. Any failure ends the
// routine with currentIPData and the stored place unchanged, and a later start of the lookup tries
// again from the beginning.
Engine::Routine UserDataLocationServiceController::IpLookup() {
    if (ipEchoUrl.empty() || ipGeolocationUrl.empty()) co_return;
    Engine::WebRequest echo = LookupRequest(ipEchoUrl);
    co_await echo.Send();
    if (!Succeeded(echo)) co_return;
    std::optional<std::string> ip = IpLiteral(echo.Text());
    if (!ip) {
        Engine::Log::Warning("IP lookup: the echo service did not answer with an address", Object());
        co_return;
    }
    // Trailing slashes are removed so that exactly one separates the base from the address,
    // however the base was configured.
    std::string base = ipGeolocationUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    Engine::WebRequest where = LookupRequest(base + "/" + *ip + "/json/");
    co_await where.Send();
    if (!Succeeded(where)) co_return;
    std::optional<IpApiData> data = IpApiData::CreateFromJSON(where.Text());
    if (!data) co_return;
    currentIPData = data;
    StoreCountryAndCity(data->country_name, data->city);
}

// An empty name means that none was found and leaves the stored value alone. Country and city are
// handled separately, so one can be updated without the other.
void UserDataLocationServiceController::StoreCountryAndCity(const std::string& country, const std::string& city) {
    auto* manager = UserDataManagerSingleton::Instance.Get();
    if (!manager) return;
    if (!country.empty() && country != manager->GetCurrentCustomUserDataValue(Constants::CUSTOM_USER_DATA_GEOLOCATION_COUNTRY_KEY))
        manager->SetCustomUserData(Constants::CUSTOM_USER_DATA_GEOLOCATION_COUNTRY_KEY, country);
    if (!city.empty() && city != manager->GetCurrentCustomUserDataValue(Constants::CUSTOM_USER_DATA_GEOLOCATION_CITY_KEY))
        manager->SetCustomUserData(Constants::CUSTOM_USER_DATA_GEOLOCATION_CITY_KEY, city);
}

void UserDataLocationServiceController::OnLocationInitialized() {
    if (!locationService) return;
    locationService->SetUpdatePosition(true);
    ReadPosition();
    StartRoutine(ReverseGeocode(locationService->CurrentPosition()), "ReverseGeocode");
}

// The position is taken by value, so the coroutine keeps its own copy while it waits for the
// answer.
Engine::Routine UserDataLocationServiceController::ReverseGeocode(Engine::GeoCoordinate position) {
    Engine::Task<Engine::Geocoder::Answer> lookup = Engine::Geocoder::FindReverse(position, googleApiKey);
    if (debugLog) Engine::Log::Info("USER LOCATION REQUEST SENT", Object());
    Engine::Geocoder::Answer answer = co_await lookup;
    if (debugLog) Engine::Log::Info("USER LOCATION RECEIVED: " + answer.text, Object());
    auto results = Engine::Geocoder::ReadResults(answer.text);
    // Only the first result is used. A component may carry several types, so each is checked;
    // without a country or locality the name stays empty and StoreCountryAndCity skips it.
    if (!results.empty()) {
        std::string country, city;
        for (const auto& component : results.front().addressComponents)
            for (const std::string& type : component.types) {
                if (type == "country") country = component.longName;
                if (type == "locality") city = component.longName;
            }
        StoreCountryAndCity(country, city);
    }
    // The device may have moved during the wait, so the position is read afresh.
    ReadPosition();
}

void UserDataLocationServiceController::OnLocationChanged() { ReadPosition(); }

void UserDataLocationServiceController::ReadPosition() {
    if (!locationService) return;
    Engine::GeoCoordinate position = locationService->CurrentPosition();
    _currentLocation[0] = static_cast<float>(position.latitude);
    _currentLocation[1] = static_cast<float>(position.longitude);
    auto* manager = UserDataManagerSingleton::Instance.Get();
    // Zero in either coordinate is taken as no position yet: the members are updated, but nothing
    // reaches the manager.
    if (!manager || _currentLocation[0] == 0 || _currentLocation[1] == 0) return;
    // The coordinates go first, because SetCustomUserData can start a post and that post takes its
    // coordinates from what SetGeolocation stored.
    manager->SetGeolocation(_currentLocation[0], _currentLocation[1]);
    manager->SetCustomUserData(Constants::CUSTOM_USER_DATA_GEOLOCATION_LATITUDE, Constants::CoordinateText(_currentLocation[0]));
    manager->SetCustomUserData(Constants::CUSTOM_USER_DATA_GEOLOCATION_LONGITUDE, Constants::CoordinateText(_currentLocation[1]));
}

}  // namespace Orvalis::UserData
