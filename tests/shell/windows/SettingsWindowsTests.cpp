// The settings windows on the app's main scene, the text size setting and the texts that
// follow it, and the profile view's buttons that open the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/UserSettingsController.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/screens/ProfileScreen.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/settings/FontSizeManager.hpp"
#include "shell/settings/FontSizeUpdater.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "shell/windows/settings/AboutWindow.hpp"
#include "shell/windows/settings/FontSizeWindow.hpp"
#include "shell/windows/settings/HapticsWindow.hpp"
#include "shell/windows/settings/LanguageWindow.hpp"
#include "shell/windows/settings/OnboardingSettingsWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"
#include "modules/working_hours/windows/MapRadiusWindow.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::User::FontSizeGroup;
using Orvalis::User::FontSizeManager;
using Orvalis::User::UserSettingsController;
using namespace Orvalis::UI::Windows;

// Exercises the settings windows through injected taps on a running app, then the text size
// manager and its updater on a bare player. In the first fixture a test opens a window, taps a
// toggle by value or place, and checks that the setting changed and the window closed. Both
// fixtures subscribe to the size event and append each announced group to a list, so the tests can
// tell one announcement from two. The stored settings are reached through the manager's save and
// load calls or directly through the settings controller.
class SettingsWindowsTest : public ShellFixture {
protected:
    SettingsWindowsTest() {
        // The extra scene parts and the module screens are registered before StartApp so that they
        // are in place when the app starts.
        addParts = [](Orvalis::MainSceneParts& parts) { Orvalis::Settings::AddToMainScene(parts); };
        // Gives the app a module with a single tab whose builder makes the profile view; the
        // profile test opens it by this name.
        RegisterModuleScreen({.name = "ProfileModule",
                              .tag = "profile_module",
                              .tabs = {{"ProfileButton", [](Engine::SceneObject* views) {
                                            return Orvalis::Promotions::BuildProfileView(views);
                                        }}},
                              .revealAtStart = true});
        Orvalis::WorkingHours::RegisterWorkingHoursRadiusScreens();
        StartApp();
        driver->Step();
        fonts = FontSizeManager::Instance.Get();
        // Each announcement is kept in order, duplicates included, so comparing the whole list
        // also proves that nothing was raised twice.
        fonts->OnFontSizeChanged.Subscribe([this](FontSizeGroup group) { changes.push_back(group); });
    }

    template <class W>
    W* Open() {
        W* window = windows->GetWindow<W>();
        // EXPECT with a null return is used because a gtest ASSERT cannot leave a function that
        // returns a value. Callers assert on the result where they go on to use it.
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->Open(true);
        driver->Step(30);
        return window;
    }

    // Taps the toggle whose value is `value`, as the user does.
    void Choose(SettingsWindow* window, int value) {
        for (const auto& toggle : window->toggles)
            if (toggle->IntValue() == value) {
                // The tap goes through the input path instead of setting the toggle directly, so
                // the window's own handling runs. The return stops at the first match.
                Engine::InputInjector input(*driver);
                input.Tap(toggle->Object());
                return;
            }
        ADD_FAILURE() << "no toggle " << value;
    }
    // Picks by place in the list, which need not agree with the toggle's value: the haptics window
    // lists value 1 first.
    void ChooseAt(SettingsWindow* window, int index) {
        Engine::InputInjector input(*driver);
        input.Tap(window->toggles.at(index)->Object());
    }

    // The flags follow list order, not value order, so {true, false} in the haptics window means
    // that "on" is selected.
    std::vector<bool> States(SettingsWindow* window) {
        std::vector<bool> states;
        for (const auto& toggle : window->toggles) states.push_back(toggle->IsOn());
        return states;
    }

    FontSizeManager* fonts = nullptr;
    std::vector<FontSizeGroup> changes;
};

TEST_F(SettingsWindowsTest, FontSizeWindowPicksMediumOverLargeOnce) {
    // The expected event order below starts with "large off", which holds only if Large is the
    // size in use at the start.
    ASSERT_EQ(fonts->FontSizeGroup, FontSizeGroup::Large);
    auto* window = Open<FontSizeWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->toggles.size(), 3u);
    // Each entry drawn in the size it selects.
    for (const auto& toggle : window->toggles)
        EXPECT_EQ(toggle->FontSize(), toggle->IntValue() == 2 ? 63.f : toggle->IntValue() == 0 ? 50.f : 55.f);
    EXPECT_EQ(States(window), (std::vector<bool>{false, false, true}));

    // The engine's group raises the old entry's off before the new one's on.
    std::vector<std::string> order;
    // The listeners are added after the window has opened, so the states set while opening do not
    // enter the recorded order.
    window->toggles[2]->OnValueChanged().AddListener([&](bool on) { order.push_back(on ? "large on" : "large off"); });
    window->toggles[1]->OnValueChanged().AddListener([&](bool on) { order.push_back(on ? "medium on" : "medium off"); });
    Choose(window, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"large off", "medium on"}));
    EXPECT_EQ(fonts->FontSizeGroup, FontSizeGroup::Medium);
    // The choice raised two toggle events, an off and an on, but the size may be announced only
    // once.
    EXPECT_EQ(changes, std::vector<FontSizeGroup>{FontSizeGroup::Medium});
    EXPECT_FALSE(window->IsOpen());

    ASSERT_TRUE(fonts->OnSaveUserSettings());
    // Large is passed as the fallback, so getting Medium back proves that the value was stored; a
    // missing entry would have read as Large.
    EXPECT_EQ(UserSettingsController::Load("FontSizeGroup", FontSizeGroup::Large), FontSizeGroup::Medium);
}

TEST_F(SettingsWindowsTest, AWindowOpenedTwiceStillActsOncePerChoice) {
    auto* window = Open<FontSizeWindow>();
    ASSERT_NE(window, nullptr);
    Choose(window, 0);
    driver->Step(60);
    // The same window object comes back. If opening added its handlers again, the second choice
    // would be handled twice, and the list below would show it.
    ASSERT_EQ(Open<FontSizeWindow>(), window);
    EXPECT_EQ(States(window), (std::vector<bool>{true, false, false}));
    Choose(window, 2);
    EXPECT_EQ(changes, (std::vector<FontSizeGroup>{FontSizeGroup::Small, FontSizeGroup::Large}));

    auto* haptics = Open<HapticsWindow>();
    ASSERT_NE(haptics, nullptr);
    int hapticsChanges = 0;
    for (int round = 0; round < 2; ++round) {
        driver->Step(60);
        // The window was already opened before the loop, so the first round opens it while it is
        // still open and the second reopens it after a choice closed it.
        Open<HapticsWindow>();
        bool before = app->HapticsEnabled();
        // Picks the opposite of the current value each time. The comparison adds 1 when the value
        // really flipped, giving 2 after two rounds.
        Choose(haptics, before ? 0 : 1);
        hapticsChanges += app->HapticsEnabled() != before;
        EXPECT_FALSE(haptics->IsOpen());
    }
    EXPECT_EQ(hapticsChanges, 2);
}

TEST_F(SettingsWindowsTest, ChoosingTheCurrentEntryChangesNothingAndCloses) {
    ASSERT_TRUE(app->HapticsEnabled());
    auto* haptics = Open<HapticsWindow>();
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(States(haptics), (std::vector<bool>{true, false}));  // "on" first
    // Value 1 is already selected. Tapping it must still close the window, although the setting
    // stays as it was.
    Choose(haptics, 1);
    EXPECT_TRUE(app->HapticsEnabled());
    EXPECT_FALSE(haptics->IsOpen());

    auto* hints = Open<OnboardingSettingsWindow>();
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(windows->IsOnboardingEnabled());
    // The contrasting case: hints are enabled, so 0 is a real change and closes the window as
    // well.
    Choose(hints, 0);
    EXPECT_FALSE(windows->IsOnboardingEnabled());
    EXPECT_FALSE(hints->IsOpen());
}

TEST_F(SettingsWindowsTest, LanguageWindowSwitchesToEnglishAndRepaints) {
    auto* localization = LocalizationController::Instance.Get();
    ASSERT_EQ(localization->CurrentLocale(), Locale::HR);
    auto* window = Open<LanguageWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Header()->TitleText(), "Jezik");
    ChooseAt(window, 1);
    driver->Step(5);
    EXPECT_EQ(localization->CurrentLocale(), Locale::EN);
    EXPECT_FALSE(window->IsOpen());
    // The title is read after the window has closed, so the repaint has to reach closed windows
    // too.
    EXPECT_EQ(window->Header()->TitleText(), "Language");
}

TEST_F(SettingsWindowsTest, AboutWindowKeepsTheLanguageItWasCreatedIn) {
    auto* localization = LocalizationController::Instance.Get();
    // The language is set before the window is first opened, because the text is fixed from then
    // on.
    localization->SetLocale(Locale::EN);
    driver->Step(5);
    auto* privacy = Open<AboutWindow_PrivacyPolicy>();
    ASSERT_NE(privacy, nullptr);
    // rfind with start 0 can match only at the beginning, so a result of 0 means that the text
    // starts with this marker.
    EXPECT_EQ(privacy->text->GetText().rfind("<b>[SAMPLE TEXT]</b>", 0), 0u);
    privacy->Close(true);
    driver->Step(60);
    localization->SetLocale(Locale::HR);
    driver->Step(5);
    // Reopening returns the same object, still in English although the app is now in Croatian.
    EXPECT_EQ(Open<AboutWindow_PrivacyPolicy>(), privacy);
    EXPECT_EQ(privacy->text->GetText().rfind("<b>[SAMPLE TEXT]</b>", 0), 0u);
    // This window is first opened after the switch and gets the Croatian text, so the language is
    // kept per window and not shared by both.
    auto* terms = Open<AboutWindow_TermsOfUse>();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->text->GetText().rfind("<b>[UZORAK TEKSTA]</b>", 0), 0u);
}

TEST_F(SettingsWindowsTest, ProfileButtonsOpenTheirWindows) {
    app->OpenModule("ProfileModule");
    driver->Step(3);
    auto* profile = app->CurrentModule()->GetView<Orvalis::UI::Views::Shared::ProfileView>();
    ASSERT_NE(profile, nullptr);
    profile->Open(false);
    driver->Step(30);

    auto tap = [&](Nimbrel::UI::Controls::ButtonControl* button) {
        Engine::InputInjector input(*driver);
        input.Tap(button->Object());
        driver->Step(30);
    };
    // A failed ASSERT leaves only this lambda, so the remaining buttons are still tried. Closing
    // and stepping 60 frames clears the window away before the next tap.
    auto openedAndClose = [&](Nimbrel::UI::Views::Window* window, const char* what) {
        ASSERT_NE(window, nullptr) << what;
        EXPECT_TRUE(window->IsOpen()) << what;
        window->Close(true);
        driver->Step(60);
    };
    tap(profile->languageButton.Get());
    openedAndClose(windows->GetWindow<LanguageWindow>(), "language");
    tap(profile->hapticsButton.Get());
    openedAndClose(windows->GetWindow<HapticsWindow>(), "haptics");
    tap(profile->onboardingButton.Get());
    openedAndClose(windows->GetWindow<OnboardingSettingsWindow>(), "hints");
    tap(profile->fontSizeButton.Get());
    openedAndClose(windows->GetWindow<FontSizeWindow>(), "font size");
    tap(profile->termsButton.Get());
    openedAndClose(windows->GetWindow<AboutWindow_TermsOfUse>(), "terms");
    // The lower buttons are scrolled to, as the user does.
    profile->Object()->GetComponentInChildren<Engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    // The scroll position needs a few frames to take effect before the lower buttons are tapped.
    driver->Step(5);
    tap(profile->privacyButton.Get());
    openedAndClose(windows->GetWindow<AboutWindow_PrivacyPolicy>(), "privacy");
    tap(profile->inboxButton.Get());
    openedAndClose(windows->GetWindow<InboxWindow>(), "inbox");
    tap(profile->shoppingRadiusButton.Get());
    openedAndClose(windows->GetWindow<MapRadiusWindow>(), "shopping radius");
    // The notifications button has no action: nothing opens.
    tap(profile->notificationsButton.Get());
    // No focused window also confirms that the windows opened earlier have all been closed.
    EXPECT_EQ(windows->GetFocusedWindow(), nullptr);

    // The view's texts follow the text size.
    fonts->SetFontSizeGroup(FontSizeGroup::Small);
    // No step runs in between: the label takes the Small size, 50, as soon as the group changes.
    EXPECT_EQ(profile->languageButton->text->FontSize(), 50.f);
}

// Runs the text size manager and updater without starting the app, so each test creates its own
// manager and decides when settings are loaded or saved.
class FontSizeTest : public Testing::PlayerFixture {
protected:
    // Drops what the shared store holds in memory, so values read by an earlier test are not
    // reused. Saved values survive this, as the reload of Small further down relies on.
    FontSizeTest() { Engine::SettingsStore::Default().Invalidate(); }
    FontSizeManager* Make() {
        auto* manager = MakeObject("Settings")->AddComponent<FontSizeManager>();
        // The subscription comes after Initialize, so anything raised during set-up is not
        // recorded. Calling Make twice leaves both managers writing to the same list.
        manager->Initialize();
        manager->OnFontSizeChanged.Subscribe([this](FontSizeGroup group) { changes.push_back(group); });
        return manager;
    }
    std::vector<FontSizeGroup> changes;
};

TEST_F(FontSizeTest, ChangesAreAnnouncedOnlyWhenTheSizeChanges) {
    FontSizeManager* manager = Make();
    EXPECT_EQ(FontSizeManager::Instance.Get(), manager);
    ASSERT_TRUE(manager->OnLoadUserSettings());  // nothing stored: Large, as before
    // Large is already in use, so setting it must stay silent; of the two Small calls that follow,
    // only the first is announced.
    manager->SetFontSizeGroup(FontSizeGroup::Large);
    EXPECT_TRUE(changes.empty());
    manager->SetFontSizeGroup(FontSizeGroup::Small);
    manager->SetFontSizeGroup(FontSizeGroup::Small);
    EXPECT_EQ(changes, std::vector<FontSizeGroup>{FontSizeGroup::Small});
    ASSERT_TRUE(manager->OnSaveUserSettings());

    // A fresh manager loading the stored Small announces it once; loading it again does not.
    Engine::SettingsStore::Default().Invalidate();
    // Emptied before the second manager exists, so the entries that follow come from its loads.
    changes.clear();
    FontSizeManager* again = Make();
    ASSERT_TRUE(again->OnLoadUserSettings());
    EXPECT_EQ(again->FontSizeGroup, FontSizeGroup::Small);
    ASSERT_TRUE(again->OnLoadUserSettings());
    EXPECT_EQ(changes, std::vector<FontSizeGroup>{FontSizeGroup::Small});
    // A load that brings another size back (an account's file) announces that one.
    UserSettingsController::Save("FontSizeGroup", FontSizeGroup::Large);
    ASSERT_TRUE(again->OnLoadUserSettings());
    EXPECT_EQ(changes, (std::vector<FontSizeGroup>{FontSizeGroup::Small, FontSizeGroup::Large}));
}

TEST_F(FontSizeTest, UpdaterSizesItsTextsUnderItsCap) {
    FontSizeManager* manager = Make();
    struct Case {
        int cap;
        // Sizes expected for each group under the cap. Uncapped (-1) they are 50, 55 and 63. A cap
        // of 60 lowers only Large, to 60; a cap of 40 lowers Medium and Large to 40, while Small
        // stays at 50.
        float small, medium, large;
    } const cases[] = {{-1, 50, 55, 63}, {40, 50, 40, 40}, {60, 50, 55, 60}};
    for (const Case& c : cases) {
        Engine::SceneObject* object = MakeObject("Label");
        auto* first = object->AddComponent<Engine::Text>();
        auto* second = MakeObject("Second", object)->AddComponent<Engine::Text>();
        // The object is inactive while the updater is added, so its cap and text list are filled
        // in before it is first enabled.
        object->SetActive(false);
        auto* updater = object->AddComponent<FontSizeUpdater>();
        updater->maxSizeOverride = c.cap;
        updater->textComponents = {first, second};
        // Set while the updater is disabled, so it hears no change. The Medium size must therefore
        // come from enabling alone.
        manager->SetFontSizeGroup(FontSizeGroup::Medium);
        object->SetActive(true);  // enabling applies the size in use
        EXPECT_EQ(first->FontSize(), c.medium) << c.cap;
        manager->SetFontSizeGroup(FontSizeGroup::Small);
        EXPECT_EQ(first->FontSize(), c.small) << c.cap;
        EXPECT_EQ(second->FontSize(), c.small) << c.cap;
        manager->SetFontSizeGroup(FontSizeGroup::Large);
        EXPECT_EQ(second->FontSize(), c.large) << c.cap;
        // Disabled, it no longer follows.
        object->SetActive(false);
        manager->SetFontSizeGroup(FontSizeGroup::Small);
        // The text keeps its Large size although the group is now Small.
        EXPECT_EQ(second->FontSize(), c.large) << c.cap;
        // Returns to Large so that the next cap starts from the same size; the object is disabled
        // and destroyed, so its texts play no further part.
        manager->SetFontSizeGroup(FontSizeGroup::Large);
        Engine::Destroy(object);
        driver->Step();
    }
}

}  // namespace
