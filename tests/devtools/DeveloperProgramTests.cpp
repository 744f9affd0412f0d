// The developer scene as the developer program builds it: its buttons' texts, the settings it
// takes from the environment (none built in) and which addresses may carry the test account,
// and the push stand-in handing a token and an opened message to the app's push manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "devtools/screens/DeveloperScreens.hpp"
#include "devtools/testing/AccountApiTesting.hpp"
#include "devtools/testing/AnalyticsApiTesting.hpp"
#include "devtools/testing/DeveloperSettings.hpp"
#include "devtools/testing/PushMessageTesting.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "support/PlayerFixture.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace {

using Orvalis::Testing::AccountApiTesting;
using Orvalis::Testing::DeveloperSettings;
using Orvalis::Testing::PushMessageTesting;

// Registers the developer scene with given settings, instantiates it as the developer program
// would, and inspects the components found inside it. Settings travel from environment variables
// into a DeveloperSettings value and from there into the scene's components, and the tests check
// both stretches. The push test adds the app's own push manager beside the scene and follows a
// token and a message from the input fields into that manager.
class DeveloperProgramTest : public Testing::PlayerFixture {
protected:
    // Registration puts the scene into the shared Resources, built around one test's settings.
    // Clearing them keeps the next test from meeting it.
    ~DeveloperProgramTest() override { Engine::Resources::Clear(); }

    // Registration must come first, because Instantiate finds the scene by its path. One frame
    // then passes before the caller looks at the components.
    Engine::SceneObject* BuildScene(const DeveloperSettings& settings) {
        Orvalis::Testing::RegisterDeveloperScreens(settings);
        Engine::SceneObject* scene = Engine::Resources::Instantiate(std::string(Orvalis::Testing::DEVELOPER_SCENE_PATH));
        driver->Step();
        return scene;
    }

    // A button without a Text below it is skipped, so an index here counts labelled buttons, not
    // all buttons. The order is the one in which the scene returns its children, and the order
    // test depends on it.
    static std::vector<std::string> ButtonTexts(Engine::SceneObject* scene) {
        std::vector<std::string> texts;
        for (Engine::Button* button : scene->GetComponentsInChildren<Engine::Button>(true))
            if (auto* label = button->Object()->GetComponentInChildren<Engine::Text>(true)) texts.push_back(label->GetText());
        return texts;
    }
};

TEST_F(DeveloperProgramTest, TheSceneShowsTheTestButtonsInOrderAndTheTokenLabel) {
    Engine::SceneObject* scene = BuildScene({});
    std::vector<std::string> texts = ButtonTexts(scene);
    const std::vector<std::string> account = {
        "Send Register Request",       "Send Login Request",
        "Send Logout Request",         "Send Refresh Token Request",
        "Send Forgot Password Request", "Send Save Personal Details Request",
        "Send Save App Data Request",
    };
    // Guards the fixed positions below: seven account buttons plus the analytics button at index 7
    // need at least eight texts.
    ASSERT_GE(texts.size(), account.size() + 1);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7), account);
    EXPECT_EQ(texts[7], "Send Analytics Test Request");
    // These are checked for presence only; their places among the later buttons may change without
    // failing the test.
    for (const char* other : {"Deliver Push Token", "Deliver Push Message", "Open Catalogue Viewer"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), other), texts.end()) << other;
    auto* tester = scene->GetComponentInChildren<AccountApiTesting>(true);
    ASSERT_NE(tester, nullptr);
    EXPECT_EQ(tester->tokensLabel->GetText(), "AccessToken: \nRefreshToken: ");
}

TEST_F(DeveloperProgramTest, SettingsComeFromTheEnvironmentOnly) {
    const char* variables[] = {DeveloperSettings::STAGING_URL_VARIABLE,     DeveloperSettings::ACCOUNT_EMAIL_VARIABLE,
                               DeveloperSettings::ACCOUNT_PASSWORD_VARIABLE, DeveloperSettings::DISPLAY_NAME_VARIABLE,
                               DeveloperSettings::ANALYTICS_URL_VARIABLE,    DeveloperSettings::LOAD_TEST_MODULE_VARIABLE};
    // The shell that runs the tests may have these set for real work, so they are removed before
    // the empty reading is taken.
    for (const char* name : variables) unsetenv(name);
    DeveloperSettings none = DeveloperSettings::FromEnvironment();
    EXPECT_TRUE(none.stagingBaseAddress.empty() && none.testEmail.empty() && none.testPassword.empty() &&
                none.testDisplayName.empty() && none.analyticsBaseAddress.empty() && none.loadTestModuleName.empty());

    // Three of the six variables are set, and the address ends in a slash that the reading has to
    // drop. The password stays unset, to show that a missing value remains empty beside filled
    // ones.
    setenv(DeveloperSettings::STAGING_URL_VARIABLE, "https://staging.example.test:82/", 1);
    setenv(DeveloperSettings::ACCOUNT_EMAIL_VARIABLE, "dev@example.test", 1);
    setenv(DeveloperSettings::ANALYTICS_URL_VARIABLE, "https://collect.example.test", 1);
    DeveloperSettings set = DeveloperSettings::FromEnvironment();
    // Cleared before the checks, so later tests find a clean environment even if one fails. It
    // also means that the scene built below can have its addresses only from the settings value
    // handed to it.
    for (const char* name : variables) unsetenv(name);
    EXPECT_EQ(set.stagingBaseAddress, "https://staging.example.test:82");
    EXPECT_EQ(set.testEmail, "dev@example.test");
    EXPECT_EQ(set.analyticsBaseAddress, "https://collect.example.test");
    EXPECT_TRUE(set.testPassword.empty());

    // The scene hands them to its components.
    Engine::SceneObject* scene = BuildScene(set);
    EXPECT_EQ(scene->GetComponentInChildren<AccountApiTesting>(true)->stagingBaseAddress,
              "https://staging.example.test:82");
    EXPECT_EQ(scene->GetComponentInChildren<Orvalis::Testing::AnalyticsApiTesting>(true)->analyticsBaseAddress,
              "https://collect.example.test");
}

TEST_F(DeveloperProgramTest, AddressesThatMayCarryTheTestAccount) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://staging.example.test:82", true}, {"http://127.0.0.1:8080", true}, {"http://localhost:9000", true},
        {"http://127.0.0.1", true},                {"", false},                     {"http://staging.example.test", false},
        {"http://127.0.0.1.example.test", false},  {"ftp://staging.example.test", false},
        {"staging.example.test", false},
    };
    // AddressProblem returns a value only when something is wrong, so an empty optional means the
    // address is usable.
    for (const auto& [address, usable] : cases)
        EXPECT_EQ(!DeveloperSettings::AddressProblem(address, "X").has_value(), usable) << address;
}

TEST_F(DeveloperProgramTest, ThePushStandInReachesTheAppsPushManager) {
    using Orvalis::FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;
    auto* push = MakeObject("Push")->AddComponent<FirebaseCloudMessagingManagerSingleton>();
    push->InitializeCloudMessaging();
    Engine::SceneObject* scene = BuildScene({});
    auto* stand = scene->GetComponentInChildren<PushMessageTesting>(true);
    ASSERT_NE(stand, nullptr);
    // The rows are addressed by index below, up to 2, so their number is settled first.
    ASSERT_EQ(stand->dataFields.size(), 3u);

    stand->tokenInputField->SetText("dev-token-1");
    stand->DeliverPushToken();
    // The token reaches the manager over some frames and not within the call, hence the wait.
    ASSERT_TRUE(driver->RunUntil([&] { return push->FirebaseDeviceToken() == "dev-token-1"; }, 60));

    // Row 0 gets a key without a value, row 1 stays blank and row 2 gets both. The message should
    // then carry two entries, as "True/2" says: an empty value still counts, a blank row does not.
    stand->dataFields[0].first->SetText("NotificationOnboarding");
    stand->dataFields[2].first->SetText("OpenPromotionBanner");
    stand->dataFields[2].second->SetText("5;CatalogsModule");
    stand->DeliverPushMessage();
    // Waits for the key of the last filled row. The checks after it run without another frame, so
    // the other lines must be in the log by then.
    ASSERT_TRUE(driver->RunUntil([&] { return log.Contains("Received notification payload key: OpenPromotionBanner"); }, 60));
    EXPECT_TRUE(log.Contains("Message is a notification that's been opened: True"));
    EXPECT_TRUE(log.Contains("Message has data: True/2"));
    EXPECT_TRUE(log.Contains("Received notification payload key: NotificationOnboarding with value:"));
    EXPECT_TRUE(log.Contains("Received notification payload key: OpenPromotionBanner with value:5;CatalogsModule"));
}

}  // namespace
