#pragma once
// The store map of the working-hours module, a component of its stored screen resource that
// the controller instantiates on demand and lends to whichever map view asks. It centres on
// the user, a typed place (geocoded), a forced place or a store; draws the radius circle;
// asks for the stores of the chosen filters near the centre and puts one marker on each one
// inside the radius (optionally only those open at a given time); animates short moves and
// eases the zoom to the radius. Its distance rule is shared with the store filter, which must
// judge "within the radius" exactly as the map draws it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/DateTime.hpp"
#include "modules/working_hours/records/WorkingHoursData_ClientDTO.hpp"

namespace Engine {
class LocationService;
class MapView;
class RectTransform;
class Texture;
}  // namespace Engine
namespace Orvalis::Database::Models {
class RetailerStore;
}
namespace Nimbrel::UI::Views {
class Window;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursMap : public Engine::Component {
public:
    // Degrees to radians as the backend's own distances were computed (3.14159 / 180, not
    // pi / 180), so that a store at the edge of a radius is judged the same on both sides.
    static constexpr double DEGREES_TO_RADIANS = 0.017453277777777776;
    static constexpr double EARTH_DIAMETER_METERS = 12742000;
    static constexpr int MAX_STORE_MARKERS = 4096;
    // Where the map stands when the device knows no position.
    static constexpr float FALLBACK_LATITUDE = 45.815f;
    static constexpr float FALLBACK_LONGITUDE = 15.9819f;

    using GeolocationCallback = std::function<void(bool success, const std::string& address, Engine::Vector2 position)>;
    using StorePointer = std::shared_ptr<Database::Models::RetailerStore>;

    // Set on the resource.
    std::string googleApiKey;
    Engine::Ref<Engine::MapView> maps;
    Engine::Ref<Engine::LocationService> locationService;
    std::shared_ptr<Engine::Texture> tempMarkerTexture;
    // The pin of a store whose retailer and type have none.
    std::shared_ptr<Engine::Texture> defaultPinTexture;
    float time = 0.5f;
    std::array<float, 11> zoomPerKms{18.5f, 16.25f, 15.25f, 14.25f, 13.675f, 12.9f, 11.9f, 11.355f, 10.92f, 10.65f, 10.3f};

    bool IsReady = false;
    Engine::Event<> OnReady;
    bool IsUserLocationTracking = false;
    // Set by the controller for the view that takes the map: only stores open at the time
    // checked get markers.
    bool ShowOnlyCurrentlyOpenStores = false;
    Engine::Event<StorePointer> OnClickedRetailerStoreMarker;
    // The centre the map is about (x longitude, y latitude); the radius circle is drawn around it.
    Engine::Vector2 CurrentGeolocation{0, 0};

    std::vector<int> retailerIds;
    Engine::DateTime dateTimeToCheck;
    bool includeTime = true;
    Engine::Vector2 lastGeolocation{0, 0};
    Engine::Vector2 lastForcedGeolocation{0, 0};
    std::string lastForcedGeolocationName;

    Engine::RectTransform* Rect() const;

    void FocusLocation(const std::string& location, const std::vector<int>& retailerIds, Engine::DateTime dateTime,
                       bool includeTime);
    void FocusStore(const StorePointer& store, const std::vector<int>& retailerIds, Engine::DateTime dateTime,
                    bool includeTime, bool showSundayOnly, bool openStoreDetails);
    void ForceMoveToGeolocation(const std::string& location, const std::vector<int>& retailerIds, Engine::DateTime dateTime,
                                bool includeTime, Engine::Vector2 geoLocation);
    void ResetForcedGeolocation();

    void UpdateStoreMarkers(Engine::Vector2 geolocation);
    // The completion of a marker pass with the stores' answer: the markers of the stores in
    // the radius around `geolocation`, pins fetched as they are needed. A pass of its own.
    void ShowStoreAnswer(const std::vector<std::shared_ptr<WorkingHoursData_ClientDTO::Group>>& groups,
                         Engine::Vector2 geolocation);
    void ClearStoreMarkers();
    void SetTempMarker(Engine::Vector2 geolocation, const std::string& label);
    void ClearTempMarker();
    void StartUserLocationTracking();
    void StopUserLocationTracking();
    void MoveTo(Engine::Vector2 position);
    void MoveTo(Engine::Vector2 position, float zoom);
    void DrawRadiusCircle(float radiusInKiloMeters);
    void GetGeolocation(const std::string& searchText, GeolocationCallback onCompleteCallback);

    // The great-circle distance in metres between two positions given longitude first.
    static double GetDistance(double lng1, double lat1, double lng2, double lat2);
    static float Remap(float value, float sourceMin, float sourceMax, float targetMin, float targetMax);

    // "latitude,longitude" in the invariant form, as the store requests carry a position.
    static std::string GeolocationText(Engine::Vector2 geolocation);

    // Diagnostics and tests.
    std::size_t StoreMarkerCount() const { return retailerMarkers.size(); }
    bool HasMovement() const { return hasMovement; }
    float CurrentZoom() const { return currentZoom; }
    // The device position, or the fallback where the device knows none.
    Engine::Vector2 ServicePosition() const;
    // Passes begun; a pass adds markers only while it is the latest.
    int MarkerPasses() const { return markerPass_; }
    // The time the last pass took from the answer to its last marker, in seconds of real time.
    double LastPassSeconds() const { return lastPassSeconds_; }

    // Component
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLocationInitialized();
    void OnLocationChanged();
    void OnMapRadiusChanged();
    void BecomeReady();
    Engine::Routine WatchLocationSource();
    void PlaceStores(int pass, const std::vector<std::shared_ptr<WorkingHoursData_ClientDTO::Group>>& groups,
                     Engine::Vector2 geolocation, Engine::Ref<Nimbrel::UI::Views::Window> loading);
    Engine::Routine AddMarkers(int pass, Engine::Vector2 geolocation, std::vector<StorePointer> stores,
                               Engine::Ref<Nimbrel::UI::Views::Window> loading, double answerTime);
    Engine::Routine Geocode(std::string query, GeolocationCallback callback);
    void CloseLoading(Engine::Ref<Nimbrel::UI::Views::Window>& loading);

    std::vector<std::uint64_t> retailerMarkers;
    // The answer of the latest pass: its stores' retailers and types live in it, and the
    // markers, their pins and the windows their taps open need them.
    std::vector<std::shared_ptr<WorkingHoursData_ClientDTO::Group>> passGroups_;
    bool hasMovement = false;
    Engine::Vector2 fromPosition{0, 0}, toPosition{0, 0};
    double fromTileX = 0, fromTileY = 0, toTileX = 0, toTileY = 0;
    int moveZoom = 0;
    float angle = 0;
    float newZoom = 0;
    float currentZoom = 0;
    bool currentZoomSeeded_ = false;
    float zoomVelocityReference = 0;
    bool noLocationSaid_ = false;
    int markerPass_ = 0;
    double lastPassSeconds_ = 0;
};

}  // namespace Orvalis::UI::Views::WorkingHours
