// The profile view's settings replayed headless against the demo backend from
// resources/replays/settings.txt: English, each text size, haptics, hints and the two legal
// texts, each step judged by the texts the screen shows and by the settings they leave.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/settings/FontSizeManager.hpp"

namespace {

using Orvalis::User::FontSizeGroup;
using Orvalis::User::FontSizeManager;

// The suite adds nothing to the shared replay fixture; it only gives these tests a name of their
// own.
class SettingsReplayTests : public Testing::AppReplay {};

TEST_F(SettingsReplayTests, LanguageTextSizesHapticsHintsAndLegalTexts) {
    // Keyed by shot name, so the order here is not the order of the replay. The three size shots
    // ask only for the title, since their real check is the stored size in the callback below.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"settings", {"Postavke", "Jezik", "Veličina teksta", "Pravila privatnosti"}},
        {"settings-language", {"Hrvatski", "English"}},
        {"settings-english", {"Settings", "Language", "Text size", "Privacy policy"}},
        {"font-size", {"Text size", "Small text", "Medium text", "Large text"}},
        {"settings-small", {"Settings"}},
        {"settings-medium", {"Settings"}},
        {"settings-large", {"Settings"}},
        {"haptics", {"Haptic feedback", "On", "Off"}},
        {"hints", {"Hints", "On", "Off"}},
        {"terms-of-use", {"Terms of use", "[SAMPLE TEXT]"}},
        {"privacy-policy", {"Privacy policy", "[SAMPLE TEXT]"}},
    };
    const std::map<std::string, FontSizeGroup> sizes = {
        {"settings-small", FontSizeGroup::Small}, {"settings-medium", FontSizeGroup::Medium},
        {"settings-large", FontSizeGroup::Large}};
    Launch();
    const std::string script = ReplayScript("settings.txt");
    ASSERT_FALSE(script.empty());
    std::size_t shotsTaken = 0;
    // A fatal assertion inside the callback only returns from the callback, so this macro is what
    // ends the test after one. The result goes to a variable declared outside because the macro
    // runs its statement in a block of its own.
    ASSERT_NO_FATAL_FAILURE(shotsTaken = ReplayShowing(script, expected, [&](const std::string& name, const Shot&) {
        if (auto size = sizes.find(name); size != sizes.end()) {
            auto* fonts = FontSizeManager::Instance.Get();
            ASSERT_NE(fonts, nullptr);
            EXPECT_EQ(fonts->FontSizeGroup, size->second) << name;
        }
    }).size());
    // One shot for each of the 11 entries: a replay that ends early must not pass on the steps it
    // did show.
    EXPECT_EQ(shotsTaken, expected.size());
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    auto* windows = Orvalis::ApplicationManagement::WindowsController::Instance.Get();
    ASSERT_TRUE(app && windows);
    // Read after the whole replay, so this judges the last choice made: both must be left off.
    EXPECT_FALSE(app->HapticsEnabled());
    EXPECT_FALSE(windows->IsOnboardingEnabled());
}

}  // namespace
