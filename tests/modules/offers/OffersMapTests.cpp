/*
 * Drives the offers map with a scripted device position and a fake geocoder, so no network or real
 * location is needed. The fixture holds one shared optional coordinate; the location source reads
 * it when polled, and the location service passes it on to the map. A test builds the map with
 * Make, changes the coordinate with MoveTo, which also steps frames, and then checks readiness,
 * geocoding answers and tracked positions. The distance checks call a static function and need no
 * map.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/location/LocationSources.hpp"
#include "modules/offers/map/OffersMap.hpp"
#include "support/PlayerFixture.hpp"

using Orvalis::UI::Views::Offers::IGeocoder;
using Orvalis::UI::Views::Offers::OffersMap;

namespace {

// Answers inside the Geocode call itself, so a test can check the results on the next line without
// stepping frames. Address and key are joined into one string per request, which lets one
// comparison cover both.
class FakeGeocoder : public IGeocoder {
public:
    std::vector<std::string> asked;
    bool found = true;
    void Geocode(const std::string& address, const std::string& apiKey, Callback callback) override {
        asked.push_back(address + " | " + apiKey);
        // 15.5 and 45.25 are exact in a float, so std::to_string gives 15.500000 and 45.250000
        // with no rounding noise.
        if (found) callback(true, "Ilica 1, 10000 Zagreb, Croatia", {15.5f, 45.25f});
        else callback(false, "ignored", {1, 1});
    }
};

// A device position the test sets.
class DrivenSource : public Engine::LocationSource {
public:
    explicit DrivenSource(std::shared_ptr<std::optional<Engine::GeoCoordinate>> at) : at_(std::move(at)) {}
    std::string Name() const override { return "test"; }
    std::optional<Engine::GeoCoordinate> Poll() override { return *at_; }

private:
    // Shared with the fixture, not copied by value: a coordinate written after the source was
    // created is seen at the next Poll. An empty optional means no position yet.
    std::shared_ptr<std::optional<Engine::GeoCoordinate>> at_;
};

class OffersMapTests : public Testing::PlayerFixture {
protected:
    OffersMapTests() {
        // Must be in place before Make adds a LocationService. The lambda captures this and reads
        // position, which is already initialised when the constructor body runs.
        Engine::LocationSources::SetOverride([this] { return std::make_unique<DrivenSource>(position); });
    }
    // The override holds a pointer to this fixture, so it must be removed before the fixture is
    // gone.
    ~OffersMapTests() override { Engine::LocationSources::SetOverride(nullptr); }
    // The component with its location service; ready once the device has a position.
    OffersMap* Make(std::shared_ptr<FakeGeocoder> service, std::string key = "key") {
        // The scope stays open until Make returns, so the geocoder, key and service are assigned
        // within it. The missing-key test expects its warning right after Make, without a frame
        // step.
        Engine::BuildScope scope;
        Engine::SceneObject* object = MakeObject("OffersMap");
        auto* location = object->AddComponent<Engine::LocationService>();
        auto* map = object->AddComponent<OffersMap>();
        map->geocoder = std::move(service);
        map->googleApiKey = std::move(key);
        map->locationService = location;
        return map;
    }
    // Takes latitude first, while the map's Vector2 has longitude in x and GetDistance takes
    // longitude first. The two steps let the new position travel from the source to the map before
    // the caller checks it.
    void MoveTo(double lat, double lon) {
        *position = Engine::GeoCoordinate{lat, lon};
        driver->Step(2);
    }
    std::shared_ptr<std::optional<Engine::GeoCoordinate>> position =
        std::make_shared<std::optional<Engine::GeoCoordinate>>();
};

}  // namespace

TEST_F(OffersMapTests, GeolocationThroughTheGivenGeocoder) {
    auto geocoder = std::make_shared<FakeGeocoder>();
    OffersMap* map = Make(geocoder);
    int readied = 0;
    map->OnReady.Subscribe([&] { ++readied; });
    driver->Step(2);
    EXPECT_FALSE(map->IsReady()) << "no position yet";
    // This early call is dropped, not queued: the list of requests at the end of the test has no
    // entry for it.
    map->GetGeolocation("Ilica 1", [](bool, const std::string&, Engine::Vector2) {});
    EXPECT_TRUE(geocoder->asked.empty()) << "nothing is asked before the position is known";
    MoveTo(45.815, 15.9819);
    ASSERT_TRUE(map->IsReady());
    EXPECT_EQ(readied, 1);
    std::vector<std::string> answers;
    auto record = [&](bool found, const std::string& address, Engine::Vector2 at) {
        answers.push_back((found ? "found " : "none ") + address + " " + std::to_string(at.x) + "," + std::to_string(at.y));
    };
    // The map trims the text and appends the country, so "  Ilica 1  " is asked as "Ilica 1,
    // Croatia".
    map->GetGeolocation("  Ilica 1  ", record);
    map->GetGeolocation("   ", record);  // blank: nothing asked
    geocoder->found = false;
    map->GetGeolocation("Nigdje", record);
    EXPECT_EQ(geocoder->asked, (std::vector<std::string>{"Ilica 1, Croatia | key", "Nigdje, Croatia | key"}));
    // Three calls leave two requests and two answers. The fake's "ignored" text and its {1, 1}
    // point do not reach the caller, who gets an empty address and zeros.
    EXPECT_EQ(answers, (std::vector<std::string>{"found Ilica 1, 10000 Zagreb, Croatia 15.500000,45.250000",
                                                 "none  0.000000,0.000000"}));
}

TEST_F(OffersMapTests, WithoutAServiceOrKey) {
    OffersMap* map = Make(nullptr, "");
    EXPECT_FALSE(map->IsReady());
    EXPECT_EQ(log.Count("Missing Google API Key", Engine::LogLevel::Warning), 1);
    bool called = false;
    // With no geocoder the callback is not called at all, not even with found set to false.
    map->GetGeolocation("Ilica 1", [&](bool, const std::string&, Engine::Vector2) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(OffersMapTests, DistanceTable) {
    // Longitude comes before latitude in each pair, as in GetDistance. The Zagreb to Split row
    // would catch a swap: the swapped distance is about 7 km shorter, far outside its 1.5 km
    // tolerance.
    struct Case {
        double lng1, lat1, lng2, lat2, metres, tolerance;
    } const cases[] = {
        {15.9819, 45.8150, 15.9819, 45.8150, 0, 0.001},
        {0, 0, 0, 1, 111'193, 20},            // one degree of latitude with the rounded pi
        {15.9819, 45.8150, 16.4402, 43.5081, 258'900, 1'500},  // Zagreb to Split
    };
    for (const Case& c : cases)
        EXPECT_NEAR(OffersMap::GetDistance(c.lng1, c.lat1, c.lng2, c.lat2), c.metres, c.tolerance) << c.metres;
}

TEST_F(OffersMapTests, TrackingFollowsTheDeviceUntilStoppedAndIgnoresJitter) {
    OffersMap* map = Make(std::make_shared<FakeGeocoder>());
    MoveTo(45.815, 15.9819);
    ASSERT_TRUE(map->IsReady());
    EXPECT_EQ(map->CurrentGeolocation, Engine::Vector2(0, 0)) << "not tracking: nothing copied";

    // Starting copies the known position at once; no frame is stepped before the check below.
    map->StartUserLocationTracking();
    map->StartUserLocationTracking();  // a second start changes nothing
    EXPECT_TRUE(map->IsUserLocationTracking());
    EXPECT_EQ(map->CurrentGeolocation, Engine::Vector2(15.9819f, 45.815f)) << "x longitude, y latitude";
    EXPECT_EQ(map->lastGeolocation, map->CurrentGeolocation);

    // The latitude moves by 0.000002, whose square is 4e-12 and so below 1e-10. The next move
    // changes it by about 0.005, a square near 2.6e-5, and is followed.
    MoveTo(45.815002, 15.9819);  // a squared difference under 1e-10: the same place
    EXPECT_EQ(map->CurrentGeolocation, Engine::Vector2(15.9819f, 45.815f));
    MoveTo(45.8201, 15.9900);
    EXPECT_EQ(map->CurrentGeolocation, Engine::Vector2(15.9900f, 45.8201f));
    EXPECT_EQ(map->lastGeolocation, map->CurrentGeolocation);

    map->StopUserLocationTracking();
    EXPECT_FALSE(map->IsUserLocationTracking());
    MoveTo(43.5081, 16.4402);
    EXPECT_EQ(map->CurrentGeolocation, Engine::Vector2(15.9900f, 45.8201f)) << "no longer followed";
    map->StopUserLocationTracking();  // a second stop changes nothing
}

