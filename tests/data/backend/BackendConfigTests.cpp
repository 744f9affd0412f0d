/*
 * Checks how JSON text becomes a BackendConfig and how that config reaches a client and the shared
 * request limits. Parse gives either a config or an error text, while Load and LoadAndApply start
 * from a file whose path comes from the command line, the environment or a default. The file tests
 * that apply settings do so inside MakeClient's hook, after the fixture has filled in its own
 * addresses, so values from the file win. Environment variables and default limits belong to the
 * whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/controller/BackendConfig.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/net/WebRequest.hpp"

using Orvalis::Database::Controller::BackendConfig;
using Orvalis::Database::Controller::EnvironmentMode;

namespace {

// Sets an environment variable for the life of the object and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive this
    // object.
    const char* name_;
    // An owned copy, because a later setenv may overwrite the storage that getenv returned. Empty
    // means the variable did not exist, and the destructor then removes it rather than setting it
    // to an empty text.
    std::optional<std::string> old_;
};

class BackendConfigTests : public Testing::BackendFixture {};

}  // namespace

TEST_F(BackendConfigTests, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        std::optional<EnvironmentMode> mode;
    };
    // A mode may be given by name or by number, so 0 reads as Production and 2 as Development. A
    // missing member is accepted and leaves the mode unset, which differs from an unknown name, an
    // unknown number or a boolean: those reject the whole text, as do a root that is not an object
    // and broken JSON.
    const Case cases[] = {
        {R"({"environmentMode": "Staging"})", true, EnvironmentMode::Staging},
        {R"({"environmentMode": 0})", true, EnvironmentMode::Production},
        {R"({"environmentMode": 2})", true, EnvironmentMode::Development},
        {R"({})", true, std::nullopt},
        {R"({"environmentMode": "Local"})", false, std::nullopt},
        {R"({"environmentMode": 5})", false, std::nullopt},
        {R"({"environmentMode": true})", false, std::nullopt},
        {R"({"productionBackendUrl": 12})", false, std::nullopt},
        {R"([1, 2])", false, std::nullopt},
        {R"({"environmentMode": )", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto config = BackendConfig::Parse(c.text);
        EXPECT_EQ(static_cast<bool>(config), c.ok) << c.text;
        if (config) EXPECT_EQ(config->environmentMode, c.mode) << c.text;
        else EXPECT_FALSE(config.Error().empty());
    }
}

TEST_F(BackendConfigTests, TransferLimitsAreSettingsWithSoundDefaults) {
    struct Case {
        const char* text;
        bool ok;
        double connect, stall;
        std::size_t maxBytes;
    };
    const Engine::TransferLimits defaults;
    // The numbers in a rejected row are fillers that are not compared. Zero is accepted for
    // stallSeconds but refused for connectTimeoutSeconds, so the two limits have different lower
    // bounds.
    const Case cases[] = {
        {R"({})", true, defaults.connectTimeout, defaults.lowSpeedTime, defaults.maxBodyBytes},
        {R"({"transfers": {"connectTimeoutSeconds": 5}})", true, 5, defaults.lowSpeedTime, defaults.maxBodyBytes},
        {R"({"transfers": {"stallSeconds": 0, "maxAnswerBytes": 1048576}})", true, defaults.connectTimeout, 0, 1048576},
        {R"({"transfers": {"connectTimeoutSeconds": 0}})", false, 0, 0, 0},
        {R"({"transfers": {"stallSeconds": -1}})", false, 0, 0, 0},
        {R"({"transfers": {"maxAnswerBytes": "big"}})", false, 0, 0, 0},
        {R"({"transfers": 3})", false, 0, 0, 0},
    };
    // The limits are process-wide, so the values found here are put back at the end for the tests
    // that run later.
    const Engine::TransferLimits before = Engine::WebRequest::DefaultLimits();
    auto* context = MakeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto config = BackendConfig::Parse(c.text);
        ASSERT_EQ(static_cast<bool>(config), c.ok) << (config ? "" : config.Error());
        if (!c.ok) continue;
        // Each accepted row starts again from the defaults. Without this the connect timeout of 5
        // from the second row could remain in force in the third, which expects the default.
        Engine::WebRequest::SetDefaultLimits(defaults);
        config->ApplyTo(*context);
        const Engine::TransferLimits& applied = Engine::WebRequest::DefaultLimits();
        EXPECT_EQ(applied.connectTimeout, c.connect);
        EXPECT_EQ(applied.lowSpeedTime, c.stall);
        EXPECT_EQ(applied.maxBodyBytes, c.maxBytes);
        EXPECT_EQ(Engine::WebRequest::Get("http://127.0.0.1/").Limits().maxBodyBytes, c.maxBytes) << "new requests carry them";
    }
    Engine::WebRequest::SetDefaultLimits(before);
}

TEST_F(BackendConfigTests, AddressesLoseTrailingSlash) {
    auto config = BackendConfig::Parse(
        R"({"productionBackendUrl": "https://api.example.invalid/", "stagingBackendUrl": "http://127.0.0.1:8080//"})");
    ASSERT_TRUE(config) << config.Error();
    EXPECT_EQ(config->productionBackendUrl, std::optional<std::string>("https://api.example.invalid"));
    EXPECT_EQ(config->stagingBackendUrl, std::optional<std::string>("http://127.0.0.1:8080"));
    EXPECT_FALSE(config->productionWebUrl.has_value());
}

TEST_F(BackendConfigTests, PathFromOptionThenEnvironmentThenDefault) {
    // The variable is set before the option checks, so those also prove that the option wins over
    // it. Both spellings of the option count, and unrelated arguments such as "--frames 3" are
    // passed over.
    ScopedEnv env(BackendConfig::ENVIRONMENT_VARIABLE, "/from/env.json");
    EXPECT_EQ(BackendConfig::ResolvePath({"--frames", "3", "--config", "/from/option.json"}), "/from/option.json");
    EXPECT_EQ(BackendConfig::ResolvePath({"--config=/from/equals.json"}), "/from/equals.json");
    EXPECT_EQ(BackendConfig::ResolvePath({"--frames", "3"}), "/from/env.json");
    // Objects are destroyed in reverse order: this one first puts back "/from/env.json", then the
    // outer one restores what the test found.
    ScopedEnv cleared(BackendConfig::ENVIRONMENT_VARIABLE, nullptr);
    EXPECT_EQ(BackendConfig::ResolvePath({}), BackendConfig::DefaultPath());
}

TEST_F(BackendConfigTests, ShippedFileNamesPlaceholderHosts) {
    auto config = BackendConfig::Load(BackendConfig::DefaultPath());
    ASSERT_TRUE(config) << config.Error();
    ASSERT_TRUE(config->productionBackendUrl.has_value());
    EXPECT_NE(config->productionBackendUrl->find(".invalid"), std::string::npos);
    ASSERT_TRUE(config->stagingBackendUrl.has_value());
    // A search from the right that starts at position 0 can match only there, so this is a test
    // for a prefix.
    EXPECT_EQ(config->stagingBackendUrl->rfind("http://127.0.0.1:", 0), 0u);
}

TEST_F(BackendConfigTests, AppliedBeforeCreationChoosesTheEnvironment) {
    const auto file = temp.Path() / "backend.json";
    ASSERT_FALSE(Engine::AtomicFile::Write(
        file, R"({"environmentMode": "Staging", "stagingBackendUrl": ")" + server.BaseUrl() + R"(/"})"));
    server.SetJson("GET", "/api/messages/get", "[]");

    // The hook runs after MakeClient has set the staging address to "/staging" on the test server,
    // so CmsUrl equals the bare server address only if the file replaced it.
    DatabaseContext* context = MakeClient([&](DatabaseContext& d) {
        EXPECT_TRUE(BackendConfig::LoadAndApply(d, {"--config", file.string()}));
    });
    EXPECT_EQ(context->environmentMode, EnvironmentMode::Staging);
    EXPECT_EQ(context->CmsUrl(), server.BaseUrl());
    EXPECT_EQ(context->ApiUrl(), server.BaseUrl() + "/api");

    bool done = false;
    context->GET<std::vector<int>>("messages/get", [&](std::vector<int>) { done = true; }, nullptr);
    ASSERT_TRUE(Pump([&] { return done; }));
}

TEST_F(BackendConfigTests, MissingOrBadFileKeepsDefaults) {
    const auto bad = temp.Path() / "bad.json";
    ASSERT_FALSE(Engine::AtomicFile::Write(bad, R"({"environmentMode": "Nowhere"})"));
    for (const std::string& path : {(temp.Path() / "absent.json").string(), bad.string()}) {
        log.Clear();
        DatabaseContext* context = MakeClient([&](DatabaseContext& d) {
            // With the mode left alone the client uses the production address, so CmsUrl shows
            // whether a failed load disturbed this value.
            d.productionBackendUrl = "https://kept.example.invalid";
            EXPECT_FALSE(BackendConfig::LoadAndApply(d, {"--config", path}));
        });
        EXPECT_EQ(context->CmsUrl(), "https://kept.example.invalid") << path;
        EXPECT_EQ(log.Count("Backend configuration not applied: ", Engine::LogLevel::Error), 1) << path;
    }
}

TEST_F(BackendConfigTests, AnalyticsEndpointAndKeyHaveNoDefault) {
    auto none = BackendConfig::Parse(R"({"environmentMode": "Staging"})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->analyticsUrl);
    EXPECT_FALSE(none->analyticsKey);

    // The address is trimmed like the others, but the key is kept exactly as written, slash and
    // space included.
    auto both = BackendConfig::Parse(R"({"analyticsUrl": "http://127.0.0.1:8080/", "analyticsKey": "k/ 7"})");
    ASSERT_TRUE(both) << both.Error();
    EXPECT_EQ(both->analyticsUrl, std::optional<std::string>("http://127.0.0.1:8080"));
    EXPECT_EQ(both->analyticsKey, std::optional<std::string>("k/ 7"));

    EXPECT_FALSE(BackendConfig::Parse(R"({"analyticsKey": 17})"));
}

TEST_F(BackendConfigTests, MapLocationAndPushServicesAreSettingsChecked) {
    // Each kind of value has its own clean-up: addresses lose a trailing slash, routes lose a
    // leading one, and the pin is folded to lower case. The tile address keeps its {z}, {x} and
    // {y} markers.
    auto config = BackendConfig::Parse(R"({"mapTilesUrl": "https://tiles.example/{z}/{x}/{y}.png",
        "geocoderUrl": "https://geo.example/json", "ipEchoUrl": "https://echo.example/",
        "ipGeolocationUrl": "https://where.example", "pushBackendUrl": "https://push.example",
        "pushUserDataRoute": "/user/data", "pushNotificationOpenRoute": "opened",
        "pushCertificatePin": "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"})");
    ASSERT_TRUE(config) << config.Error();
    EXPECT_EQ(config->mapTilesUrl, "https://tiles.example/{z}/{x}/{y}.png");
    EXPECT_EQ(config->ipEchoUrl, "https://echo.example");
    EXPECT_EQ(config->pushUserDataRoute, "user/data");
    EXPECT_EQ(config->pushCertificatePin, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    // Addresses need an http or https scheme, so "file:" and a bare host fail. Routes must stay
    // relative to the push service: a full address, a step up with ".." or a query is refused. The
    // pin must be a text of the right length.
    const char* bad[] = {
        R"({"mapTilesUrl": "file:///tmp/{z}/{x}/{y}.png"})",
        R"({"pushBackendUrl": "push.example"})",
        R"({"pushUserDataRoute": "https://elsewhere.example/x"})",
        R"({"pushUserDataRoute": "../admin"})",
        R"({"pushNotificationOpenRoute": "opened?x=1"})",
        R"({"pushCertificatePin": "abc"})",
        R"({"pushCertificatePin": 12})",
    };
    for (const char* text : bad) EXPECT_FALSE(BackendConfig::Parse(text)) << text;
}
