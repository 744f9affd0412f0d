// The welcome tutorial: its steps with and without the privacy-policy step, and waiting for
// the localisation tables.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Tutorial;

// Checks which steps the welcome tutorial shows and when it may start. StartWithAnchors starts the
// app with the privacy flag already chosen, then gives it three scene objects for the steps to
// point at. The tests call Onboard() or PostLocalizationOnboarding() and read the result back from
// windows, as an onboarding id and a list of message texts. The privacy mark and the completed ids
// are kept in Prefs, so what a test writes there before onboarding decides what is shown.
class WelcomeTutorialTest : public ShellFixture {
protected:
    void StartWithAnchors(bool privacyFlag) {
        // Set before StartApp so the start already sees the wanted value; the anchors come after
        // it because they are assigned to the app it leaves behind.
        showPrivacyPolicy = privacyFlag;
        StartApp();
        toggle = MakeObject("LanguageToggle");
        profile = MakeObject("ProfileButton");
        inbox = MakeObject("InboxButton");
        app->localizationToggleImage = toggle;
        app->profileButtonImage = profile;
        app->inboxButtonImage = inbox;
    }
    std::vector<std::string> StepTexts() const {
        std::vector<std::string> out;
        for (const Tutorial& t : windows->ShowingTutorials()) out.push_back(t.MessageText);
        return out;
    }

    Engine::SceneObject* toggle = nullptr;
    Engine::SceneObject* profile = nullptr;
    Engine::SceneObject* inbox = nullptr;
};

const std::vector<std::string> kWelcomeSteps = {"General.Welcome", "General.LanguageSwiching", "Account.Onboarding",
                                                "General.Messages", "General.Modules"};

TEST_F(WelcomeTutorialTest, FirstStartWithThePrivacyStepThenWithoutIt) {
    StartWithAnchors(true);
    app->Onboard();
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome");
    // The privacy text goes in front of the five usual steps, six in all.
    std::vector<std::string> withPrivacy = {"General.PrivacyPolicy"};
    withPrivacy.insert(withPrivacy.end(), kWelcomeSteps.begin(), kWelcomeSteps.end());
    EXPECT_EQ(StepTexts(), withPrivacy);
    // No step has been tapped yet: showing the tutorial is enough to store the mark.
    EXPECT_EQ(Engine::Prefs::GetInt("PPKey_PrivacyPolicySeen", 0), 1);

    const auto& steps = windows->ShowingTutorials();
    EXPECT_EQ(steps[0].ContextObject.Get(), nullptr);
    EXPECT_EQ(steps[1].ContextObject.Get(), nullptr);
    // The privacy step shifts the others by one, so index 2 is the language step, 3 the account
    // step and 4 the messages step.
    EXPECT_EQ(steps[2].ContextObject.Get(), toggle);
    EXPECT_EQ(steps[3].ContextObject.Get(), profile);
    EXPECT_EQ(steps[4].ContextObject.Get(), inbox);
    EXPECT_EQ(steps[5].ContextObject.Get(), nullptr);
    for (const Tutorial& step : steps) EXPECT_EQ(step.ContextHeightAdjust, 0);

    // Welcome was never completed, so it shows again; the mark stored by the first call now drops
    // the privacy step.
    app->Onboard();
    EXPECT_EQ(StepTexts(), kWelcomeSteps);
}

TEST_F(WelcomeTutorialTest, WithoutTheFlagThePrivacyPreferenceIsNeverWritten) {
    StartWithAnchors(false);
    app->Onboard();
    EXPECT_EQ(StepTexts(), kWelcomeSteps);
    EXPECT_FALSE(Engine::Prefs::HasKey("PPKey_PrivacyPolicySeen"));
}

TEST_F(WelcomeTutorialTest, PrivacyStepSeenEarlierIsLeftOut) {
    Engine::Prefs::SetInt("PPKey_PrivacyPolicySeen", 1);
    StartWithAnchors(true);
    app->Onboard();
    EXPECT_EQ(StepTexts(), kWelcomeSteps);
}

TEST_F(WelcomeTutorialTest, ShowsOnlyWhileHintsAreOnAndWelcomeIsNotCompleted) {
    StartWithAnchors(false);
    windows->AddOnboarding("Welcome");
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding"), "Welcome");
    app->Onboard();
    EXPECT_EQ(windows->ShowingOnboardingId(), "");
    // Forgets the completed id, so that from here the switched-off hints alone can keep the
    // tutorial away.
    windows->ResetOnboarding();
    windows->SetOnboardingEnabled(false);
    app->Onboard();
    EXPECT_EQ(windows->ShowingOnboardingId(), "");
}

TEST_F(WelcomeTutorialTest, PostLocalizationOnboardingWaitsForTheTablesOnce) {
    StartWithAnchors(false);
    LocalizationController* localization = LocalizationController::Instance.Get();
    ASSERT_FALSE(localization->IsInitialized());
    app->PostLocalizationOnboarding();
    EXPECT_EQ(windows->ShowingOnboardingId(), "") << "not before the tables are ready";
    ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome");
    // After these two calls nothing is showing and Welcome counts as not completed, so a handler
    // still subscribed would bring it back on the locale change below.
    windows->AddOnboarding("Welcome");
    windows->ResetOnboarding();
    localization->SetLocale(Orvalis::ApplicationManagement::Locale::EN);
    driver->Step(2);
    EXPECT_EQ(windows->ShowingOnboardingId(), "") << "the one-shot handler is gone";
    app->PostLocalizationOnboarding();
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome") << "at once once the tables are ready";
}

}  // namespace
