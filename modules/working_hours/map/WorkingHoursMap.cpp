/*
 * Shows a place, a store or the user's position on the map, with a radius circle and the store
 * markers that belong to it. A focus call first settles CurrentGeolocation, then starts a move
 * that Update eases frame by frame, then asks the controller for stores. Each request or ready
 * answer takes a new number from markerPass_, and callbacks and the marker routine compare theirs
 * with it to drop stale work. Focusing by location, geocoding and requesting stores do nothing
 * until BecomeReady has run, which happens once the location service initialises or turns out to
 * have no source.
 */
#include "modules/working_hours/map/WorkingHoursMap.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Task.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/map/Geocoder.hpp"
#include "engine/map/MapMarker.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/map/MapView.hpp"
#include "engine/map/WebMercator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/LoadingWindow.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "userdata/manager/Constants.hpp"

namespace Orvalis::UI::Views::WorkingHours {

namespace {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

constexpr const char* LOADING_ERROR = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";
constexpr int CIRCLE_ZOOM = 20;

// Vectors hold longitude in x and latitude in y, while a coordinate takes latitude first, hence
// the swap. Passing a vector's fields in their own order would mirror the position.
Engine::GeoCoordinate ToGeo(Engine::Vector2 position) { return {position.y, position.x}; }
Engine::Vector2 ToVector(Engine::GeoCoordinate position) {
    return {static_cast<float>(position.longitude), static_cast<float>(position.latitude)};
}
float Length(Engine::Vector2 a, Engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// The zero vector stands for "no position" in the forced-place checks, so a real place at exactly
// 0, 0 cannot be forced.
bool NearZero(Engine::Vector2 v) { return Length(v, {0, 0}) < 0.00001f; }

// A critically damped spring towards `target`, as the engine's smooth damping works.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the caller passes a smoothing time of zero,
    // as Update does on a frame without elapsed time.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has reached or passed the target from either side. The value then snaps
    // to the target and the velocity becomes zero, so the spring does not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

void OpenMessage(const std::string& text) {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // Without a windows controller or a message window the text is silently dropped.
    if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
        message->Open(text, Windows::MessageType::Error, true);
}

double RealNow() {
    // A steady clock has no meaningful zero but never jumps with the system time, so only
    // differences between two readings are of use.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::RectTransform* WorkingHoursMap::Rect() const { return Engine::RectTransform::Of(Object()); }

void WorkingHoursMap::Awake() {
    // A key set on the component wins over the shared one. A blank key is only logged, and the map
    // goes on starting.
    if (googleApiKey.empty()) googleApiKey = Engine::MapServices::GeocoderKey();
    if (ExtensionMethods::TryTrim(googleApiKey).empty()) Engine::Log::Warning("Missing Google API Key", Object());
    if (auto* favorites = Favorites::Instance.Get()) favorites->OnMapRadiusChanged.Subscribe(this, &WorkingHoursMap::OnMapRadiusChanged);
    if (auto* service = locationService.Get()) {
        service->OnInitialized.Subscribe(this, &WorkingHoursMap::OnLocationInitialized);
        service->OnPositionChanged.Subscribe(this, &WorkingHoursMap::OnLocationChanged);
    }
}

void WorkingHoursMap::Start() {
    // With a service, readiness comes from its OnInitialized event or from the watcher, whichever
    // is first; without one there is nothing to wait for.
    if (locationService) StartRoutine(WatchLocationSource(), "WatchLocationSource");
    else BecomeReady();
}

void WorkingHoursMap::OnDestroy() {
    if (auto* favorites = Favorites::Instance.Get())
        favorites->OnMapRadiusChanged.Unsubscribe(this, &WorkingHoursMap::OnMapRadiusChanged);
    if (auto* service = locationService.Get()) {
        service->OnInitialized.Unsubscribe(this, &WorkingHoursMap::OnLocationInitialized);
        service->OnPositionChanged.Unsubscribe(this, &WorkingHoursMap::OnLocationChanged);
    }
}

Engine::Routine WorkingHoursMap::WatchLocationSource() {
    // The service takes its source as it starts; without one it never initialises.
    co_await Engine::NextFrame();
    // Leaves the map to OnInitialized when a source exists, and does nothing if that event has
    // already made the map ready.
    if (IsReady || !locationService || locationService->HasSource()) co_return;
    if (!noLocationSaid_) {
        noLocationSaid_ = true;
        Engine::Log::Warning("No device location is known; the store map starts at the centre of Zagreb", Object());
    }
    BecomeReady();
}

void WorkingHoursMap::OnLocationInitialized() { BecomeReady(); }

void WorkingHoursMap::BecomeReady() {
    // The watcher and the service event can both lead here; this guard lets OnReady be raised only
    // once.
    if (IsReady) return;
    IsReady = true;
    if (maps && !currentZoomSeeded_) {
        Engine::Vector2 start = ServicePosition();
        // The centre is set before OnReady is raised, so a handler that focuses at once starts its
        // move from this position.
        maps->SetCenter(ToGeo(start));
    }
    OnReady.Raise();
}

Engine::Vector2 WorkingHoursMap::ServicePosition() const {
    // The service's position counts only after it has initialised; until then callers get the
    // fixed fallback, so a usable position is always returned.
    if (locationService && locationService->IsInitialized()) return ToVector(locationService->CurrentPosition());
    return {FALLBACK_LONGITUDE, FALLBACK_LATITUDE};
}

std::string WorkingHoursMap::GeolocationText(Engine::Vector2 geolocation) {
    // Latitude is written first, the reverse of the vector's order: y, a comma, then x.
    return UserData::Constants::CoordinateText(geolocation.y) + "," + UserData::Constants::CoordinateText(geolocation.x);
}

// ---------------------------------------------------------------------------------------------
// Following the user

void WorkingHoursMap::StartUserLocationTracking() {
    // Repeated calls are ignored, so the stored position is written once for each start of
    // tracking and not on later position changes.
    if (IsUserLocationTracking) return;
    IsUserLocationTracking = true;
    if (locationService) locationService->SetUpdatePosition(true);
    // Both positions start equal, so OnLocationChanged measures the first movement from here.
    lastGeolocation = CurrentGeolocation = ServicePosition();
    Engine::Prefs::SetString(UserData::Constants::CUSTOM_USER_DATA_GEOLOCATION_LATITUDE,
                             UserData::Constants::CoordinateText(lastGeolocation.y));
    Engine::Prefs::SetString(UserData::Constants::CUSTOM_USER_DATA_GEOLOCATION_LONGITUDE,
                             UserData::Constants::CoordinateText(lastGeolocation.x));
}

void WorkingHoursMap::StopUserLocationTracking() {
    if (!IsUserLocationTracking) return;
    if (locationService) locationService->SetUpdatePosition(false);
    IsUserLocationTracking = false;
}

void WorkingHoursMap::OnLocationChanged() {
    if (!IsUserLocationTracking) return;
    Engine::Vector2 position = ServicePosition();
    // The limit is in degrees, roughly a metre on the ground, and filters out jitter. A larger
    // change updates the position but neither moves the map nor reloads stores.
    if (Length(position, lastGeolocation) < 0.00001f) return;
    lastGeolocation = CurrentGeolocation = position;
}

// ---------------------------------------------------------------------------------------------
// Focus

void WorkingHoursMap::FocusLocation(const std::string& location, const std::vector<int>& ids, Engine::DateTime dateTime,
                                    bool include) {
    if (!IsReady) return;
    // These are stored before the branches below, because the marker pass may read dateTimeToCheck
    // long after this call has returned.
    retailerIds = ids;
    dateTimeToCheck = dateTime;
    includeTime = include;
    // A forced place needs both a name and a position. While it is set it wins over any location
    // passed in, until ResetForcedGeolocation clears it.
    bool forced = !lastForcedGeolocationName.empty() && !NearZero(lastForcedGeolocation);
    if (ExtensionMethods::TryTrim(location).empty() && lastForcedGeolocationName.empty() && NearZero(lastForcedGeolocation)) {
        ClearTempMarker();
        // Tracking starts before the move because it sets CurrentGeolocation, which MoveTo uses as
        // the centre of the radius circle.
        StartUserLocationTracking();
        Engine::Log::Info("MoveTo (LocNull)", Object());
        MoveTo(ServicePosition());
        UpdateStoreMarkers(ServicePosition());
        return;
    }
    if (forced) {
        ForceMoveToGeolocation(lastForcedGeolocationName, ids, dateTime, include, lastForcedGeolocation);
        return;
    }
    StopUserLocationTracking();
    // The geocoder answers later, when the map may already be destroyed; the reference is checked
    // in the callback instead of capturing a bare this.
    Engine::Ref<WorkingHoursMap> self(this);
    GetGeolocation(location, [self, location](bool success, const std::string& address, Engine::Vector2 position) {
        WorkingHoursMap* map = self.Get();
        if (!map) return;
        if (!success) {
            // On failure the map, its place marker and its store markers stay as they were, though
            // tracking has already stopped.
            OpenMessage("Lokacija \"" + location + "\" nije pronađena.");
            return;
        }
        map->SetTempMarker(position, address);
        map->CurrentGeolocation = position;
        Engine::Log::Info("MoveTo (Loc " + location + ")", map->Object());
        map->MoveTo(position, map->zoomPerKms[0]);
        map->UpdateStoreMarkers(position);
    });
}

void WorkingHoursMap::FocusStore(const StorePointer& store, const std::vector<int>& ids, Engine::DateTime dateTime,
                                 bool include, bool showSundayOnly, bool openStoreDetails) {
    // No store means the same as a blank location: the forced place if one is set, otherwise the
    // user's position.
    if (!store) {
        FocusLocation("", ids, dateTime, include);
        return;
    }
    retailerIds = ids;
    dateTimeToCheck = dateTime;
    includeTime = include;
    StopUserLocationTracking();
    ClearTempMarker();
    // Must be set before MoveTo, which draws the radius circle round this point and not round its
    // own argument.
    CurrentGeolocation = store->GeolocationVector;
    Engine::Log::Info("MoveTo (Store " + store->Name + ")", Object());
    MoveTo(store->GeolocationVector, zoomPerKms[0]);
    UpdateStoreMarkers(store->GeolocationVector);
    if (!openStoreDetails) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* details = windows ? windows->GetWindow<Windows::WorkingHoursRetailerStoreDetailsWindow>() : nullptr)
        details->Open(store, showSundayOnly, true);
}

void WorkingHoursMap::ForceMoveToGeolocation(const std::string& location, const std::vector<int>& ids,
                                             Engine::DateTime dateTime, bool include, Engine::Vector2 geoLocation) {
    if (location.empty() || NearZero(geoLocation)) return;
    // FocusLocation passes these very members back in, so the assignments may be self-assignments,
    // which leave the values unchanged.
    lastForcedGeolocationName = location;
    lastForcedGeolocation = geoLocation;
    retailerIds = ids;
    dateTimeToCheck = dateTime;
    includeTime = include;
    StopUserLocationTracking();
    SetTempMarker(geoLocation, location);
    CurrentGeolocation = geoLocation;
    Engine::Log::Info("MoveTo (Loc " + location + ")", Object());
    MoveTo(geoLocation, zoomPerKms[0]);
    UpdateStoreMarkers(geoLocation);
}

void WorkingHoursMap::ResetForcedGeolocation() {
    lastForcedGeolocation = {0, 0};
    lastForcedGeolocationName.clear();
}

// ---------------------------------------------------------------------------------------------
// Geocoding

void WorkingHoursMap::GetGeolocation(const std::string& searchText, GeolocationCallback onCompleteCallback) {
    std::string trimmed = ExtensionMethods::TryTrim(searchText);
    // When the map is not ready or the text is blank the callback is never called, so a caller
    // must not wait for an answer in those cases.
    if (!IsReady || trimmed.empty()) return;
    // The country is added to every search, so "Split" is looked up as "Split, Croatia".
    StartRoutine(Geocode(trimmed + ", Croatia", std::move(onCompleteCallback)), "Geocode");
}

// The query and the callback are taken by value because the routine outlives the call that started
// it.
Engine::Routine WorkingHoursMap::Geocode(std::string query, GeolocationCallback callback) {
    Engine::Task<Engine::Geocoder::Answer> lookup = Engine::Geocoder::Find(query, googleApiKey);
    Engine::Geocoder::Answer answer = co_await lookup;
    auto results = Engine::Geocoder::ReadResults(answer.text);
    if (!callback) co_return;
    // The callback reports failure with an empty address and a zero position; otherwise the first
    // result is used and the rest are ignored.
    if (results.empty()) callback(false, "", {0, 0});
    else callback(true, results.front().formattedAddress, ToVector(results.front().location));
}

// ---------------------------------------------------------------------------------------------
// Markers

void WorkingHoursMap::SetTempMarker(Engine::Vector2 geolocation, const std::string& label) {
    if (!maps) return;
    // The place marker is held apart from the store markers, so clearing or counting those does
    // not touch it.
    maps->SetPlaceMarker(ToGeo(geolocation), tempMarkerTexture, label);
}

void WorkingHoursMap::ClearTempMarker() {
    if (maps) maps->ClearPlaceMarker();
}

void WorkingHoursMap::ClearStoreMarkers() {
    if (maps) {
        // Every marker of the view is a store marker (the place marker is apart): all go at once.
        if (retailerMarkers.size() == maps->MarkerCount()) {
            maps->RemoveAllMarkers();
        } else {
            // Last to first, as they were made.
            for (auto it = retailerMarkers.rbegin(); it != retailerMarkers.rend(); ++it) {
                // The list is fetched again on each round because the previous removal changed it.
                // Markers are matched by id, so one that the view no longer has is simply passed
                // over.
                const auto& markers = maps->Markers();
                auto found = std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m->Id() == *it; });
                if (found != markers.end()) maps->RemoveMarker(found->get());
            }
        }
    }
    retailerMarkers.clear();
}

void WorkingHoursMap::CloseLoading(Engine::Ref<Nimbrel::UI::Views::Window>& loading) {
    // A window that is gone or already closed is left alone, so calling this twice is harmless.
    if (auto* window = loading.Get(); window && window->IsOpen()) window->Close(true);
    loading = nullptr;
}

void WorkingHoursMap::UpdateStoreMarkers(Engine::Vector2 geolocation) {
    if (!IsReady) return;
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return;
    // Numbering the request makes every earlier one stale. If pass 4 answers after pass 5 has
    // begun, it closes its own loading window and leaves the markers alone.
    int pass = ++markerPass_;
    Engine::Ref<Nimbrel::UI::Views::Window> loading;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // With a store's details window about (open or not), the pass loads without one.
    bool detailsAbout = false;
    if (windows)
        for (Nimbrel::UI::Views::Window* window : windows->GetAllWindows())
            if (dynamic_cast<Windows::WorkingHoursRetailerStoreDetailsWindow*>(window)) detailsAbout = true;
    if (windows && !detailsAbout) {
        if (auto* window = windows->GetWindow<Misc::LoadingWindow>()) {
            window->Open(true);
            loading = window;
        }
    }
    auto* favorites = Favorites::Instance.Get();
    // Without a favourites manager both lists are empty, which is also how "no filter" is
    // expressed.
    std::vector<int> ids = favorites ? favorites->GetSelectedRetailersFilter() : std::vector<int>{};
    std::vector<int> types = favorites ? favorites->GetSelectedRetailerTypeFilters() : std::vector<int>{};
    Engine::Ref<WorkingHoursMap> self(this);
    controller->GET(
        ids, types, true, std::nullopt, std::nullopt, GeolocationText(geolocation),
        [self, pass, geolocation, loading](std::vector<std::shared_ptr<WorkingHoursController::Group>> groups,
                                           std::vector<std::shared_ptr<WorkingHoursController::Place>>) {
            WorkingHoursMap* map = self.Get();
            if (!map) return;
            // The captured reference is const inside the lambda, and CloseLoading clears the one
            // it is given, so it works on a copy.
            Engine::Ref<Nimbrel::UI::Views::Window> window = loading;
            // A newer pass owns the markers now.
            if (pass != map->markerPass_) {
                map->CloseLoading(window);
                return;
            }
            map->PlaceStores(pass, groups, geolocation, window);
        },
        [self, pass, loading](const std::string& /*error*/) {
            WorkingHoursMap* map = self.Get();
            Engine::Ref<Nimbrel::UI::Views::Window> window = loading;
            if (!map) return;
            map->CloseLoading(window);
            // A failure of an overtaken pass is not reported, since the newer one will bring its
            // own result.
            if (pass == map->markerPass_) OpenMessage(LOADING_ERROR);
        });
}

void WorkingHoursMap::ShowStoreAnswer(const std::vector<std::shared_ptr<WorkingHoursData_ClientDTO::Group>>& groups,
                                      Engine::Vector2 geolocation) {
    // Taking a new number here makes any request still under way stale, so its late answer cannot
    // replace these stores. There is no loading window to close.
    PlaceStores(++markerPass_, groups, geolocation, nullptr);
}

void WorkingHoursMap::PlaceStores(int pass, const std::vector<std::shared_ptr<WorkingHoursData_ClientDTO::Group>>& groups,
                                  Engine::Vector2 geolocation, Engine::Ref<Nimbrel::UI::Views::Window> loading) {
    double answerTime = RealNow();
    // Old markers are removed only now that the answer is here, so they stay visible during the
    // request.
    ClearStoreMarkers();
    // The map shares ownership of the answer's groups until the next pass replaces them.
    passGroups_ = groups;
    std::optional<Engine::DateTime> openAt;
    // The time is left empty unless only open stores are wanted; then it is the moment given by
    // the last focus call, not the current time.
    if (ShowOnlyCurrentlyOpenStores) openAt = dateTimeToCheck;
    auto stores = WorkingHoursController::GetStoresByNameAndInDistance(groups, MAX_STORE_MARKERS, geolocation, "", openAt);
    StartRoutine(AddMarkers(pass, geolocation, std::move(stores), loading, answerTime), "AddMarkers");
}

Engine::Routine WorkingHoursMap::AddMarkers(int pass, Engine::Vector2 /*geolocation*/, std::vector<StorePointer> stores,
                                            Engine::Ref<Nimbrel::UI::Views::Window> loading, double answerTime) {
    for (const StorePointer& store : stores) {
        // Checked before each store, so an overtaken routine starts no further downloads.
        if (pass != markerPass_) break;
        if (!store || !maps) continue;
        std::shared_ptr<Engine::Texture> picture;
        std::string label;
        if (Database::Models::Retailer* retailer = store->Retailer.Get()) {
            label = retailer->Name + "\n" + store->Name;
            co_await retailer->DownloadMapPinImage();
            // The retailer may have been dropped during the wait, so the reference is read again
            // before the picture is taken.
            if ((retailer = store->Retailer.Get())) picture = retailer->MapPinImage;
        }
        if (Database::Models::RetailerStoreType* type = store->RetailerStoreType.Get()) {
            // The store type replaces the retailer's label whenever there is one, but replaces its
            // picture only if a pin was loaded. A store with both and no type pin therefore shows
            // the type's name with the retailer's pin.
            label = type->Name + "\n" + store->Name;
            bool hasPin = co_await type->DownloadMapPinImage();
            if (hasPin && (type = store->RetailerStoreType.Get())) picture = type->MapPinImage;
        }
        // The pass may have been overtaken while a pin was loading.
        if (pass != markerPass_ || !maps) break;
        if (!picture) picture = defaultPinTexture;
        if (label.empty()) label = store->Name;
        Engine::MapMarker* marker = maps->CreateMarker(ToGeo(store->GeolocationVector), picture, label);
        if (!marker) continue;
        // The id is recorded at once, so ClearStoreMarkers can remove this marker even if the pass
        // is cut short at the next store.
        retailerMarkers.push_back(marker->Id());
        Engine::Ref<WorkingHoursMap> self(this);
        // The handler holds a share in the store, so a tap long after this routine has ended still
        // has a store to pass on.
        StorePointer tapped = store;
        marker->OnClick.Subscribe([self, tapped](Engine::MapMarker*) {
            if (WorkingHoursMap* map = self.Get()) map->OnClickedRetailerStoreMarker.Raise(tapped);
        });
    }
    if (pass == markerPass_) lastPassSeconds_ = RealNow() - answerTime;
    // Reached after a break as well, so an overtaken pass still closes the window it opened.
    CloseLoading(loading);
}

// ---------------------------------------------------------------------------------------------
// Radius and moves

void WorkingHoursMap::DrawRadiusCircle(float radiusInKiloMeters) {
    if (!maps) return;
    Engine::GeoCoordinate centre = ToGeo(CurrentGeolocation);
    // A point due east at the given distance turns kilometres into a radius in tile units at this
    // latitude, where the scale differs from that at the equator.
    Engine::GeoCoordinate east = Engine::WebMercator::Destination(centre, radiusInKiloMeters, 90);
    Engine::TilePoint c = Engine::WebMercator::ToTile(centre, CIRCLE_ZOOM);
    Engine::TilePoint e = Engine::WebMercator::ToTile(east, CIRCLE_ZOOM);
    double r = e.x - c.x;
    std::vector<Engine::GeoCoordinate> points;
    points.reserve(256);
    for (int i = 0; i < 256; ++i) {
        // 256 steps of 1.40625 degrees make the full 360; step 64, for example, lies at 90
        // degrees.
        double a = i * 1.40625 * (3.14159265358979323846 / 180);
        points.push_back(Engine::WebMercator::FromTile({c.x + r * std::cos(a), c.y + r * std::sin(a)}, CIRCLE_ZOOM));
    }
    maps->ClearPolygon();
    maps->SetPolygon(std::move(points), {1, 0, 0, 0.7f}, 1.5f);
}

void WorkingHoursMap::MoveTo(Engine::Vector2 position) {
    if (!maps) return;
    fromPosition = ToVector(maps->Center());
    toPosition = position;
    // Both ends of the move are measured at this one zoom level, because tile coordinates of
    // different levels cannot be compared. Update converts back with the same level even while the
    // shown zoom changes.
    moveZoom = maps->IntZoom();
    Engine::TilePoint from = Engine::WebMercator::ToTile(maps->Center(), moveZoom);
    Engine::TilePoint to = Engine::WebMercator::ToTile(ToGeo(position), moveZoom);
    fromTileX = from.x;
    fromTileY = from.y;
    toTileX = to.x;
    toTileY = to.y;
    // Distances under 20 tiles are eased by Update from the start; longer ones jump straight to
    // the target.
    if (Engine::WebMercator::TileDistance(from, to) < 20) {
        angle = 0;
        hasMovement = true;
    } else {
        maps->SetCenter(ToGeo(position));
    }
    auto* favorites = Favorites::Instance.Get();
    // The circle's centre is CurrentGeolocation, so callers set that first. Without a favourites
    // manager the radius is 1 km, equal to the default option of 1000 m.
    DrawRadiusCircle(favorites ? favorites->GetRadiusInKiloMeters() : 1.f);
}

void WorkingHoursMap::MoveTo(Engine::Vector2 position, float zoom) {
    // Update takes its zoom from the radius index on each eased frame, so this value holds only
    // until the next such frame.
    newZoom = zoom;
    MoveTo(position);
}

void WorkingHoursMap::Update() {
    if (!IsReady || !hasMovement || !maps) return;
    Engine::Player* player = Engine::Player::Current();
    float dt = player ? player->DeltaTime() : 0.f;
    // The angle is the share of the move completed, from 0 to 1. With a time of 0.5 s, a frame of
    // 0.1 s adds 0.2; with a time of zero the first frame reaches 1 and the next one ends the
    // move.
    angle += time > 0 ? dt / time : 1.f;
    if (angle > 1) {
        // Cutting the overshoot back to 1 makes the last frame land exactly on the target tile.
        angle = 1;
        hasMovement = false;
    }
    Engine::TilePoint tile{fromTileX + (toTileX - fromTileX) * angle, fromTileY + (toTileY - fromTileY) * angle};
    Engine::GeoCoordinate centre = Engine::WebMercator::FromTile(tile, moveZoom);
    auto* favorites = Favorites::Instance.Get();
    int index = favorites ? favorites->GetRadiusIndex() : Favorites::DEFAULT_MAP_RADIUS_INDEX;
    // The index is clamped to this table's own size, which is separate from the table of radii.
    newZoom = zoomPerKms[std::clamp(index, 0, static_cast<int>(zoomPerKms.size()) - 1)];
    // The first eased move starts from where the map is, not from nothing.
    if (!currentZoomSeeded_) {
        currentZoom = static_cast<float>(maps->Zoom());
        currentZoomSeeded_ = true;
    }
    // With the frame time as smoothing time the easing factor is about 0.147 on every frame.
    // Starting at rest from zoom 10 towards 14, the first step gives 14 - 12 * 0.147, about 12.24.
    currentZoom = SmoothDamp(currentZoom, newZoom, zoomVelocityReference, dt, dt);
    maps->SetCenterAndZoom(centre, currentZoom);
}

void WorkingHoursMap::OnMapRadiusChanged() {
    // Markers of the old radius go at once, and no stores are requested here, which keeps slider
    // movement free of requests.
    ClearStoreMarkers();
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    DrawRadiusCircle(favorites->GetRadiusInKiloMeters());
    int index = std::clamp(favorites->GetRadiusIndex(), 0, static_cast<int>(zoomPerKms.size()) - 1);
    // Moving to the current position makes Update run again, and that is what eases the zoom to
    // the new radius.
    MoveTo(CurrentGeolocation, zoomPerKms[index]);
}

// ---------------------------------------------------------------------------------------------
// Distances

double WorkingHoursMap::GetDistance(double lng1, double lat1, double lng2, double lat2) {
    // Arguments are in degrees with longitude first. This is the haversine formula: the arcsine
    // gives half the central angle, so it is multiplied by the diameter and not the radius.
    const double f = DEGREES_TO_RADIANS;
    const double phi1 = lat1 * f;
    const double phi2 = lat2 * f;
    const double halfDeltaPhi = (phi2 - phi1) / 2;
    const double halfDeltaLambda = (lng2 * f - lng1 * f) / 2;
    const double a = std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
    // Rounding can lift a just above 1 for antipodes; asin would then give NaN.
    return std::asin(std::sqrt(std::fmin(a, 1.0))) * EARTH_DIAMETER_METERS;
}

float WorkingHoursMap::Remap(float value, float sourceMin, float sourceMax, float targetMin, float targetMax) {
    // Linear and unclamped: 5 from 0..10 to 0..100 gives 50, and 15 gives 150. The source ends
    // must differ, as their difference is the divisor.
    return (value - sourceMin) / (sourceMax - sourceMin) * (targetMax - targetMin) + targetMin;
}

}  // namespace Orvalis::UI::Views::WorkingHours
