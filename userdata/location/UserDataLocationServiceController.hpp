#pragma once
// Finds where the user is, for the custom user data: the device's position and, from one
// reverse geocoding of it, the country and city; or, without a device position, the country
// and city of the device's public IP address. It starts once the location gallery has been
// passed, and asks for that gallery when a module view that uses the position opens.
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/location/LocationSource.hpp"
#include "shell/app/ShellServices.hpp"
#include "userdata/location/IpApiData.hpp"

namespace Engine {
class LocationService;
}

namespace Orvalis::UserData {

class UserDataLocationServiceController : public Engine::Component,
                                          public ApplicationManagement::ILocationService,
                                          public ApplicationManagement::IModuleViewLocationRequests {
public:
    static inline Engine::Ref<UserDataLocationServiceController> Instance;

    // Seconds each request of the IP lookup may take.
    static constexpr double IP_LOOKUP_TIMEOUT = 15;

    // Set on the scene; the addresses and the key come from the app's configuration when empty.
    bool debugLog = false;
    bool enableIPLocationService = false;
    bool enableGoogleMapsLocationService = true;
    std::string googleApiKey;
    std::string ipEchoUrl;
    std::string ipGeolocationUrl;
    Engine::Ref<Engine::LocationService> locationService;
    Engine::Ref<Engine::SceneObject> mapsRootGO;

    std::optional<IpApiData> currentIPData;

    // Once per run, and only once the service really starts: not while the object is inactive.
    void InitializeLocationService() override;
    void OnModuleViewOpened(const std::string& moduleViewTag) override;

    bool MapInitialized() const { return _mapInitialized; }
    bool IsServiceStarted() const { return _initialized; }
    // Latitude, then longitude; (0, 0) until a position was read.
    float CurrentLatitude() const { return _currentLocation[0]; }
    float CurrentLongitude() const { return _currentLocation[1]; }
    bool IsLookingUpIp() const { return ipLookup_.IsRunning(); }

    // The echo service's answer as an address literal (IPv4 or IPv6, blanks trimmed); nothing
    // for anything else, so that no other text reaches the geolocation service's path.
    static std::optional<std::string> IpLiteral(const std::string& echoAnswer);

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Resuming is the app gaining focus: the IP lookup runs again.
    void OnApplicationPause(bool paused) override;

private:
    void ApplyConfiguration();
    void AttachLocationHandlers();
    void StartIpLookup();
    Engine::Routine IpLookup();
    Engine::Routine WatchDeviceSource();
    Engine::Routine ReverseGeocode(Engine::GeoCoordinate position);
    void OnLocationInitialized();
    void OnLocationChanged();
    void ReadPosition();
    void StoreCountryAndCity(const std::string& country, const std::string& city);

    float _currentLocation[2] = {0, 0};
    bool _initialized = false;
    bool _mapInitialized = false;
    bool handlersAttached_ = false;
    Engine::RoutineHandle ipLookup_;
};

}  // namespace Orvalis::UserData
