// The demo's map services over loopback HTTP: tiles that decode and join up, the geocoder's
// places and positions in the common answer form, the IP lookup pair and the push posts.
#include <gtest/gtest.h>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/MapDemo.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/map/Geocoder.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::MapDemo;

// Drives the demo's map services mostly through real HTTP requests, while the geocoder's table of
// cases calls the demo's static function directly and hands its text to the app's own reader.
// GoogleTest builds a fresh fixture for each test, so each one has its own server and log, and the
// server ends with the fixture. An answer must be tested for truth before its status or body is
// read, because an unanswered request gives an empty result.
class MapDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};
    httplib::Result Fetch(const std::string& path) { return server.Client()->Get(path.c_str()); }
};

TEST_F(MapDemoRoutesTests, TilesArePicturesInsideTheWorldOnly) {
    ASSERT_TRUE(server.Ok());
    // At zoom 15 columns and rows run from 0 to 32767, so 17838 and 11681 lie well inside the
    // grid.
    auto tile = Fetch("/tiles/15/17838/11681.png");
    ASSERT_TRUE(tile && tile->status == 200);
    auto texture = Engine::Texture2D::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(tile->body.data()), tile->body.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 256);
    // Zoom 2 has four columns, 0 to 3, so column 4 is the first one past the edge, and -1 lies
    // before the first. Tile 0/0 would exist in the grid at zoom 20, so there it is the zoom that
    // is refused.
    for (const char* outside : {"/tiles/2/4/0.png", "/tiles/20/0/0.png", "/tiles/3/-1/0.png"}) {
        auto result = Fetch(outside);
        ASSERT_TRUE(result) << outside;
        EXPECT_EQ(result->status, 404) << outside;
    }
}

TEST_F(MapDemoRoutesTests, TheGeocoderKnowsSomePlacesAndTheTownOfAPosition) {
    // Each case fills either the address or the position. An empty `formatted` means that the
    // reader must find no results.
    struct Case {
        std::string address;
        std::string latlng;
        std::string key;
        std::string status;
        std::string formatted;
    } cases[] = {
        {"Trg bana Jelačića, Croatia", "", MapDemo::GEOCODER_KEY, "OK", "Trg bana Josipa Jelačića, 10000 Zagreb, Croatia"},
        {"  riva , Croatia", "", MapDemo::GEOCODER_KEY, "OK", "Obala Hrvatskog narodnog preporoda, 21000 Split, Croatia"},
        {"Atlantis, Croatia", "", MapDemo::GEOCODER_KEY, "ZERO_RESULTS", ""},
        {"Split, Croatia", "", "wrong", "REQUEST_DENIED", ""},
        {"", "45.3300000,14.4400000", MapDemo::GEOCODER_KEY, "OK", "Rijeka, Croatia"},
        {"", "10,10", MapDemo::GEOCODER_KEY, "ZERO_RESULTS", ""},
    };
    for (const Case& c : cases) {
        // The answer is dumped to text and read back, so the reader gets the same form that a
        // client would receive.
        MapDemo::Json answer = MapDemo::Geocode(c.address, c.latlng, c.key);
        EXPECT_EQ(answer["status"], c.status) << c.address << c.latlng;
        auto results = Engine::Geocoder::ReadResults(answer.dump());
        if (c.formatted.empty()) {
            EXPECT_TRUE(results.empty()) << c.address << c.latlng;
            // Without a place there is no first result to look at, so the case ends here.
            continue;
        }
        ASSERT_EQ(results.size(), 1u) << c.address << c.latlng;
        EXPECT_EQ(results[0].formattedAddress, c.formatted);
    }
    // Over HTTP the query is decoded as sent.
    auto result = Fetch("/geocode/json?address=Korzo%2C%20Croatia&key=" + std::string(MapDemo::GEOCODER_KEY));
    ASSERT_TRUE(result && result->status == 200);
    auto results = Engine::Geocoder::ReadResults(result->body);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0].location.latitude, 45.3275, 1e-9);
}

TEST_F(MapDemoRoutesTests, TheIpLookupAnswersTheEchoedAddressOnly) {
    auto echo = Fetch("/ip/echo");
    ASSERT_TRUE(echo && echo->status == 200);
    // The echoed address ends with a line break, which belongs to the expected body.
    EXPECT_EQ(echo->body, std::string(MapDemo::PUBLIC_ADDRESS) + "\n");
    auto where = Fetch(std::string("/ipgeo/") + MapDemo::PUBLIC_ADDRESS + "/json/");
    ASSERT_TRUE(where && where->status == 200);
    auto json = MapDemo::Json::parse(where->body);
    EXPECT_EQ(json["country_name"], "Croatia");
    EXPECT_EQ(json["city"], "Zagreb");
    auto other = Fetch("/ipgeo/203.0.113.9/json/");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

TEST_F(MapDemoRoutesTests, PushPostsAreKeptAndLoggedWithoutTheToken) {
    auto client = server.Client();
    auto posted = client->Post(MapDemo::USER_DATA_ROUTE,
                               R"({"DeviceToken":"secret-token","UserCustomData":{"Username":"x"},"UserGeolocation_Lat":0,"UserGeolocation_Lon":0})",
                               "application/json");
    ASSERT_TRUE(posted && posted->status == 200);
    auto opened = client->Post(MapDemo::NOTIFICATION_OPEN_ROUTE, R"(["NotificationId_7"])", "application/json");
    ASSERT_TRUE(opened && opened->status == 200);
    // Broken JSON must still get an answer, with status 400, and not a dropped connection.
    auto bad = client->Post(MapDemo::USER_DATA_ROUTE, "{not json", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // Stopping joins the server thread, so the log is complete before it is read.
    server.Stop();
    bool logged = false;
    for (const std::string& line : server.LogLines()) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
        // This post's body is expected in the log as sent. Finding it also shows that the log
        // isn't empty, in which case the token check above would pass without looking at a line.
        if (line.find("push post /push/notificationopened: [\"NotificationId_7\"]") != std::string::npos) logged = true;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
