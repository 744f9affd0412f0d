// The app's start-up as the main scene builds it: the controllers' instances, haptics, the
// social SDK, the messaging dependency check and the hand-over to the push-message manager.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/MessagingDependencies.hpp"
#include "engine/device/SocialSdk.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;

class StartUpTest : public ShellFixture {};

// Records, when it is created, which of the app's instances exist already.
class StartUpProbe : public Engine::Component {
public:
    // Has to be set before Awake runs, because Awake writes through it without a check. Both users
    // assign it directly after AddComponent, while the scene is still being built.
    std::vector<std::string>* seen = nullptr;
    void Awake() override {
        // Names are added in the fixed order of the calls below, so the list tells which instances
        // exist, not the order they were created in. The order follows from comparing probes
        // placed at different points.
        auto note = [&](const char* name, bool present) {
            if (present) seen->push_back(name);
        };
        note("DatabaseContext", bool(Orvalis::Database::Controller::DatabaseContext::Instance));
        note("UserSettingsController", bool(Orvalis::User::UserSettingsController::Instance));
        note("ApplicationFavoritesManager", bool(Orvalis::User::ApplicationFavoritesManager::Instance));
        note("ApplicationController", bool(ApplicationController::Instance));
        note("WindowsController", bool(WindowsController::Instance));
        note("LocalizationController", bool(Orvalis::ApplicationManagement::LocalizationController::Instance));
    }
};

// Builds the scene by hand instead of through StartApp, to place one probe among the saveables and
// another among the services. The two lists are captured by reference and are filled during
// Instantiate.
TEST_F(StartUpTest, MainSceneCreatesItsComponentsInStartUpOrder) {
    std::vector<std::string> seenBySaveables, seenByServices;
    Orvalis::MainSceneParts parts;
    // Comes before the probes are appended, so the favourites manager is already in place when the
    // first probe looks for it.
    Orvalis::UserData::AddToMainScene(parts);
    parts.saveables.push_back([&](Orvalis::MainSceneContext& context) {
        context.settingsObject->AddComponent<StartUpProbe>()->seen = &seenBySaveables;
    });
    parts.services.push_back([&](Orvalis::MainSceneContext& context) {
        context.servicesObject->AddComponent<StartUpProbe>()->seen = &seenByServices;
    });
    Orvalis::RegisterShellScreens(std::move(parts));
    Engine::Resources::Instantiate(std::string(Orvalis::MAIN_SCENE_PATH));

    // The backend client first, the settings controller (having initialised its saveables)
    // next, the shell's controllers before the services of later subsystems.
    EXPECT_EQ(seenBySaveables,
              (std::vector<std::string>{"DatabaseContext", "UserSettingsController", "ApplicationFavoritesManager"}));
    // The second probe sees the first three again plus the shell's three controllers, which places
    // those controllers between the two groups.
    EXPECT_EQ(seenByServices, (std::vector<std::string>{"DatabaseContext", "UserSettingsController",
                                                        "ApplicationFavoritesManager", "ApplicationController",
                                                        "WindowsController", "LocalizationController"}));
    app = ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_EQ(app->CurrentModuleTag(), "root");
    EXPECT_TRUE(app->Messages().empty());
    // Settings are loaded in the first frame, not during creation, so the log line is only
    // expected after a step.
    driver->Step();
    EXPECT_TRUE(log.Contains("A: LoadSettings"));
}

// Creates the controller alone, without the main scene. An absent preference counts as enabled and
// is written as 1; a stored 0 or 1 is kept.
TEST_F(StartUpTest, HapticsPreferenceIsAppliedAndWrittenBack) {
    struct Case {
        int stored;  // -1: absent
        bool enabled;
        int written;
    };
    for (Case c : {Case{-1, true, 1}, Case{0, false, 0}, Case{1, true, 1}}) {
        SCOPED_TRACE(c.stored);
        // Earlier passes leave a value behind, so it is removed to make the absent case really
        // absent.
        Engine::Prefs::DeleteKey("Haptics");
        if (c.stored >= 0) Engine::Prefs::SetInt("Haptics", c.stored);
        auto* object = MakeObject("App");
        auto* controller = object->AddComponent<ApplicationController>();
        EXPECT_EQ(controller->HapticsEnabled(), c.enabled);
        EXPECT_TRUE(Engine::Prefs::HasKey("Haptics"));
        // The default of -5 is a value the controller never writes here, so a missing key cannot
        // pass for a stored one.
        EXPECT_EQ(Engine::Prefs::GetInt("Haptics", -5), c.written);
        controller->EnableHaptics(!c.enabled);
        // The switch is stored at once: for the pass with 0 stored, haptics go from off to on and
        // the key becomes 1.
        EXPECT_EQ(Engine::Prefs::GetInt("Haptics", -5), c.enabled ? 0 : 1);
        Engine::DestroyImmediate(object);
    }
}

TEST_F(StartUpTest, TargetFrameRateIsSetOnlyWhenGiven) {
    // Taken as the baseline before a controller exists, since the default depends on the platform.
    int platformDefault = Engine::Time::TargetFrameRate();
    {
        Engine::BuildScope scope;
        MakeObject("Default")->AddComponent<ApplicationController>();
    }
    EXPECT_EQ(Engine::Time::TargetFrameRate(), platformDefault);
    {
        Engine::BuildScope scope;
        // The scope is still open when the field is set, so the controller sees 30 when the scope
        // closes and applies it without a frame being run.
        MakeObject("Thirty")->AddComponent<ApplicationController>()->targetFrameRate = 30;
    }
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
}

TEST_F(StartUpTest, SocialSdkIsInitialisedAndActivated) {
    StartApp();
    driver->Step(2);
    EXPECT_TRUE(Engine::SocialSdk::IsInitialized());
    // Initialisation must lead to exactly one activation, not one per frame or per callback.
    EXPECT_EQ(Engine::SocialSdk::ActivationCount(), 1);
    EXPECT_TRUE(log.Contains("Social SDK initialized", Engine::LogLevel::Info));
}

TEST_F(StartUpTest, SocialSdkFailureIsOneErrorLine) {
    // Must be set before the app starts, because start-up is when the SDK is initialised.
    Engine::SocialSdk::SetFailInitialization(true);
    StartApp();
    driver->Step(2);
    EXPECT_EQ(Engine::SocialSdk::ActivationCount(), 0);
    EXPECT_EQ(log.Count("Failed to initialize the social SDK", Engine::LogLevel::Error), 1);
}

TEST_F(StartUpTest, TimeStandsStillWhileTheSocialSdkCoversTheApp) {
    StartApp();
    driver->Step(2);
    Engine::SocialSdk::SimulateAppShown(false);
    driver->Step(1);
    // The whole app is paused through the global time scale: 0 while the SDK's screen covers it,
    // and back to 1 when it is shown again.
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    Engine::SocialSdk::SimulateAppShown(true);
    driver->Step(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(StartUpTest, AvailableDependenciesHandOverToThePushManager) {
    struct Case {
        bool passedNotificationStep;
        bool setUp;
    };
    // The order of the cases matters. The preference is set in the second pass and not deleted
    // between passes, so the case without it has to run first.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.passedNotificationStep);
        if (c.passedNotificationStep)
            Engine::Prefs::SetInt(FirebaseCloudMessagingManagerSingleton::NOTIFICATION_PERMISSION_PASS_KEY, 1);
        StartApp();
        driver->Step(3);
        EXPECT_TRUE(Engine::MessagingDependencies::DefaultAppCreated());
        EXPECT_TRUE(log.Contains("ok", Engine::LogLevel::Info));
        // The manager exists in both passes; the stored permission step only decides whether it is
        // set up.
        ASSERT_NE(FirebaseCloudMessagingManagerSingleton::Instance.Get(), nullptr);
        EXPECT_EQ(FirebaseCloudMessagingManagerSingleton::Instance->IsSetUp(), c.setUp);
        // StartApp builds a new scene each time, so the old one must be gone before the next pass.
        Engine::DestroyImmediate(scene);
        Engine::Resources::Clear();
        // Clearing the resources also dropped the module registered by the fixture's constructor,
        // so it is registered again.
        RegisterModule("TestModule", "test_module");
    }
}

TEST_F(StartUpTest, UnavailableDependenciesLogTheStatusAndStartNothing) {
    // With the permission step passed, set-up would go ahead if the dependencies were available,
    // so the status set below is the one thing holding it back.
    Engine::Prefs::SetInt(FirebaseCloudMessagingManagerSingleton::NOTIFICATION_PERMISSION_PASS_KEY, 1);
    Engine::MessagingDependencies::SetStatus(Engine::DependencyStatus::UnavailableMissing);
    StartApp();
    driver->Step(3);
    EXPECT_EQ(log.Count("UnavailableMissing", Engine::LogLevel::Error), 1);
    EXPECT_FALSE(FirebaseCloudMessagingManagerSingleton::Instance->IsSetUp());
}

TEST_F(StartUpTest, EnableCanvasSwitchesRootCanvasesAndCamera) {
    StartApp();
    // Stops the test here if the list is empty, since the checks below read its first element.
    ASSERT_FALSE(app->rootCanvases.empty());
    app->EnableCanvas(false);
    // Canvas and camera are switched together in both directions, and the effect shows at once,
    // without a frame.
    EXPECT_FALSE(app->rootCanvases[0]->Enabled());
    EXPECT_FALSE(app->mainCamera->Enabled());
    app->EnableCanvas(true);
    EXPECT_TRUE(app->rootCanvases[0]->Enabled());
    EXPECT_TRUE(app->mainCamera->Enabled());
}

}  // namespace
