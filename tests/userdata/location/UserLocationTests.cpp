// Where the user is: the IP lookup pair (with the echo answer checked), the device position
// with one reverse geocoding, the coordinate texts under a decimal-comma locale, and the IP
// lookup taking over when the device has no position.
#include <gtest/gtest.h>

#include "engine/location/LocationService.hpp"
#include "engine/location/LocationSources.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/net/WebRequest.hpp"
#include "support/CommaLocale.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"
#include "userdata/location/UserDataLocationServiceController.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"

namespace {

using Orvalis::UserData::UserDataLocationServiceController;
using Orvalis::UserData::UserDataManagerSingleton;

// The region "Grad Zagreb" and the locality "Zagreb" differ on purpose: the tests expect "Zagreb"
// as the city, so the locality has to be the one chosen.
constexpr const char* REVERSE_ANSWER = R"({"results":[{"formatted_address":"Zagreb, Croatia",
  "geometry":{"location":{"lat":45.815,"lng":15.9819}},
  "address_components":[{"long_name":"Grad Zagreb","types":["administrative_area_level_1"]},
  {"long_name":"Zagreb","types":["locality","political"]},{"long_name":"Croatia","types":["country","political"]}]}],
  "status":"OK"})";

// Points the location controller at a loopback server that plays the IP echo, the IP geolocation
// and the geocoder. MakeController chooses the sources, Settle lets the requests finish, and Value
// reads what ended up in the user data manager. The manager is created first, so it is there to
// receive the results.
class UserLocationTest : public Testing::PlayerFixture {
protected:
    UserLocationTest() {
        // The answer is padded with a space and a line break. The lookup only reaches the
        // geolocation path below if it trims them first.
        server.SetText("GET", "/ip/echo", " 198.51.100.23\n");
        server.SetJson("GET", "/ipgeo/198.51.100.23/json/", R"({"country_name":"Croatia","city":"Zagreb","region":"x"})");
        server.SetJson("GET", "/geocode/json", REVERSE_ANSWER);
        Engine::MapServices::SetGeocoderUrl(server.Url("/geocode/json"));
        manager = MakeObject("UserData")->AddComponent<UserDataManagerSingleton>();
    }
    ~UserLocationTest() override {
        // The source override and the geocoder address are set through static calls and would
        // carry over into later tests. They are undone here while the server member still exists.
        Engine::LocationSources::SetOverride({});
        Engine::MapServices::Reset();
    }

    // Gives a controller with the chosen sources switched on. Its addresses and references are
    // assigned before the next driver step.
    UserDataLocationServiceController* MakeController(bool ip, bool device) {
        auto* object = MakeObject("Location");
        auto* maps = MakeObject("Maps", object);
        // The maps object, which also carries the location service, starts out inactive.
        maps->SetActive(false);
        auto* controller = object->AddComponent<UserDataLocationServiceController>();
        controller->enableIPLocationService = ip;
        controller->enableGoogleMapsLocationService = device;
        controller->ipEchoUrl = server.Url("/ip/echo");
        controller->ipGeolocationUrl = server.Url("/ipgeo");
        controller->googleApiKey = "key";
        controller->mapsRootGO = maps;
        controller->locationService = maps->AddComponent<Engine::LocationService>();
        return controller;
    }
    // The first steps give the controller a chance to send its request; without them no transfer
    // might be active yet and the wait would end at once. The last steps let the code handle the
    // answer.
    void Settle() {
        driver->Step(2);
        driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 600);
        driver->Step(2);
    }
    // A value that was never stored reads as the text "null", which is what the tests compare
    // with.
    std::string Value(const char* key) const { return manager->GetCurrentCustomUserDataValue(key); }

    Testing::TestServer server;
    UserDataManagerSingleton* manager = nullptr;
};

}  // namespace

TEST(IpLiteralTest, OnlyATrimmedAddressLiteralIsTaken) {
    struct Case {
        const char* answer;
        const char* literal;  // null: refused
    } cases[] = {
        {"198.51.100.23", "198.51.100.23"},
        {" 198.51.100.23\r\n", "198.51.100.23"},
        {"2001:db8::1", "2001:db8::1"},
        {"\t2001:db8:0:0:0:0:2:1 ", "2001:db8:0:0:0:0:2:1"},
        {"198.51.100.23/../../admin", nullptr},
        {"198.51.100", nullptr},
        {"198.51.100.23 198.51.100.24", nullptr},
        {"<html><body>Your IP</body></html>", nullptr},
        {"example.com", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto literal = UserDataLocationServiceController::IpLiteral(c.answer);
        // The optional is compared directly with the string, so a refused address shows up as a
        // failed comparison and not as a read of an empty optional.
        if (c.literal) EXPECT_EQ(literal, std::string(c.literal)) << c.answer;
        else EXPECT_FALSE(literal.has_value()) << c.answer;
    }
}

TEST_F(UserLocationTest, TheIpLookupStoresCountryAndCityAndRunsAgainAtFocusGain) {
    auto* controller = MakeController(true, true);
    Settle();
    EXPECT_EQ(Value("Geolocation_Country"), "Croatia");
    EXPECT_EQ(Value("Geolocation_City"), "Zagreb");
    ASSERT_TRUE(controller->currentIPData.has_value());
    EXPECT_EQ(server.RequestsTo("GET", "/ipgeo/198.51.100.23/json/").size(), 1u);
    EXPECT_EQ(Value("Geolocation_Lat"), "null") << "the IP source sets no coordinates";
    controller->InitializeLocationService();
    EXPECT_FALSE(controller->MapInitialized()) << "with the IP source the device is never used";
    Settle();
    // Pausing and resuming the player stands for the app losing and regaining focus.
    player->Pause(true);
    player->Pause(false);
    Settle();
    // Three lookups: at the start, at the explicit InitializeLocationService call and at the
    // return from the pause.
    EXPECT_EQ(server.RequestsTo("GET", "/ip/echo").size(), 3u);
}

TEST_F(UserLocationTest, AnEchoAnswerThatIsNotAnAddressEndsTheLookup) {
    server.SetText("GET", "/ip/echo", "../../admin?x=");
    auto* controller = MakeController(true, false);
    Settle();
    // The only request is the one to the echo service, so the refused text never went into a
    // second address.
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_FALSE(controller->currentIPData.has_value());
    EXPECT_EQ(Value("Geolocation_Country"), "null");
    EXPECT_TRUE(log.Contains("IP lookup: the echo service did not answer with an address"));
}

TEST_F(UserLocationTest, FailedOrUnreadableLookupsChangeNothing) {
    struct Case {
        int echoStatus;
        // The cases are a failing echo service, a geolocation answer that can't be parsed and one
        // with empty names. Empty names are not stored either: the value stays "null" and doesn't
        // become empty text.
        const char* geoBody;
    } cases[] = {{503, "{}"}, {200, "not json"}, {200, R"({"country_name":"","city":""})"}};
    for (const Case& c : cases) {
        server.SetText("GET", "/ip/echo", "198.51.100.23", c.echoStatus);
        server.SetText("GET", "/ipgeo/198.51.100.23/json/", c.geoBody);
        MakeController(true, false);
        Settle();
        EXPECT_EQ(Value("Geolocation_Country"), "null") << c.echoStatus << c.geoBody;
        EXPECT_EQ(Value("Geolocation_City"), "null") << c.echoStatus << c.geoBody;
    }
}

TEST_F(UserLocationTest, TheDevicePositionIsStoredWithDecimalPointsAndGeocodedOnce) {
    // The factory supplies a source with a fixed position, so the test needs no real device.
    Engine::LocationSources::SetOverride(
        [] { return std::make_unique<Engine::FixedLocationSource>(Engine::GeoCoordinate{45.815, 15.9819}); });
    // From here to the end of the test numbers are formatted with a decimal comma, so code that
    // follows the locale would store "45,815".
    Testing::CommaLocale comma;
    auto* controller = MakeController(false, true);
    driver->Step();
    controller->InitializeLocationService();
    EXPECT_TRUE(controller->MapInitialized());
    Settle();
    EXPECT_EQ(Value("Geolocation_Lat"), "45.815");
    EXPECT_EQ(Value("Geolocation_Lon"), "15.9819");
    EXPECT_EQ(Value("Geolocation_Country"), "Croatia");
    EXPECT_EQ(Value("Geolocation_City"), "Zagreb");
    auto geocoding = server.RequestsTo("GET", "/geocode/json");
    // One position leads to one geocoding request, although the country and the city both come
    // from it.
    ASSERT_EQ(geocoding.size(), 1u);
    // The request writes seven decimals while the stored values stay short: "45.8150000" against
    // "45.815". The only comma allowed is the one between latitude and longitude.
    EXPECT_EQ(geocoding[0].Param("latlng"), "45.8150000,15.9819000");
    EXPECT_EQ(server.RequestsTo("GET", "/ip/echo").size(), 0u);
}

TEST_F(UserLocationTest, WithoutADeviceSourceTheIpLookupTakesOver) {
    // The factory returns a null source, meaning that the device offers no position at all.
    Engine::LocationSources::SetOverride([] { return std::unique_ptr<Engine::LocationSource>(); });
    auto* controller = MakeController(false, true);
    driver->Step();
    controller->InitializeLocationService();
    Settle();
    // The IP lookup runs although its own switch is off. It brings a city but no coordinates, so
    // the latitude stays "null".
    EXPECT_EQ(Value("Geolocation_City"), "Zagreb");
    EXPECT_EQ(Value("Geolocation_Lat"), "null");
    EXPECT_EQ(log.Count("No device location is known; the public address is used instead", Engine::LogLevel::Warning), 1);
}
