// The device location service and its sources: a fixed configured position, a source the test
// drives, none at all, and the location permission.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/device/Permissions.hpp"
#include "engine/location/GeoClueLocationSource.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/location/LocationSources.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Engine::GeoCoordinate;
using Engine::LocationService;
using Engine::LocationSources;

// A source whose position the test sets; counts the polls.
class DrivenSource : public Engine::LocationSource {
public:
    // The test and the source share one position holder, so the test can still change the position
    // after the service has taken the source.
    explicit DrivenSource(std::shared_ptr<std::optional<GeoCoordinate>> position) : position_(std::move(position)) {}
    std::string Name() const override { return "test"; }
    // An empty optional means that there is no position yet.
    std::optional<GeoCoordinate> Poll() override { return *position_; }

private:
    std::shared_ptr<std::optional<GeoCoordinate>> position_;
};

class LocationServiceTest : public Testing::PlayerFixture {
protected:
    // Subscribes before a frame has run, so an initialisation on the first frame is counted. The
    // counter belongs to the fixture and adds up over all services a test makes.
    LocationService* MakeService() {
        auto* service = MakeObject("Location")->AddComponent<LocationService>();
        service->OnInitialized.Subscribe([this] { ++initialized; });
        return service;
    }
    void Drive() {
        // The override is a factory: each call builds a new source, and all of them read the same
        // position.
        LocationSources::SetOverride([this] { return std::make_unique<DrivenSource>(position); });
    }
    // Points at an empty optional from the start, so Poll can dereference it before a test has set
    // a position.
    std::shared_ptr<std::optional<GeoCoordinate>> position = std::make_shared<std::optional<GeoCoordinate>>();
    int initialized = 0;
};

TEST_F(LocationServiceTest, AFixedPositionInitialisesOnTheFirstFrame) {
    LocationSources::SetFixedPosition(GeoCoordinate{45.8131, 15.9775});
    LocationService* service = MakeService();
    // Adding the component is not enough; the position is taken up when a frame runs.
    EXPECT_FALSE(service->IsInitialized());
    driver->Step(1);
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->CurrentPosition(), (GeoCoordinate{45.8131, 15.9775}));
    driver->Step(5);
    EXPECT_EQ(initialized, 1) << "announced once";
}

TEST_F(LocationServiceTest, ADrivenSourceInitialisesWhenItHasAPositionAndUpdatesOnlyWhenAllowed) {
    // This position is a decoy. If the service fell back to it while the driven source had
    // nothing, it would be initialised within the ten frames below.
    LocationSources::SetFixedPosition(GeoCoordinate{1, 1});
    Drive();  // in front of the configured position
    LocationService* service = MakeService();
    int changes = 0;
    service->OnPositionChanged.Subscribe([&] { ++changes; });
    driver->Step(10);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_EQ(service->CurrentPosition(), GeoCoordinate{});

    *position = GeoCoordinate{10, 20};
    driver->Step(1);
    // The first position is accepted without SetUpdatePosition; the permission to update matters
    // only for later ones.
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->CurrentPosition(), (GeoCoordinate{10, 20}));

    *position = GeoCoordinate{11, 21};
    driver->Step(2);
    EXPECT_EQ(service->CurrentPosition(), (GeoCoordinate{10, 20})) << "updates not allowed yet";
    service->SetUpdatePosition(true);
    driver->Step(1);
    EXPECT_EQ(service->CurrentPosition(), (GeoCoordinate{11, 21}));
    EXPECT_EQ(initialized, 1);
    // The source keeps returning the same position in these frames, which must not count as
    // further changes.
    driver->Step(3);
    EXPECT_EQ(changes, 1) << "a change is announced once; the first position is the initialisation";
}

TEST_F(LocationServiceTest, WithoutASourceOrPermissionItNeverInitialises) {
    // The factory gives a null source, which stands for a device that has none.
    LocationSources::SetOverride([] { return nullptr; });
    LocationService* none = MakeService();
    driver->Step(5);
    EXPECT_FALSE(none->HasSource());
    EXPECT_FALSE(none->IsInitialized());

    // An empty function removes the override, so the fixed position counts again. Without this the
    // second half would only repeat the case of no source, and the denied permission would prove
    // nothing.
    LocationSources::SetOverride({});
    LocationSources::SetFixedPosition(GeoCoordinate{45, 16});
    Engine::Permissions::SetDenied(LocationService::PERMISSION, true);
    LocationService* refused = MakeService();
    driver->Step(5);
    EXPECT_FALSE(refused->IsInitialized());
    // Covers both services, since they share the counter.
    EXPECT_EQ(initialized, 0);
}

TEST_F(LocationServiceTest, TheConfiguredPositionBelongsToOnePlayerRun) {
    LocationSources::SetFixedPosition(GeoCoordinate{45, 16});
    EXPECT_TRUE(LocationSources::FixedPosition().has_value());
    // The old player is destroyed before the new one is built. Assigning the new one directly
    // would construct it while the old one was still alive, and the two runs would overlap.
    driver.reset();
    player.reset();
    player = std::make_unique<Engine::Player>();
    EXPECT_FALSE(LocationSources::FixedPosition().has_value());
}

TEST(GeoClueLocationSourceTests, NoSystemBusGivesNoSource) {
    // Test machines have no system bus with GeoClue2 on it: the source must say so at once
    // rather than hang or pretend.
    if (std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) GTEST_SKIP() << "a system bus is configured here";
    EXPECT_EQ(Engine::GeoClueLocationSource::Create("orvalis-tests"), nullptr);
}

}  // namespace
