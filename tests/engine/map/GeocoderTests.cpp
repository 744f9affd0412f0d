/*
 * Checks what the Geocoder sends and how it reads the reply, using a loopback server instead of a
 * real service. The fixture points the map services at that server; a test sets a reply, starts a
 * request and lets Await step frames until the task is done. An Answer carries the raw text, and
 * ReadResults turns it into results as a separate step, so the cases for malformed text need
 * neither server nor player.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/map/Geocoder.hpp"
#include "engine/map/MapServices.hpp"
#include "support/CommaLocale.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

using Engine::Geocoder;

namespace {

// Two of the components have two types each, so a reader that kept only the first type would be
// noticed.
constexpr const char* ZAGREB_ANSWER = R"({"results":[{"formatted_address":"Ilica 1, 10000 Zagreb, Croatia",
  "geometry":{"location":{"lat":45.8131,"lng":15.9775}},
  "address_components":[{"long_name":"1","types":["street_number"]},{"long_name":"Zagreb","types":["locality","political"]},
  {"long_name":"Croatia","types":["country","political"]}]}],"status":"OK"})";

class GeocoderTest : public Testing::PlayerFixture {
protected:
    GeocoderTest() {
        Engine::MapServices::SetGeocoderUrl(server.Url("/geocode/json"));
        // With no reverse address of its own, a reverse request goes to the geocoder address,
        // which is why the test of FindReverse sets its reply on the same path.
        Engine::MapServices::SetReverseGeocoderUrl(std::nullopt);
    }
    // The addresses are static state that outlives the fixture. Left in place, they would point
    // later tests at a server that is gone.
    ~GeocoderTest() override { Engine::MapServices::Reset(); }

    // Steps up to 1200 frames, so a test can treat the request as a plain call.
    Geocoder::Answer Await(Engine::Task<Geocoder::Answer> task) {
        driver->RunUntil([&] { return task.IsCompleted(); }, 1200);
        return task.Result();
    }

    Testing::TestServer server;
};

}  // namespace

TEST_F(GeocoderTest, APlaceIsAskedForWithItsTextAndKeyAndTheAnswerRead) {
    server.SetJson("GET", "/geocode/json", ZAGREB_ANSWER);
    // The text holds spaces, a comma and an ampersand. Unless it is escaped, the ampersand would
    // end the parameter and the server would see only the part before it.
    Geocoder::Answer answer = Await(Geocoder::Find("Ilica 1 & Co, Croatia", "key-123"));
    ASSERT_TRUE(answer.ok) << answer.error;
    auto request = server.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Param("address"), "Ilica 1 & Co, Croatia");
    EXPECT_EQ(request->Param("key"), "key-123");
    auto results = Geocoder::ReadResults(answer.text);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].formattedAddress, "Ilica 1, 10000 Zagreb, Croatia");
    EXPECT_DOUBLE_EQ(results[0].location.latitude, 45.8131);
    EXPECT_DOUBLE_EQ(results[0].location.longitude, 15.9775);
    ASSERT_EQ(results[0].addressComponents.size(), 3u);
    EXPECT_EQ(results[0].addressComponents[1].longName, "Zagreb");
    EXPECT_EQ(results[0].addressComponents[1].types, (std::vector<std::string>{"locality", "political"}));
}

TEST_F(GeocoderTest, APositionIsAskedForInTheInvariantFormUnderACommaLocale) {
    server.SetJson("GET", "/geocode/json", ZAGREB_ANSWER);
    // Stays alive until the end of the test so that the request is built under it. With decimal
    // commas the pair would read as 45,815,15,9819, which no longer shows where one number ends.
    Testing::CommaLocale comma;
    Geocoder::Answer answer = Await(Geocoder::FindReverse({45.815, 15.9819}, "k"));
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(server.LastRequest()->Param("latlng"), "45.8150000,15.9819000");
}

TEST_F(GeocoderTest, FailuresComeBackAsAnswersThatAreNotOk) {
    // Three kinds of failure follow: an error status, a connection closed by the server, and no
    // address to ask. Each must come back as an answer instead of an exception or a task that
    // never ends.
    server.SetText("GET", "/geocode/json", "busy", 503);
    EXPECT_FALSE(Await(Geocoder::Find("Split", "k")).ok);
    server.SetFault("GET", "/geocode/json", Testing::ServerFault::CloseConnection);
    EXPECT_FALSE(Await(Geocoder::Find("Split", "k")).ok);
    Engine::MapServices::SetGeocoderUrl("");
    Geocoder::Answer none = Await(Geocoder::Find("Split", "k"));
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.empty());
}

TEST(GeocoderReadTest, AnswersNotOfTheFormGiveNoResults) {
    // Results count only when the status is OK, so a good location is dropped when the status is
    // another one or absent. A result also needs a numeric location within range: a latitude given
    // as a string, or one of 91 where 90 is the limit, removes that result.
    struct Case {
        const char* text;
        std::size_t results;
    } cases[] = {
        {R"({"results":[],"status":"ZERO_RESULTS"})", 0},
        {R"({"results":[{"geometry":{"location":{"lat":1,"lng":2}}}],"status":"REQUEST_DENIED"})", 0},
        {R"({"results":[{"geometry":{"location":{"lat":1,"lng":2}}}]})", 0},
        {R"({"results":[{"geometry":{"location":{"lat":1,"lng":2}}}],"status":"OK"})", 1},
        {R"({"results":[{"geometry":{}},{"geometry":{"location":{"lat":"1","lng":2}}}],"status":"OK"})", 0},
        {R"({"results":[{"geometry":{"location":{"lat":91,"lng":2}}}],"status":"OK"})", 0},
        {R"({"results":[{"geometry":{"location":{"lat":1,"lng":2}}})", 0},
        {"not json", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Geocoder::ReadResults(c.text).size(), c.results) << c.text;
}
