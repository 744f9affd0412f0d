// From launch to a menu that takes taps: the initial gallery, the notification gallery the
// menu asks for, push messaging, the welcome tutorial, and the starts where the backend has
// nothing left to show or cannot be reached.
#include <gtest/gtest.h>

#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Prefs.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"

namespace {

using namespace GalleryTesting;

class LaunchToMenuTest : public GalleryFixture {
protected:
    // Answers the initial request with gallery 1 and the notification request with gallery 2.
    void StartWithTwoGalleries() {
        server.SetJson("GET", GALLERIES_PATH,
                       Galleries({GalleryJson(1, {{"/media/a.png", "1E88E5"}, {"/media/b.png", ""}})}));
        StartMenuApp();
        ASSERT_TRUE(driver->RunUntil([&] { return Manager()->CurrentOnboarding() != nullptr; }, 600));
        ASSERT_EQ(Manager()->CurrentOnboarding()->SlideGalleryIdList, std::vector<int>{1});
        server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(2, {{"/media/c.png", "F4511E"}})}));
    }

    // Taps the module's object and lets the open transition run.
    bool ModuleOpens(const std::string& module, const std::string& tag) {
        TapModule(module);
        driver->RunFor(0.6);
        return app->CurrentModule() != nullptr && app->CurrentModuleTag() == tag;
    }

    void FirstStart(int welcomeSteps) {
        StartWithTwoGalleries();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(GalleryRequests().size(), 1u);
        EXPECT_EQ(GalleryRequests()[0].query, "type=InitialOnboarding");

        // The introduction: two slides, then it leaves; the menu asked for the notification
        // gallery meanwhile, which follows.
        ASSERT_TRUE(WaitForSlideSettled());
        EXPECT_TRUE(GalleryOnScreen());
        TapThroughGallery();
        ASSERT_TRUE(WaitForGalleryRequests(2));
        EXPECT_EQ(GalleryRequests()[1].Param("type"), "NotificationPermission");
        EXPECT_EQ(GalleryRequests()[1].query.find("moduleType"), std::string::npos);
        ASSERT_TRUE(driver->RunUntil(
            [&] {
                const QueuedOnboarding* item = Manager()->CurrentOnboarding();
                return item && item->SlideGalleryType == SlideGalleryType::NotificationPermission;
            },
            900));
        EXPECT_EQ(cloudStarts, 0);
        ASSERT_TRUE(WaitForSlideSettled());
        TapThroughGallery();
        ASSERT_TRUE(WaitIdle());
        EXPECT_FALSE(GalleryOnScreen());
        EXPECT_EQ(cloudStarts, 1);
        EXPECT_EQ(Manager()->SavedOnboardingIDList(), (std::vector<int>{1, 2}));

        // Still locked until the welcome tutorial is done.
        ASSERT_TRUE(driver->RunUntil([&] { return BubbleOpen(); }, 600));
        EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome");
        EXPECT_FALSE(ModuleOpens("PromotionsModule", "promotions_module"));
        EXPECT_EQ(TapThroughTutorial(), welcomeSteps);
        EXPECT_TRUE(windows->HasOnboarding("Welcome"));
        EXPECT_TRUE(ModuleOpens("PromotionsModule", "promotions_module"));
    }
};

TEST_F(LaunchToMenuTest, FirstStartWithThePrivacyStepEndsOnAnUnlockedMenu) {
    showPrivacyPolicy = true;
    FirstStart(6);
}

TEST_F(LaunchToMenuTest, FirstStartWithoutThePrivacyStepEndsOnAnUnlockedMenu) {
    showPrivacyPolicy = false;
    FirstStart(5);
}

TEST_F(LaunchToMenuTest, LaterStartShowsNoGalleryAndStillStartsPushMessaging) {
    // An earlier run saw galleries 1 and 2 and finished the welcome tutorial; the backend
    // leaves the seen galleries out, so every reply is empty.
    Orvalis::User::UserSettingsController::Save("SavedSeenOnboardingIDList", std::vector<int>{1, 2});
    MarkWelcomeCompleted();
    StartMenuApp();
    ASSERT_TRUE(WaitForGalleryRequests(2));
    ASSERT_TRUE(WaitIdle());
    for (const auto& request : GalleryRequests()) EXPECT_EQ(request.Param("excludedIds"), "1,2");
    EXPECT_EQ(GalleryRequests()[0].query, "type=InitialOnboarding&excludedIds=1,2");
    EXPECT_EQ(GalleryRequests()[1].query, "type=NotificationPermission&excludedIds=1,2");
    EXPECT_EQ(cloudStarts, 1);
    EXPECT_FALSE(GalleryOnScreen());
    driver->RunFor(0.5);
    EXPECT_FALSE(BubbleOpen()) << "the welcome tutorial shows once";
    EXPECT_EQ(Manager()->SavedOnboardingIDList(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(ModuleOpens("LoyaltyModule", "loyalty_module"));
}

// A start whose gallery requests all fail: the menu never stays locked because of the network.
class FailedGalleryLaunchTest : public LaunchToMenuTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(FailedGalleryLaunchTest, StillEndsInTheWelcomeTutorialAndAnUnlockedMenu) {
    server.SetJson("GET", GALLERIES_PATH, GetParam().second, GetParam().first);
    StartMenuApp();
    ASSERT_TRUE(WaitForGalleryRequests(2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(cloudStarts, 1);
    EXPECT_FALSE(GalleryOnScreen());
    EXPECT_TRUE(Manager()->SavedOnboardingIDList().empty());
    ASSERT_TRUE(driver->RunUntil([&] { return BubbleOpen(); }, 600));
    EXPECT_EQ(TapThroughTutorial(), 6);
    EXPECT_TRUE(ModuleOpens("PromotionsModule", "promotions_module"));
}

INSTANTIATE_TEST_SUITE_P(ServerErrorOrUndecodableReply, FailedGalleryLaunchTest,
                         ::testing::Values(std::pair{500, "[]"}, std::pair{200, "{\"Id\": \"x\"}"},
                                           std::pair{200, "[{\"Id\": \"x\"}]"}));

}  // namespace
