// The older single-request permission onboarding: pass keys, the named gallery request, and
// the post request that records the pass, starts the service and shows its tutorial.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "shell/onboarding/Constants.hpp"
#include "shell/onboarding/PermissionOnboardingManagerSingleton.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"

namespace {

using namespace GalleryTesting;
using Orvalis::PermissionOnboarding::Constants;
using Orvalis::PermissionOnboarding::PermissionOnboardingManagerSingleton;

// Drives the permission onboarding inside a started app against a recording server. The tests that
// need a manager call Start first: it waits until the app is idle, clears the requests made so
// far, then adds the manager and begins counting service starts. A key then goes into
// EnableOnboarding, the driver advances time, and the result is read from InOnboarding, the stored
// prefs, the start counters and the recorded requests. The key selects both the gallery to request
// and the service to start.
class PermissionOnboardingManagerTest : public GalleryFixture {
protected:
    void Start() {
        StartApp();
        ASSERT_TRUE(WaitIdle());
        server.ClearRequests();
        manager = MakeObject("PermissionOnboarding")->AddComponent<PermissionOnboardingManagerSingleton>();
        CountServiceStarts();
    }
    std::vector<Testing::RecordedRequest> NamedRequests(const std::string& name) const {
        return server.RequestsTo("GET", std::string("/api/slidegalleries/") + name);
    }

    PermissionOnboardingManagerSingleton* manager = nullptr;
};

TEST_F(PermissionOnboardingManagerTest, KeysMapToTheirGalleryNames) {
    EXPECT_EQ(PermissionOnboardingManagerSingleton::GalleryNameFor(Constants::PP_KEY_USER_NOTIFICATION_PERMISSION_ONBOARDING_PASS),
              "NotificationPermissionGallery");
    EXPECT_EQ(PermissionOnboardingManagerSingleton::GalleryNameFor(Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS),
              "LocationPermissionGallery");
    EXPECT_EQ(PermissionOnboardingManagerSingleton::GalleryNameFor(Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS),
              "CameraPermissionGallery");
    EXPECT_EQ(PermissionOnboardingManagerSingleton::GalleryNameFor("PermissionOnboarding_Notification"),
              "NotificationGallery");
    // A key outside the four known ones gives an empty name rather than an error.
    EXPECT_EQ(PermissionOnboardingManagerSingleton::GalleryNameFor("Other"), "");
}

TEST_F(PermissionOnboardingManagerTest, APassIsAStoredOne) {
    Start();
    const std::string key = Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS;
    EXPECT_FALSE(manager->OnboardingFinished(""));
    EXPECT_FALSE(manager->OnboardingFinished(key));
    // Only the exact value 1 counts as a pass, so a stored 2 reads the same as nothing stored.
    Engine::Prefs::SetInt(key, 2);
    EXPECT_FALSE(manager->OnboardingFinished(key));
    Engine::Prefs::SetInt(key, 1);
    EXPECT_TRUE(manager->OnboardingFinished(key));
}

TEST_F(PermissionOnboardingManagerTest, APassedKeySkipsTheRequestAndRunsThePostRequest) {
    Start();
    Engine::Prefs::SetInt(Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS, 1);
    // The stored pass means no request is begun, and the camera start is counted before any driver
    // time passes. The half second afterwards gives a late request time to show up.
    manager->EnableOnboarding(Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS, false);
    EXPECT_FALSE(manager->InOnboarding());
    EXPECT_EQ(cameraStarts, 1);
    driver->RunFor(0.5);
    EXPECT_TRUE(NamedRequests("CameraPermissionGallery").empty());
}

TEST_F(PermissionOnboardingManagerTest, EveryEndOfTheRequestRecordsThePassAfterTheDelayAndFreesTheManager) {
    Start();
    // This test sets an answer for the notification gallery only, so the two rounds end their
    // requests in different ways and must still leave the same pass and service start.
    server.SetJson("GET", "/api/slidegalleries/NotificationPermissionGallery", GalleryJson(2, {{"/media/a.png", ""}}));
    struct Case {
        const char* key;
        const char* gallery;
        int* started;
    };
    for (Case c : {Case{Constants::PP_KEY_USER_NOTIFICATION_PERMISSION_ONBOARDING_PASS, "NotificationPermissionGallery",
                        &cloudStarts},
                   Case{Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS, "LocationPermissionGallery",
                        &locationStarts}}) {
        SCOPED_TRACE(c.key);
        manager->EnableOnboarding(c.key, false);
        EXPECT_TRUE(manager->InOnboarding());
        // The second key is dropped, not queued: after both rounds the camera has neither a start
        // nor a request.
        manager->EnableOnboarding(Constants::PP_KEY_USER_CAMERA_PERMISSION_ONBOARDING_PASS, false);  // ignored
        // InOnboarding turns false before the post request has acted, which is why the start
        // counter is still 0 here and reaches 1 only after the next 0.7 s.
        ASSERT_TRUE(driver->RunUntil([&] { return !manager->InOnboarding(); }, 300)) << "never stuck";
        EXPECT_EQ(NamedRequests(c.gallery).size(), 1u);
        EXPECT_EQ(*c.started, 0) << "not before the delay";
        driver->RunFor(0.7);
        EXPECT_EQ(*c.started, 1);
        EXPECT_EQ(Engine::Prefs::GetInt(c.key, 0), 1);
    }
    EXPECT_EQ(cameraStarts, 0);
    EXPECT_EQ(NamedRequests("CameraPermissionGallery").size(), 0u);
}

TEST_F(PermissionOnboardingManagerTest, TheGeneralNotificationKeyIsNeverTakenAsPassed) {
    Start();
    // A stored 1 would let a permission key skip its request. This key still makes one, and
    // afterwards none of the three services starts.
    Engine::Prefs::SetInt(Constants::PERMISSION_ONBOARDING_NOTIFICATION_KEY, 1);
    manager->EnableOnboarding(Constants::PERMISSION_ONBOARDING_NOTIFICATION_KEY, false);
    EXPECT_TRUE(manager->InOnboarding());
    ASSERT_TRUE(driver->RunUntil([&] { return !manager->InOnboarding(); }, 300));
    EXPECT_EQ(NamedRequests("NotificationGallery").size(), 1u);
    driver->RunFor(0.7);
    EXPECT_EQ(cloudStarts + cameraStarts + locationStarts, 0);
}

TEST_F(PermissionOnboardingManagerTest, TheLocationPassShowsTheQueuedTutorialAtItsObject) {
    Start();
    Engine::SceneObject* context = MakeObject("RadiusButton");
    // The tutorial's id, text key and object are queued before onboarding is enabled, because the
    // post request picks them up when it runs.
    manager->SetQueuedPostPermissionOnboardingData("OffersRadiusToggle", "Offers.RadiusToggle", context);
    Engine::Prefs::SetInt(Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS, 1);
    manager->EnableOnboarding(Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS, true);
    driver->RunFor(0.7);
    EXPECT_EQ(locationStarts, 1);
    // The tutorial appears between 0.7 s and 1.0 s. Taking off the 0.25 s puts the service start
    // at roughly 0.45 s to 0.7 s when the second argument is true.
    EXPECT_EQ(windows->ShowingOnboardingId(), "") << "0.25 s after the service";
    driver->RunFor(0.3);
    ASSERT_EQ(windows->ShowingOnboardingId(), "OffersRadiusToggle");
    EXPECT_EQ(windows->ShowingTutorials()[0].ContextObject.Get(), context);

    // The data is used once.
    windows->CloseAllOpenWindows();
    // With the first tutorial closed and onboarding reset, a tutorial seen at the end could only
    // come from the second run. The 0.5 s is twice the 0.25 s wait after the service.
    windows->ResetOnboarding();
    manager->EnableOnboarding(Constants::PP_KEY_USER_LOCATION_PERMISSION_ONBOARDING_PASS, false);
    driver->RunFor(0.5);
    EXPECT_EQ(windows->ShowingOnboardingId(), "");
}

}  // namespace
