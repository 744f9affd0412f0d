/*
 * Checks analytics from the logged event to the signed request that arrives at a loopback server.
 * AnalyticsEvent::Log hands an event to the sender, which fills in missing client or retailer
 * names from the cache or a backend lookup, then sends the record as JSON with a signature. The
 * tests read back the recorded requests, the cache and the log. Whatever the start-up record
 * depends on, such as stored coordinates or the endpoint's answer, has to be set before Start(),
 * and arrivals have to be waited for by pumping the scene. Signing, encoding, name formatting and
 * coordinate parsing are tested without a scene.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "data/analytics/AnalyticsFixture.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/AppAnalytics.hpp"
#include "engine/device/DeviceInfo.hpp"

using Nimbrel::Analytics::NimbrelAnalytics;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventDetails;

namespace {

class NimbrelAnalyticsTests : public Testing::AnalyticsFixture {};

// Writes decimals with a comma, as a Croatian device does.
struct CommaDecimals : std::numpunct<char> {
    // Only the decimal sign differs from the classic locale; a number formatted through this
    // locale would break the JSON.
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(AnalyticsSigning, SignatureAndUrlEncoding) {
    // A fixed result pins the signature itself. The endpoint test below computes its expected
    // value with the same function, so it would not notice if that function changed.
    EXPECT_EQ(NimbrelAnalytics::Signature(R"({"HardwId":"abc","UtcTime":"2024-03-05 23:30:00","EventInfo":)"
                                          R"({"ModuleName":"offers_module","EventName":"offers_module_started"}})",
                                          "ABCDEFGHIJKLMNOPQ"),
              "0sWkqSA56125x7td1uTNPAVCd5hSGwZV1h5F8MqHR5k=");
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A space becomes a plus, so a real plus has to be escaped. Escapes use lower-case hex and
    // work byte by byte, so the two bytes of é give %c3%a9. The second row lists the punctuation
    // that passes unchanged; the tilde and the quotes are not among it.
    const Case cases[] = {
        {"a b+c/\xC3\xA9~'\"", "a+b%2bc%2f%c3%a9%7e%27%22"},
        {"AZaz09!()*-._", "AZaz09!()*-._"},
        {"{\"k\":1}&=", "%7b%22k%22%3a1%7d%26%3d"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NimbrelAnalytics::UrlEncode(c.text), c.encoded) << c.text;
}

TEST(AnalyticsFormat, ToFormatTable) {
    struct Case {
        const char* name;
        const char* formatted;
    };
    // The comma and space in the first row end as a single underscore, yet three underscores end
    // as two. That is what one left-to-right pass over pairs gives: the first two become one and
    // the third stays. Runs are not collapsed completely.
    const Case cases[] = {
        {"Kozmetika & Ljepota, Njega/Tijelo", "kozmetika_and_ljepota_njega_tijelo"},
        {"a___b", "a__b"},
        {"\xC4\x8C", "\xC4\x8D"},                   // Č -> č, whatever the device's locale
        {"ISTRA Šibenik", "istra_šibenik"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalyticsEvent::ToFormat(c.name), c.formatted) << c.name;
}

TEST_F(NimbrelAnalyticsTests, SignedRecordsReachTheEndpointAndEveryTenthCarriesDeviceDetails) {
    Start();
    // Eleven is the smallest count that shows two records with device details, the first and the
    // eleventh. The second event has an empty value, which must leave the Value member out instead
    // of sending an empty string.
    for (int i = 0; i < 11; ++i) AnalyticsEvent::Log("offers_module", "offer_open", i == 1 ? "" : "x");
    ASSERT_TRUE(WaitForEvents(11));

    // Covers the start-up record too. The signature is taken over the plain JSON text, before it
    // is encoded for the address.
    for (const auto& request : server.RequestsTo("GET", COLLECT))
        EXPECT_EQ(request.Param("sig"), NimbrelAnalytics::Signature(request.Param("json"), KEY));

    auto events = Events();
    // Records may arrive in any order; the UTC time and device id do not tell them apart, so
    // count by content: two carry device details, one has no value, none has details.
    int withDevice = 0, withoutValue = 0;
    for (const auto& e : events) {
        withDevice += e.contains("DeviceInfo");
        withoutValue += !e["EventInfo"].contains("Value");
        EXPECT_FALSE(e.contains("EventDetail"));
        EXPECT_EQ(e["EventInfo"]["ModuleName"], "offers_module");
        EXPECT_EQ(e["HardwId"], Engine::DeviceInfo::UniqueIdentifier());
    }
    EXPECT_EQ(withDevice, 2);
    EXPECT_EQ(withoutValue, 1);
}

TEST_F(NimbrelAnalyticsTests, DerivedMembersComeFirstAndNullsAreLeftOut) {
    Start();
    AnalyticsEvent::Log("promotions_module", "banner_open", "Ljeto", {.clientId = 4, .specialPromotionId = 7});
    ASSERT_TRUE(WaitForEvents(1));
    // The raw text is kept because parsing would lose the order of members: nlohmann::json sorts
    // its keys.
    std::string json = server.RequestsTo("GET", COLLECT).back().Param("json");
    EXPECT_EQ(json.rfind("{\"DeviceInfo\":{", 0), 0u) << json;
    EXPECT_LT(json.find("\"HardwId\""), json.find("\"UtcTime\""));
    EXPECT_LT(json.find("\"EventInfo\""), json.find("\"EventDetail\""));
    EXPECT_EQ(json.find("null"), std::string::npos) << json;
    EXPECT_EQ(json.find("GraphicsRamMB"), std::string::npos);
    auto detail = Events().back()["EventDetail"];
    // Parsed values are compared, so order does not matter here, but any extra member would fail,
    // including a ClientName for client 4.
    EXPECT_EQ(detail, nlohmann::json::parse(R"({"ClientId":4,"SpecialPromotionId":7})"));
}

TEST_F(NimbrelAnalyticsTests, PlatformEventNamesFollowTheModuleStartedRule) {
    Start();
    std::vector<Engine::AppAnalyticsEvent> platform;
    Engine::AppAnalytics::OnEvent().Subscribe([&](const Engine::AppAnalyticsEvent& e) { platform.push_back(e); });
    AnalyticsEvent::Log("offers_module", "offers_module_started", "v1");
    AnalyticsEvent::Log("offers_module", "offer_open", "v2");
    // Nothing is pumped before this check: the platform events must be handed over inside Log
    // itself.
    ASSERT_EQ(platform.size(), 2u);
    // A module's own started event keeps its name and carries the module as the parameter. For
    // other events it is the other way round: the module is the name and the event the parameter.
    EXPECT_EQ(platform[0].name, "offers_module_started");
    EXPECT_EQ(platform[0].parameterName, "offers_module");
    EXPECT_EQ(platform[1].name, "offers_module");
    EXPECT_EQ(platform[1].parameterName, "offer_open");
    EXPECT_EQ(platform[1].parameterValue, "v2");
}

TEST_F(NimbrelAnalyticsTests, AKnownRetailerNameServesLaterEventsWithoutALookup) {
    Start();
    // The order matters: this event brings the name for retailer 12 into the cache, and the next
    // one gives only the id and has to find it there.
    AnalyticsEvent::Log("offers_module", "offer_open", "a", {.retailerId = 12, .retailerName = "Konzum"});
    AnalyticsEvent::Log("offers_module", "offer_open", "b", {.retailerId = 12});
    ASSERT_TRUE(WaitForEvents(2));
    for (const auto& e : Events()) EXPECT_EQ(e["EventDetail"]["RetailerName"], "Konzum");
    EXPECT_TRUE(server.RequestsTo("GET", "/api/retailers/get").empty());
}

TEST_F(NimbrelAnalyticsTests, AMissingClientNameTakesTheEntryWithTheIdAskedFor) {
    // The entry with another id comes first on purpose, so taking the first entry of the answer
    // would give Drugi instead of Peti.
    server.SetJson("GET", "/api/clients/get", R"([{"Id":9,"Name":"Drugi"},{"Id":5,"Name":"Peti"}])");
    Start();
    AnalyticsEvent::Log("offers_module", "offer_open", "a", {.clientId = 5});
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(Events()[0]["EventDetail"]["ClientName"], "Peti");
    auto lookups = server.RequestsTo("GET", "/api/clients/get");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].query, "ids=5");
    EXPECT_EQ(cache->CachedClientName(5), std::optional<std::string>("Peti"));
    // The answer held a name for 9 as well, but only the id asked for may enter the cache.
    EXPECT_FALSE(cache->CachedClientName(9));
}

TEST_F(NimbrelAnalyticsTests, AnAnswerWithoutTheNameSendsOnceWithoutItAndCachesNothing) {
    // In turn: a name for another id, an empty name for the right id, no entries, and an answer
    // that does not parse.
    const char* answers[] = {R"([{"Id":9,"Name":"Drugi"}])", R"([{"Id":5,"Name":""}])", "[]", "not json"};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        // Events() is built from the server's recorded requests, so this empties it too; the count
        // before the event is therefore taken anew in each round.
        server.ClearRequests();
        server.SetJson("GET", "/api/retailers/get", answer);
        // The scene is built once, in the first round, and kept, so a name wrongly cached in one
        // round would show in the next.
        if (!sender) Start();
        std::size_t before = Events().size();
        AnalyticsEvent::Log("offers_module", "offer_open", "a", {.retailerId = 5});
        ASSERT_TRUE(WaitForEvents(before + 1));
        // Further steps give a second send of the same event time to show up.
        driver->Step(10);
        EXPECT_EQ(Events().size(), before + 1);
        EXPECT_FALSE(Events().back()["EventDetail"].contains("RetailerName"));
        // Each round asks for retailer 5 again and must cause its own lookup, which a cached
        // result, even an empty one, would prevent.
        EXPECT_EQ(server.RequestsTo("GET", "/api/retailers/get").size(), 1u);
        EXPECT_FALSE(cache->CachedRetailerName(5));
    }
}

TEST_F(NimbrelAnalyticsTests, ClosingAModuleDuringALookupStillSendsTheEvent) {
    server.SetJson("GET", "/api/clients/get", R"([{"Id":3,"Name":"Treći"}])");
    // The delay keeps the lookup under way across the two steps below, so that the stop falls in
    // the middle of it.
    server.SetDelay("GET", "/api/clients/get", 0.2);
    Start();
    AnalyticsEvent::Log("offers_module", "offer_open", "a", {.clientId = 3});
    driver->Step(2);
    backend->StopAllRequests();  // what closing a module does
    ASSERT_TRUE(WaitForEvents(1));
    // The name is there, so the lookup itself must survive the stop; sending the event without a
    // name would not be enough.
    EXPECT_EQ(Events()[0]["EventDetail"]["ClientName"], "Treći");
}

class UnconfiguredAnalyticsTests : public Testing::AnalyticsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(UnconfiguredAnalyticsTests, NothingIsSentAndOneLineSaysSo) {
    const bool keyMissing = GetParam();
    // Runs after the fixture has set the address and the key but before the first step, so the
    // sender starts with one of them missing.
    Start([&](NimbrelAnalytics& s) {
        if (keyMissing) s.signingKey.clear();
        else s.collectionUrl.clear();
    });
    AnalyticsEvent::Log("offers_module", "offer_open", "a");
    AnalyticsEvent::Log("offers_module", "offer_open", "b");
    driver->Step(20);
    // Counts every request, so the start-up record must be held back as well. The single log line
    // has to serve both events.
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(log.Count("no collection endpoint or signing key is configured"), 1);
    EXPECT_FALSE(log.Contains(KEY));
}

INSTANTIATE_TEST_SUITE_P(KeyOrEndpoint, UnconfiguredAnalyticsTests, ::testing::Bool());

TEST_F(NimbrelAnalyticsTests, DisabledSenderLogsTheAddressButSendsNothingAndTheKeyNeverShows) {
    Start([](NimbrelAnalytics& s) { s.globalEnable = false; });
    AnalyticsEvent::Log("offers_module", "offer_open", "a");
    driver->Step(20);
    EXPECT_EQ(server.RequestCount(), 0);
    // Even when disabled, the sender writes the address and the JSON it would have sent, which is
    // why the key must be looked for in the log.
    EXPECT_TRUE(log.Contains("ANALYTICS EVENT: " + server.BaseUrl() + "/analytics/collect?json="));
    EXPECT_TRUE(log.Contains("RAW JSON: {"));
    EXPECT_FALSE(log.Contains(KEY));
    EXPECT_FALSE(sender->CanLog());
}

TEST_F(NimbrelAnalyticsTests, AFailedSendIsLoggedWithKindStatusAndAnswer) {
    // Replaces the fixture's normal answer before the start, so the start-up record is refused too
    // and no success line may appear at all.
    server.SetText("GET", COLLECT, "bad signature", 403);
    Start();
    AnalyticsEvent::Log("offers_module", "offer_open", "a");
    ASSERT_TRUE(Pump([&] { return log.Contains("--> Error (ProtocolError 403): bad signature"); }));
    EXPECT_FALSE(log.Contains("--> Success"));
}

TEST_F(NimbrelAnalyticsTests, StartUpRecordReadsDotCoordinatesUnderACommaLocale) {
    // The locale owns the new facet and deletes it with its last copy. It becomes the global
    // locale before Start() so that both reading the stored text and writing the JSON happen under
    // it.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Engine::Prefs::SetString("Geolocation_Lat", "45.815");
    Engine::Prefs::SetString("Geolocation_Lon", "15.982");
    Start();
    ASSERT_TRUE(Pump([&] { return !Received().empty(); }));
    std::locale::global(previous);
    // Nothing was logged here, so the first request is the start-up record. The raw text shows how
    // the numbers were written.
    std::string json = server.RequestsTo("GET", COLLECT)[0].Param("json");
    EXPECT_NE(json.find(R"("UserInfo":{"Latitude":45.815,"Longitude":15.982})"), std::string::npos) << json;
    auto start = Received()[0];
    EXPECT_EQ(start["EventInfo"], nlohmann::json::parse(R"({"EventName":"application_start"})"));
    EXPECT_TRUE(start.contains("DeviceInfo"));
    EXPECT_EQ(start["DeviceInfo"]["Family"], "Linux");
    EXPECT_FALSE(start.contains("EventDetail"));
}

TEST(AnalyticsCoordinates, OnlyDotDecimalsParse) {
    struct Case {
        const char* text;
        const char* value;  // null: no value
    };
    // The comma form must give no value at all; a lenient parser could read it as 45 and move the
    // user without a sign of error.
    const Case cases[] = {{"45.815", "45.815"}, {"-15.5", "-15.5"}, {"45,815", nullptr}, {"", nullptr}, {"abc", nullptr}};
    for (const auto& c : cases) {
        auto parsed = NimbrelAnalytics::GeolocationComponentStringToDecimal(c.text);
        if (c.value) {
            ASSERT_TRUE(parsed) << c.text;
            // Compared as text, so the digits must come back exactly as given.
            EXPECT_EQ(parsed->ToString(), c.value);
        } else {
            EXPECT_FALSE(parsed) << c.text;
        }
    }
}
