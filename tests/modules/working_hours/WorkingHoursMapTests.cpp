// The store map in its module: following the user (coordinates written in the invariant form),
// typed, forced and store focus, the geocoding text, animated and jumping moves with the eased
// zoom, marker passes (the 4,096 cap, stale and failed passes, default pins, taps) and the
// radius circle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/models/NoImage.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/location/LocationSources.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/map/MapView.hpp"
#include "engine/map/WebMercator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/LoadingWindow.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/screens/WorkingHoursMapScreen.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "support/CommaLocale.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursMap;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using Json = nlohmann::json;

// Drives the store map inside the opened module, with a fixed user position and a test server
// answering the start-up, store and geocoding requests. Focusing settles on a position, moves the
// map there and asks for the stores around it; the tests follow this through the recorded
// requests, the markers, the polygon and the message and loading windows. A server answer has to
// be set before the call that requests it. Requests finish over several frames, so Settle runs
// before their results are read.
constexpr const char* INIT_PATH = "/api/workinghours/initialization_optimized";
constexpr const char* GET_PATH = "/api/workinghours/get";
constexpr const char* GEOCODE_PATH = "/geocode/json";
// Vector2 holds longitude first, while GeoCoordinate and WebMercator::Destination take latitude
// first, hence the swapped {HOME.y, HOME.x} below.
const Engine::Vector2 HOME{15.9775f, 45.8131f};  // x longitude, y latitude

// One retailer with `count` stores on a spiral inside `radiusKm` of HOME, and one far away.
std::string Stores(int count, double radiusKm, const std::string& pin = "", int firstId = 1) {
    Json stores = Json::array();
    for (int i = 0; i < count; ++i) {
        // The square root spreads the stores evenly over the disc instead of crowding the centre,
        // and the half step keeps each one off the centre and inside the radius. Three stores in
        // 0.5 km lie at about 0.20, 0.35 and 0.46 km.
        double distance = radiusKm * std::sqrt((i + 0.5) / count);
        auto p = Engine::WebMercator::Destination({HOME.y, HOME.x}, distance, std::fmod(i * 137.5, 360.0));
        // The text is latitude first with a comma between the numbers. std::to_string follows the
        // C locale, so these answers need to be built while the decimal sign is a point.
        stores.push_back({{"Id", firstId + i}, {"Handle", "s-" + std::to_string(firstId + i)}, {"Name", "Store " + std::to_string(firstId + i)},
                          {"RetailerId", 1}, {"Geolocation", std::to_string(p.latitude) + ", " + std::to_string(p.longitude)}});
    }
    // Sent with every answer, roughly 260 km from HOME, so a test can see the map itself dropping
    // stores that are out of range. Its id stays clear of the generated ones.
    stores.push_back({{"Id", 99999}, {"Handle", "far"}, {"Name", "Far"}, {"RetailerId", 1}, {"Geolocation", "43.5081, 16.4402"}});
    Json retailer = {{"Id", 1}, {"Name", "Kvart"}};
    // The key is left out when there is no pin, so the retailer arrives without a path and its
    // stores fall back to the default texture.
    if (!pin.empty()) retailer["MapPinImagePath"] = pin;
    return Json({{"Groups", Json::array({{{"Retailer", retailer}, {"StoreTypes", Json::array()}, {"Stores", stores}}})},
                 {"Places", Json::array()}})
        .dump();
}

class WorkingHoursMapTests : public ShellFixture {
protected:
    WorkingHoursMapTests() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Engine::LocationSources::SetOverride(
            [] { return std::make_unique<Engine::FixedLocationSource>(Engine::GeoCoordinate{HOME.y, HOME.x}); });
        Engine::MapServices::SetTileUrlTemplate("");
        Engine::MapServices::SetGeocoderUrl(server.Url(GEOCODE_PATH));
        Engine::MapServices::SetGeocoderKey("key");
        Orvalis::WorkingHours::RegisterWorkingHoursScreens();
        Orvalis::WorkingHours::RegisterWorkingHoursMapScreen();
        server.SetJson("GET", INIT_PATH, "{}");
        server.SetJson("GET", GET_PATH, Stores(3, 0.5));
        // By default the geocoder finds nothing; a test that needs a real place replaces this
        // answer first.
        server.SetJson("GET", GEOCODE_PATH, R"({"results":[],"status":"ZERO_RESULTS"})");
    }
    // The location source and the map services are set through static calls and would outlast the
    // fixture, so later tests would inherit this position and geocoder address.
    ~WorkingHoursMapTests() override {
        Engine::LocationSources::SetOverride({});
        Engine::MapServices::Reset();
    }
    // The order matters: the controller exists once the module is opened, the map is requested
    // after initialisation, and it is used only after it reports ready. The parent is stretched
    // over the whole scene.
    void OpenMap() {
        StartApp();
        driver->Step();
        app->OpenModule("WorkingHoursModule");
        controller = WorkingHoursController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
        auto* parent = Engine::RectTransform::Create("MapHolder", scene);
        parent->SetAnchors({0, 0}, {1, 1});
        parent->SetSizeDelta({0, 0});
        map = controller->GetMap(parent, false);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(driver->RunUntil([&] { return map->IsReady; }, 120));
    }
    // The first steps give a request time to start; without them the transfer count could still be
    // zero and the wait would end at once. The last steps let the finished answer be turned into
    // markers or a message.
    void Settle() {
        driver->Step(2);
        driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 1200);
        driver->Step(3);
    }
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    bool LoadingShown() const {
        auto* loading = windows->GetWindow<Orvalis::UI::Misc::LoadingWindow>();
        return loading && loading->IsOpen();
    }

    WorkingHoursController* controller = nullptr;
    WorkingHoursMap* map = nullptr;
};

}  // namespace

TEST_F(WorkingHoursMapTests, ABlankFocusFollowsTheUserAndWritesTheCoordinatesWithPoints) {
    OpenMap();
    // Takes effect after the module is open and the server answers are built, so it touches only
    // what the map writes. With decimal commas, "45,8131,15,9775" could no longer be split into
    // two numbers.
    Testing::CommaLocale comma;
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    EXPECT_TRUE(map->IsUserLocationTracking);
    EXPECT_EQ(Engine::Prefs::GetString("Geolocation_Lat"), "45.8131");
    EXPECT_EQ(Engine::Prefs::GetString("Geolocation_Lon"), "15.9775");
    Settle();
    auto requests = server.RequestsTo("GET", GET_PATH);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("userGeolocation"), "45.8131,15.9775");
    EXPECT_EQ(requests[0].Param("includeStores"), "True");
    // Four stores are sent, three around HOME and the far one.
    EXPECT_EQ(map->StoreMarkerCount(), 3u) << "the far store is outside the radius";
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(log.Contains("MoveTo (LocNull)"));
    EXPECT_TRUE(map->maps->HasPolygon());
}

TEST_F(WorkingHoursMapTests, AtMostFourThousandAndNinetySixStoresGetMarkers) {
    // The outermost store lies just under 0.9 km from HOME, so distance does not thin out the
    // 5,000 and the cap alone decides the count.
    server.SetJson("GET", GET_PATH, Stores(5000, 0.9));
    OpenMap();
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    Settle();
    // A large answer decodes over a few frames.
    driver->RunUntil([&] { return map->StoreMarkerCount() >= 4096u; }, 600);
    EXPECT_EQ(map->StoreMarkerCount(), 4096u);
    EXPECT_EQ(map->maps->MarkerCount(), 4096u);
}

TEST_F(WorkingHoursMapTests, ATypedPlaceIsGeocodedInCroatiaOrTheUserIsTold) {
    OpenMap();
    // The padding checks two texts: the request carries the trimmed name with the country added,
    // while the message quotes the input exactly as typed.
    map->FocusLocation("  Atlantis ", {}, Engine::DateTime::Now(), true);
    Settle();
    auto asked = server.RequestsTo("GET", GEOCODE_PATH);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Param("address"), "Atlantis, Croatia");
    EXPECT_EQ(ShownMessage(), "Lokacija \"  Atlantis \" nije pronađena.");
    // A place that is not found ends the focus: no stores are requested and no place marker is
    // set.
    EXPECT_EQ(server.RequestsTo("GET", GET_PATH).size(), 0u);
    EXPECT_EQ(map->maps->PlaceMarker(), nullptr);

    server.SetJson("GET", GEOCODE_PATH, R"({"results":[{"formatted_address":"Split, Croatia",
        "geometry":{"location":{"lat":43.5081,"lng":16.4402}}}],"status":"OK"})");
    map->FocusLocation("Split", {}, Engine::DateTime::Now(), true);
    Settle();
    ASSERT_NE(map->maps->PlaceMarker(), nullptr);
    // The label is the geocoder's formatted address, not the typed "Split".
    EXPECT_EQ(map->maps->PlaceMarker()->Label(), "Split, Croatia");
    EXPECT_NEAR(map->CurrentGeolocation.y, 43.5081, 1e-4);
    // The server still sends the same four stores, but now the three around HOME are out of range
    // and only the far one remains.
    EXPECT_EQ(map->StoreMarkerCount(), 1u) << "only the store near Split";
}

TEST_F(WorkingHoursMapTests, AForcedPlaceWinsOverLaterFocusUntilReset) {
    OpenMap();
    Engine::Vector2 jarun{15.92f, 45.7835f};
    map->ForceMoveToGeolocation("Jarun", {}, Engine::DateTime::Now(), true, jarun);
    // Following the user and a typed place both have to give way while a position is forced; the
    // typed one must not even reach the geocoder.
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    map->FocusLocation("Split", {}, Engine::DateTime::Now(), true);
    EXPECT_EQ(map->CurrentGeolocation.x, jarun.x);
    EXPECT_FALSE(map->IsUserLocationTracking);
    EXPECT_EQ(server.RequestsTo("GET", GEOCODE_PATH).size(), 0u);
    // Lifts the forced position; it is the next focus that resumes tracking and leaves no place
    // marker.
    map->ResetForcedGeolocation();
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    EXPECT_TRUE(map->IsUserLocationTracking);
    EXPECT_EQ(map->maps->PlaceMarker(), nullptr);
}

TEST_F(WorkingHoursMapTests, AShortMoveAnimatesHalfASecondEasingFromTheMapsZoomAFarOneJumps) {
    OpenMap();
    double startZoom = map->maps->Zoom();
    // At this latitude 0.01 degrees of longitude is about 0.78 km, near enough to be animated. The
    // later target, some 260 km away, is not.
    Engine::Vector2 near = {HOME.x + 0.01f, HOME.y};
    map->MoveTo(near, 18.5f);
    EXPECT_TRUE(map->HasMovement());
    driver->Step();
    // The eased zoom starts from where the map was, not from nothing.
    EXPECT_GT(map->CurrentZoom(), startZoom - 0.01);
    EXPECT_LT(map->CurrentZoom(), 15.25 + 0.01);
    // One frame has already run, so half a second more carries the move past its end.
    driver->RunFor(0.5);
    EXPECT_FALSE(map->HasMovement());
    EXPECT_NEAR(map->maps->Center().longitude, near.x, 1e-4);
    EXPECT_GT(map->maps->Zoom(), startZoom);

    double zoom = map->maps->Zoom();
    map->MoveTo({16.4402f, 43.5081f}, 18.5f);
    EXPECT_FALSE(map->HasMovement());
    EXPECT_NEAR(map->maps->Center().latitude, 43.5081, 1e-4);
    EXPECT_DOUBLE_EQ(map->maps->Zoom(), zoom) << "a jump keeps the zoom";
}

TEST_F(WorkingHoursMapTests, AnOlderPassStopsWhenANewerOneStartsAndAFailedPassSaysSo) {
    OpenMap();
    // The first answer is large and held back for 0.3 seconds, so the second pass starts while it
    // is still pending. The later answer has two stores with ids from 500, and any store added
    // from the first would push the count above two.
    server.SetJson("GET", GET_PATH, Stores(40, 0.5));
    server.SetDelay("GET", GET_PATH, 0.3);
    map->UpdateStoreMarkers(HOME);
    driver->Step(2);
    server.SetDelay("GET", GET_PATH, 0);
    server.SetJson("GET", GET_PATH, Stores(2, 0.5, "", 500));
    map->UpdateStoreMarkers(HOME);
    Settle();
    ASSERT_EQ(server.RequestsTo("GET", GET_PATH).size(), 2u);
    EXPECT_EQ(map->StoreMarkerCount(), 2u) << "the older answer adds nothing";
    EXPECT_FALSE(LoadingShown());

    server.SetText("GET", GET_PATH, "boom", 500);
    map->UpdateStoreMarkers(HOME);
    // Checked before any frame runs: the loading window opens within the call itself.
    EXPECT_TRUE(LoadingShown());
    Settle();
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(ShownMessage(), "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.");
}

TEST_F(WorkingHoursMapTests, AStoreWithoutAPinGetsTheDefaultAndATapNamesItsStore) {
    OpenMap();
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    Settle();
    ASSERT_EQ(map->maps->MarkerCount(), 3u);
    const auto& marker = map->maps->Markers().front();
    EXPECT_EQ(marker->GetTexture(), map->defaultPinTexture);
    EXPECT_EQ(marker->Label(), "Kvart\nStore 1");
    std::vector<std::string> tapped;
    map->OnClickedRetailerStoreMarker.Subscribe([&](WorkingHoursMap::StorePointer store) { tapped.push_back(store->Handle); });
    // Raising the marker's own event takes the place of a tap; the map passes on the store that
    // belongs to the marker.
    marker->OnClick.Raise(marker.get());
    EXPECT_EQ(tapped, (std::vector<std::string>{"s-1"}));
}

TEST_F(WorkingHoursMapTests, ARadiusChangeClearsTheMarkersAndRedrawsTheCircle) {
    // Made before the map opens, so the manager is already in place when the map starts.
    MakeObject("Favorites")->AddComponent<WorkingHoursFavoritesManager>()->Initialize();
    OpenMap();
    map->FocusLocation("", {}, Engine::DateTime::Now(), true);
    Settle();
    ASSERT_GT(map->StoreMarkerCount(), 0u);
    // A copy, since the radius change below redraws the polygon and the old points are needed for
    // the comparison.
    auto before = map->maps->PolygonPoints();
    int radius = 0;
    // Index 6 is 10 km. The markers must be gone as soon as the setter returns, with no frame in
    // between.
    WorkingHoursFavoritesManager::Instance->SetRadiusIndex(6, radius);
    EXPECT_EQ(map->StoreMarkerCount(), 0u);
    ASSERT_EQ(map->maps->PolygonPoints().size(), 256u);
    // 10 km east of the centre, as drawn.
    EXPECT_GT(map->maps->PolygonPoints()[0].longitude - HOME.x, 5 * (before[0].longitude - HOME.x));
    WorkingHoursFavoritesManager::Instance->SetRadiusIndex(2, radius);
    EXPECT_EQ(radius, 1000);
}

TEST(WorkingHoursMapDistanceTest, DistancesOfTheBackendsFormula) {
    EXPECT_NEAR(WorkingHoursMap::GetDistance(15, 45, 15, 46), 111195, 1);
    EXPECT_NEAR(WorkingHoursMap::GetDistance(0, 0, 90, 0), 10007535, 1);
    // Takes longitude as x but writes latitude first, without a space or trailing zeros.
    EXPECT_EQ(WorkingHoursMap::GeolocationText({15.9819f, 45.815f}), "45.815,15.9819");
}
